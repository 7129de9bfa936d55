#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "engine/net/HttpTransport.h"

namespace engine {

// One option as the transport set it, for checking the security settings.
struct CurlOptionSetting {
    int option;         // the CURLOPT_ value
    long number;        // for numeric options
    std::string text;   // for text options
};

// The network transport of the device and of the desktop host: libcurl with peer and
// host verification on, no redirects and no signals.
class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;

    const std::string& caFile() const { return caFile_; }
    // A CA bundle to verify peers against; empty uses the system's.
    void setCaFile(const std::string& path) { caFile_ = path; }
    // Called for every option set on a transfer (tests).
    void setOptionObserver(std::function<void(const CurlOptionSetting&)> observer) { observer_ = std::move(observer); }

    HttpTransferResult perform(const HttpTransferRequest& request) override;
    void cancel() override;

private:
    std::string caFile_;
    std::function<void(const CurlOptionSetting&)> observer_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace engine
