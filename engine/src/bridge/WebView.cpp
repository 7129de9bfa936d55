/*
 * A web view that stores its state, journals what is asked of it and passes loads to a backend if
 * one is set. The simulate methods stand for events from the page: they update the loading state
 * and reach the delegate held by WebViewKit. A view registers with the kit in init() and leaves it
 * in destroy() or, failing that, in the destructor. After destroy(), calls are still journaled but
 * change no state and reach neither delegate nor backend.
 */
#include "engine/bridge/WebView.h"

#include <functional>

#include "engine/bridge/WebViewBackend.h"
#include "engine/bridge/WebViewDelegate.h"
#include "engine/bridge/WebViewKit.h"
#include "engine/core/Guard.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {
const char* kCategory = "webview";

std::string flag(bool value) { return value ? "true" : "false"; }

// The view stays alive for the call, so the receiver may release it.
void tellDelegate(WebView* view, const std::function<void(WebViewDelegate*)>& call) {
    // Without a delegate the call is skipped and the caller keeps whatever default it had set.
    if (WebViewDelegate* d = WebViewKit::shared().delegate()) {
        RetainGuard keep(view);
        call(d);
    }
}
}  // namespace

WebView* WebView::create() { return createWith<WebView>(); }

bool WebView::init() {
    // The kit lists the view without retaining it, so both ways out, destroy() and the destructor,
    // have to call removed().
    id_ = WebViewKit::shared().added(this);
    Journal::shared().record(kCategory, "create", {{"view", std::to_string(id_)}});
    return true;
}

WebView::~WebView() {
    // destroy() has already left the kit and told the backend; going on would report the end of
    // the view twice.
    if (destroyed_) return;
    WebViewKit::shared().removed(this);
    if (WebViewBackend* backend = WebViewKit::shared().backend()) backend->viewDestroyed(this);
}

void WebView::setRect(const PixelRect& rect) {
    // The rectangle is frozen once the view is destroyed, but the record shows the values asked
    // for, with destroyed=true. The other setters work the same way.
    if (!destroyed_) rect_ = rect;
    Journal::shared().record(kCategory, "setRect",
                             {{"view", std::to_string(id_)},
                              {"x", std::to_string(rect.x)},
                              {"y", std::to_string(rect.y)},
                              {"width", std::to_string(rect.width)},
                              {"height", std::to_string(rect.height)},
                              {"destroyed", flag(destroyed_)}});
}

void WebView::setVisible(bool visible) {
    if (!destroyed_) visible_ = visible;
    Journal::shared().record(kCategory, "setVisible",
                             {{"view", std::to_string(id_)}, {"visible", flag(visible)}, {"destroyed", flag(destroyed_)}});
}

void WebView::setBounces(bool bounces) {
    if (!destroyed_) bounces_ = bounces;
    Journal::shared().record(kCategory, "setBounces",
                             {{"view", std::to_string(id_)}, {"bounces", flag(bounces)}, {"destroyed", flag(destroyed_)}});
}

void WebView::loadUrl(const std::string& url) { load(url, "GET", ""); }

void WebView::loadUrlWithPost(const std::string& url, const std::string& body) { load(url, "POST", body); }

// Common path of GET and POST; a GET comes with an empty body. The journal gets the size of the
// body, not its content.
void WebView::load(const std::string& url, const char* method, const std::string& body) {
    if (!destroyed_) {
        url_ = url;
        method_ = method;
        body_ = body;
        // Stays true until a simulated finish or error, or destroy(), clears it.
        loading_ = true;
    }
    Journal::shared().record(kCategory, "load",
                             {{"view", std::to_string(id_)},
                              {"url", url},
                              {"method", method},
                              {"bytes", std::to_string(body.size())},
                              {"destroyed", flag(destroyed_)}});
    if (destroyed_) return;
    // The backend is told last, when the view is already marked as loading. A backend that reports
    // the page finished from inside this call thus leaves loading_ false, as it should be.
    if (WebViewBackend* backend = WebViewKit::shared().backend()) backend->loadRequested(this, url, method, body);
}

void WebView::suspend() {
    if (!destroyed_) ++suspends_;
    Journal::shared().record(kCategory, "suspend", {{"view", std::to_string(id_)}, {"destroyed", flag(destroyed_)}});
}

