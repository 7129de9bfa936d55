#pragma once

#include <string>

#include "engine/node/Layer.h"

namespace engine {
class RefObject;
class Scene;
class WebView;
}  // namespace engine

// The web-view test: a full-screen web view on the game server's base URL with a small
// script bridge in the page. It has no scene id; it is not this view's delegate, so
// nothing native hears the bridge.
class HelloWorld : public engine::Layer {
public:
    // On load, a global bridge whose call(message) loads the kit's callback scheme in an
    // inline frame that it removes at once.
    static std::string bridgeScript();
    static constexpr const char* kClickScript =
        "window.addEventListener('load', function() {"
        " window.addEventListener('click', function() { window.nativeBridge.call('clicked'); }); });";

    static engine::Scene* scene();
    static HelloWorld* create();
    ~HelloWorld() override;
    bool init() override;

    engine::WebView* getWebView() const { return webView_; }

    void createWebView();
    // Ends the director.
    void menuCloseCallback(engine::RefObject* sender);
    // Headless there is no message box: the message goes to the log.
    void showResult(const std::string& message, const std::string& title);
    void callbackFromJS(engine::WebView* view, const std::string& message);

private:
    engine::WebView* webView_ = nullptr;  // retained
};
