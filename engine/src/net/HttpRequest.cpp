/*
 * Holds one response callback, either a target with a selector or a closure; setting one kind
 * clears the other, so the last call wins.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

const char* httpMethodName(HttpMethod method) { return method == HttpMethod::Post ? "POST" : "GET"; }

HttpRequest* HttpRequest::create() { return createWith<HttpRequest>(); }

bool HttpRequest::init() { return true; }

void HttpRequest::setResponseCallback(RefObject* target, HttpResponseSelector selector) {
    target_ = target;
    selector_ = selector;
    closure_ = nullptr;
}

void HttpRequest::setResponseCallback(HttpResponseClosure closure) {
    target_ = nullptr;
    selector_ = nullptr;
    closure_ = std::move(closure);
}

void HttpRequest::notify(HttpClient* client, HttpResponse* response) {
    // With neither kind set, the response is dropped silently.
    if (target_ && selector_) {
        (target_->*selector_)(client, response);
    } else if (closure_) {
        closure_(client, response);
    }
}

}  // namespace engine
