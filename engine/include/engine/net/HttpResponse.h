#pragma once

#include <string>

#include "engine/core/RefObject.h"
#include "engine/net/HttpTransport.h"

namespace engine {

class HttpRequest;

// The outcome of one request, built on the main thread when it is delivered.
class HttpResponse : public RefObject {
public:
    static HttpResponse* create(HttpRequest* request, const HttpTransferResult& result);
    bool init(HttpRequest* request, const HttpTransferResult& result);
    ~HttpResponse() override;

    HttpRequest* request() const { return request_; }  // retained
    // The transfer finished and the status is 2xx.
    bool succeeded() const { return succeeded_; }
    // Whether the transfer reached the end at all; a 404 finished, a refused connection did not.
    bool finished() const { return finished_; }
    long status() const { return status_; }            // 0 when no status line arrived
    const std::string& body() const { return body_; }  // bytes, also for failed statuses
    const std::string& errorText() const { return error_; }

private:
    HttpRequest* request_ = nullptr;
    bool succeeded_ = false;
    bool finished_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
};

}  // namespace engine
