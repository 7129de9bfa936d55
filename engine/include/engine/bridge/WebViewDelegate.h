#pragma once

#include <string>

namespace engine {

class WebView;

// The web-view kit's one process-wide receiver. Every callback arrives on the main thread.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;

    // method is "GET" or "POST"; body is the POST body, empty for a GET.
    virtual void webViewDidStartLoad(WebView* view, const std::string& url, const std::string& method,
                                     const std::string& body);
    // Answers whether the navigation may go ahead; allowed unless overridden.
    virtual bool webViewShouldAccessUrl(WebView* view, const std::string& url, const std::string& method,
                                        const std::string& body);
    virtual void webViewDidFinishLoad(WebView* view, const std::string& url);
    virtual void webViewDidFailLoad(WebView* view, const std::string& url);
    // A message page script sent through the callback scheme.
    virtual void webViewDidReceiveScriptMessage(WebView* view, const std::string& message);
};

}  // namespace engine
