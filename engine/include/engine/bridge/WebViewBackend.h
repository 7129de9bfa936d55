#pragma once

#include <string>

namespace engine {

class WebView;

// The network side of the web views: the device's browser engine, or a desktop host that
// fetches the pages itself. The kit hands it every load call of a live view; it answers
// later, on the main thread, through the view's page-side hooks (load start, finished,
// error), never from inside the call. Without a backend loads are only recorded.
class WebViewBackend {
public:
    virtual ~WebViewBackend() = default;

    // method is "GET" or "POST"; body is empty for a GET.
    virtual void loadRequested(WebView* view, const std::string& url, const std::string& method,
                               const std::string& body) = 0;
    // The view was destroyed (or freed); whatever is pending for it is dropped.
    virtual void viewDestroyed(WebView* view) = 0;
};

}  // namespace engine
