/*
 * Holds what the web views share: one delegate, one backend, the list of registered views and the
 * id counter. Views add and remove themselves through added() and removed().
 */
#include "engine/bridge/WebViewKit.h"

#include <algorithm>

#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

WebViewKit& WebViewKit::shared() {
    static WebViewKit* kit = [] {
        auto* k = new WebViewKit();
        registerTestReset("WebViewKit", [] { WebViewKit::shared().resetForTests(); });
        return k;
    }();
    return *kit;
}

// The newest view still registered; once it is removed, the one created before it takes its place.
WebView* WebViewKit::lastView() const { return views_.empty() ? nullptr : views_.back(); }

void WebViewKit::setDelegate(WebViewDelegate* delegate) {
    delegate_ = delegate;
    Journal::shared().record("webview", "setDelegate", {{"set", delegate ? "true" : "false"}});
}

void WebViewKit::removeDelegate(WebViewDelegate* delegate) {
    // Only the current delegate can clear the slot, so an old one that leaves late does not unset
    // its successor.
    if (delegate_ != delegate) return;
    delegate_ = nullptr;
    Journal::shared().record("webview", "setDelegate", {{"set", "false"}});
}

void WebViewKit::deleteAllCookies() {
    ++cookieDeletions_;
    Journal::shared().record("webview", "deleteAllCookies");
}

int WebViewKit::added(WebView* view) {
    views_.push_back(view);
    return nextId_++;
}

// Does nothing for a view that is not listed, as after a reset.
void WebViewKit::removed(WebView* view) { views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end()); }

void WebViewKit::resetForTests() {
    delegate_ = nullptr;
    backend_ = nullptr;
    views_.clear();
    nextId_ = 1;
    cookieDeletions_ = 0;
}

}  // namespace engine
