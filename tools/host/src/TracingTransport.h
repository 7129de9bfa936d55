#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace host {

// One game-server transfer as the trace shows it: never the body, which carries the token.
struct TransferRecord {
    std::string method;
    std::string url;
    bool finished = false;
    long status = 0;
    std::string error;
    std::string replyBody;  // kept for reading "error_cd" on the main thread
};

// Wraps the game's HTTP transport and keeps a record of every finished transfer, taken on
// the client's worker thread before the reply is posted to the main thread, so the main
// thread reads it no later than the frame in which the game handles the reply.
class TracingTransport : public engine::HttpTransport {
public:
    explicit TracingTransport(std::shared_ptr<engine::HttpTransport> inner);

    // The records since the last call, in order.
    std::vector<TransferRecord> takeRecords();

    engine::HttpTransferResult perform(const engine::HttpTransferRequest& request) override;
    void cancel() override { inner_->cancel(); }
    bool isHolding() const override { return inner_->isHolding(); }
    // The game hands its CA bundle to whatever transport it finds; it belongs to the real one.
    void setCaFile(const std::string& path) override { inner_->setCaFile(path); }
    std::string caFile() const override { return inner_->caFile(); }

private:
    std::shared_ptr<engine::HttpTransport> inner_;
    mutable std::mutex mutex_;
    std::vector<TransferRecord> records_;
};

}  // namespace host