void WebView::evaluateScript(const std::string& script) {
    // Scripts are collected in call order and not run here.
    if (!destroyed_) scripts_.push_back(script);
    Journal::shared().record(kCategory, "evaluateScript",
                             {{"view", std::to_string(id_)}, {"script", script}, {"destroyed", flag(destroyed_)}});
}

void WebView::destroy() {
    // Journaled before the flag changes, so the first call records destroyed=false and a repeated
    // one destroyed=true.
    Journal::shared().record(kCategory, "destroy", {{"view", std::to_string(id_)}, {"destroyed", flag(destroyed_)}});
    if (destroyed_) return;
    // Set before the kit and backend are told, so a nested destroy() from the backend returns
    // early.
    destroyed_ = true;
    visible_ = false;
    loading_ = false;
    WebViewKit::shared().removed(this);
    if (WebViewBackend* backend = WebViewKit::shared().backend()) backend->viewDestroyed(this);
}

void WebView::simulateLoadStart(const std::string& url, const std::string& method, const std::string& body) {
    Journal::shared().record(kCategory, "didStartLoad", {{"view", std::to_string(id_)}, {"url", url}, {"method", method}});
    if (destroyed_) return;
    loading_ = true;
    tellDelegate(this, [&](WebViewDelegate* d) { d->webViewDidStartLoad(this, url, method, body); });
}

bool WebView::simulateUrlAccess(const std::string& url, const std::string& method, const std::string& body) {
    // Access is allowed unless a delegate refuses it, so with no delegate, or on a destroyed view,
    // the answer is true.
    bool allowed = true;
    if (!destroyed_)
        tellDelegate(this, [&](WebViewDelegate* d) { allowed = d->webViewShouldAccessUrl(this, url, method, body); });
    // Written after the delegate has answered, because the answer is part of the record. Anything
    // the delegate journals itself therefore comes first.
    Journal::shared().record(kCategory, "shouldAccessUrl",
                             {{"view", std::to_string(id_)}, {"url", url}, {"method", method}, {"allowed", flag(allowed)}});
    return allowed;
}

// Runs the steps of a navigation in order and returns whether the page load went ahead. A URL with
// the callback scheme is a script message and never loads; any other URL is first offered to the
// delegate and then started.
bool WebView::simulateNavigation(const std::string& url, const std::string& method, const std::string& body) {
    const std::string scheme = WebViewKit::kCallbackScheme;
    if (url.compare(0, scheme.size(), scheme) == 0) {
        // The message is what follows the scheme prefix, taken as it stands without decoding; a
        // URL that is only the prefix gives an empty message.
        simulateScriptMessage(url.substr(scheme.size()));
        return false;
    }
    // The delegate may drop the last other reference while deciding on access, and
    // simulateLoadStart() still needs the view after that.
    RetainGuard keep(this);
    if (!simulateUrlAccess(url, method, body)) return false;
    simulateLoadStart(url, method, body);
    return true;
}

void WebView::simulatePageFinished(const std::string& url) {
    Journal::shared().record(kCategory, "didFinishLoad", {{"view", std::to_string(id_)}, {"url", url}});
    if (destroyed_) return;
    // Cleared before the delegate is told, so a new load that the delegate starts from this
    // callback keeps its loading state.
    loading_ = false;
    tellDelegate(this, [&](WebViewDelegate* d) { d->webViewDidFinishLoad(this, url); });
}

void WebView::simulatePageError(const std::string& url) {
    Journal::shared().record(kCategory, "didFailLoad", {{"view", std::to_string(id_)}, {"url", url}});
    if (destroyed_) return;
    loading_ = false;
    tellDelegate(this, [&](WebViewDelegate* d) { d->webViewDidFailLoad(this, url); });
}

void WebView::simulateScriptMessage(const std::string& message) {
    Journal::shared().record(kCategory, "scriptMessage", {{"view", std::to_string(id_)}, {"message", message}});
    if (destroyed_) return;
    tellDelegate(this, [&](WebViewDelegate* d) { d->webViewDidReceiveScriptMessage(this, message); });
}

}  // namespace engine
