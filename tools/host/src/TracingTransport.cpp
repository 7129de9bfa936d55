/*
 * Forwards each request to the wrapped transport and queues a copy of its outcome until
 * takeRecords collects it. The mutex guards that queue between the two threads.
 */
#include "TracingTransport.h"

#include "engine/net/HttpRequest.h"

namespace host {

TracingTransport::TracingTransport(std::shared_ptr<engine::HttpTransport> inner) : inner_(std::move(inner)) {}

std::vector<TransferRecord> TracingTransport::takeRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<TransferRecord> taken;
    // The swap leaves records_ empty, so no record is returned twice.
    taken.swap(records_);
    return taken;
}

engine::HttpTransferResult TracingTransport::perform(const engine::HttpTransferRequest& request) {
    engine::HttpTransferResult result = inner_->perform(request);
    TransferRecord record;
    record.method = request.method == engine::HttpMethod::Post ? "POST" : "GET";
    record.url = request.url;
    record.finished = result.finished;
    record.status = result.status;
    record.error = result.error;
    record.replyBody = result.body;
    // Locked only after the transfer, so takeRecords never waits for the network.
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(std::move(record));
    return result;
}

}  // namespace host
