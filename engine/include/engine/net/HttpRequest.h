#pragma once

#include <functional>
#include <string>

#include "engine/core/RefObject.h"

namespace engine {

class HttpClient;
class HttpResponse;

enum class HttpMethod { Get, Post };

const char* httpMethodName(HttpMethod method);  // "GET" or "POST"

// A member of the receiving object's class; called on the main thread at delivery.
using HttpResponseSelector = void (RefObject::*)(HttpClient*, HttpResponse*);
using HttpResponseClosure = std::function<void(HttpClient*, HttpResponse*)>;

// What to fetch and whom to tell. The client copies URL, method and body when the
// request is sent, so changing them afterwards affects only a later send.
class HttpRequest : public RefObject {
public:
    static HttpRequest* create();
    bool init();

    const std::string& url() const { return url_; }
    HttpMethod method() const { return method_; }
    const std::string& body() const { return body_; }  // bytes, sent unchanged as a form body
    const std::string& tag() const { return tag_; }
    void* userData() const { return userData_; }
    RefObject* target() const { return target_; }  // not retained here; the client retains it while in flight

    void setUrl(const std::string& url) { url_ = url; }
    void setMethod(HttpMethod method) { method_ = method; }
    void setBody(const std::string& bytes) { body_ = bytes; }
    void setTag(const std::string& tag) { tag_ = tag; }
    void setUserData(void* data) { userData_ = data; }

    // Either a target and one of its members, or a closure; setting one clears the other.
    void setResponseCallback(RefObject* target, HttpResponseSelector selector);
    template <class T>
    void setResponseCallback(T* target, void (T::*member)(HttpClient*, HttpResponse*)) {
        setResponseCallback(static_cast<RefObject*>(target), static_cast<HttpResponseSelector>(member));
    }
    void setResponseCallback(HttpResponseClosure closure);

    // Calls whichever callback is set; nothing when none is.
    void notify(HttpClient* client, HttpResponse* response);

private:
    std::string url_;
    HttpMethod method_ = HttpMethod::Get;
    std::string body_;
    std::string tag_;
    void* userData_ = nullptr;
    RefObject* target_ = nullptr;
    HttpResponseSelector selector_ = nullptr;
    HttpResponseClosure closure_;
};

}  // namespace engine
