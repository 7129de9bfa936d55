#pragma once

#include <string>
#include <vector>

#include "engine/core/RefObject.h"

namespace engine {

// A rectangle in device pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One embedded web view. Headless, it keeps what it was asked to do and records every
// call in the journal (category "webview"; POST bodies only by length, since they carry
// the account token). Tests play the page's side with the simulate hooks, which call
// the kit's delegate synchronously.
class WebView : public RefObject {
public:
    static WebView* create();
    bool init();
    ~WebView() override;

    int id() const { return id_; }  // counts up from 1 per process run (reset by tests)
    const PixelRect& rect() const { return rect_; }
    bool isVisible() const { return visible_; }
    bool bounces() const { return bounces_; }
    // From a load call until the page finishes or fails.
    bool isLoading() const { return loading_; }
    bool isDestroyed() const { return destroyed_; }
    const std::string& loadedUrl() const { return url_; }       // of the last load call
    const std::string& loadedMethod() const { return method_; } // "GET" or "POST"
    const std::string& loadedBody() const { return body_; }
    const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
    int suspendCount() const { return suspends_; }

    void setRect(const PixelRect& rect);
    void setVisible(bool visible);
    void setBounces(bool bounces);
    void loadUrl(const std::string& url);
    void loadUrlWithPost(const std::string& url, const std::string& body);
    void suspend();
    void evaluateScript(const std::string& script);
    // Ends the view; later calls are ignored. The object lives on until released.
    void destroy();

    // The page's side. Each reaches the kit's delegate at once, when there is one, with
    // the view retained for the call; a destroyed view ignores them.
    void simulateLoadStart(const std::string& url, const std::string& method = "GET", const std::string& body = "");
    // Answers the delegate's verdict; allowed without a delegate.
    bool simulateUrlAccess(const std::string& url, const std::string& method = "GET", const std::string& body = "");
    // URL access, then load start when allowed; answers whether it was allowed. A URL in
    // the callback scheme arrives as a script message instead, as the kit delivers it.
    bool simulateNavigation(const std::string& url, const std::string& method = "GET", const std::string& body = "");
    void simulatePageFinished(const std::string& url);
    void simulatePageError(const std::string& url);
    void simulateScriptMessage(const std::string& message);

private:
    void load(const std::string& url, const char* method, const std::string& body);

    int id_ = 0;
    PixelRect rect_;
    bool visible_ = false;
    bool bounces_ = true;
    bool loading_ = false;
    bool destroyed_ = false;
    std::string url_;
    std::string method_;
    std::string body_;
    std::vector<std::string> scripts_;
    int suspends_ = 0;
};

}  // namespace engine
