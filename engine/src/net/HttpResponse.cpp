/*
 * Stores a transfer's outcome and keeps its request retained until destruction.
 */
#include "engine/net/HttpResponse.h"

#include "engine/net/HttpRequest.h"

namespace engine {

HttpResponse* HttpResponse::create(HttpRequest* request, const HttpTransferResult& result) {
    return createWith<HttpResponse>(request, result);
}

bool HttpResponse::init(HttpRequest* request, const HttpTransferResult& result) {
    assignRetained(request_, request);
    finished_ = result.finished;
    status_ = result.status;
    // Both parts are needed: a transfer that broke off may already carry status 200, and a
    // finished one may carry 404.
    succeeded_ = result.finished && result.status >= 200 && result.status < 300;
    body_ = result.body;
    error_ = result.error;
    return true;
}

HttpResponse::~HttpResponse() { safeRelease(request_); }

}  // namespace engine
