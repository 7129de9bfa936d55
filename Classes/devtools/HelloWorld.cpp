/*
 * Tries out the engine's web view in a small layer with a close button, a title and a picture.
 * scene() wraps the layer in a scene, and init builds the controls and then the web view through
 * createWebView. In the page, the click script calls the bridge object, which turns the message
 * into a frame address. The layer holds a reference to the web view, taken in createWebView and
 * given up in the destructor.
 */
#include "devtools/HelloWorld.h"

#include "app/server/ServerBaseUrl.h"
#include "engine/bridge/WebView.h"
#include "engine/bridge/WebViewKit.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/Scene.h"
#include "engine/platform/Log.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"

// The message travels as the end of the frame's address: call('clicked') sets src to the callback
// scheme followed by clicked. Appending the frame is what makes the browser request that address.
std::string HelloWorld::bridgeScript() {
    return std::string("window.addEventListener('load', function() {"
                       " window.nativeBridge = { call: function(message) {"
                       " var frame = document.createElement('iframe');"
                       " frame.src = '") +
           engine::WebViewKit::kCallbackScheme +
           "' + message;"
           " document.documentElement.appendChild(frame);"
           " frame.parentNode.removeChild(frame); } }; });";
}

engine::Scene* HelloWorld::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be made, the caller still gets an empty scene.
    if (HelloWorld* layer = create()) scene->addChild(layer);
    return scene;
}

HelloWorld* HelloWorld::create() { return engine::createWith<HelloWorld>(); }

HelloWorld::~HelloWorld() {
    if (webView_) webView_->release();
}

bool HelloWorld::init() {
    if (!engine::Layer::init()) return false;
    engine::Director& director = engine::Director::shared();
    const engine::Size visible = director.visibleSize();
    const engine::Vec2 origin = director.visibleOrigin();

    engine::ImageMenuItem* close =
        engine::ImageMenuItem::create("CloseNormal.png", "CloseSelected.png", "", {this, &HelloWorld::menuCloseCallback});
    const engine::Size item = close->getContentSize();
    // Half the item's size in from the corner: with origin 0, a visible width of 960 and a 40-wide
    // item, x is 940.
    close->setPosition(engine::Vec2(origin.x + visible.width - item.width / 2, origin.y + item.height / 2));
    engine::Menu* menu = engine::Menu::createWithItems({close});
    menu->setPosition(engine::Vec2());
    addChild(menu, 1);

    engine::TextLabel* label = engine::TextLabel::create("Hello World", "Arial", 24);
    label->setPosition(engine::Vec2(origin.x + visible.width / 2,
                                    origin.y + visible.height - label->getContentSize().height));
    addChild(label, 1);

    engine::Sprite* picture = engine::Sprite::create("HelloWorld.png");
    if (picture) {
        picture->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
        addChild(picture, 0);
    }
    createWebView();
    return true;
}

void HelloWorld::createWebView() {
    // A second call would otherwise overwrite the pointer and lose the reference retained for the
    // first view.
    if (webView_) return;
    webView_ = engine::WebView::create();
    webView_->retain();
    const engine::Size visible = engine::Director::shared().visibleSize();
    webView_->setRect(engine::PixelRect{0, 0, static_cast<int>(visible.width), static_cast<int>(visible.height)});
    webView_->setVisible(true);
    // Only the game server's own pages: the bridge is for trying the kit, not for other sites.
    webView_->loadUrl(SERVER_BASE_URL());
    // Load listeners run in the order they were added, so the bridge script goes before the click
    // script that uses its object.
    webView_->evaluateScript(bridgeScript());
    webView_->evaluateScript(kClickScript);
}

void HelloWorld::menuCloseCallback(engine::RefObject* /*sender*/) { engine::Director::shared().end(); }

void HelloWorld::showResult(const std::string& message, const std::string& title) {
    engine::Log::info("HelloWorld", title + ": " + message);
}

void HelloWorld::callbackFromJS(engine::WebView* /*view*/, const std::string& /*message*/) {}
