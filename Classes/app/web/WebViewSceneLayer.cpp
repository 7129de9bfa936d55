#include "app/web/WebViewSceneLayer.h"

#include "app/web/WebFramePages.h"

WebViewSceneLayer* WebViewSceneLayer::create() { return engine::createWith<WebViewSceneLayer>(); }

void WebViewSceneLayer::tappedMyPageButton(engine::RefObject*) { WebFramePages::load(webLayer_, WebFramePages::MY_PAGE); }

void WebViewSceneLayer::tappedQuestButton(engine::RefObject*) { WebFramePages::load(webLayer_, WebFramePages::QUEST); }

void WebViewSceneLayer::tappedShopButton(engine::RefObject*) { WebFramePages::load(webLayer_, WebFramePages::SHOP); }

void WebViewSceneLayer::tappedGachaButton(engine::RefObject*) { WebFramePages::load(webLayer_, WebFramePages::GACHA); }

void WebViewSceneLayer::tappedFriendButton(engine::RefObject*) { WebFramePages::load(webLayer_, WebFramePages::FRIEND); }

void WebViewSceneLayer::tappedTopButton(engine::RefObject*) { WebFramePages::load(webLayer_, WebFramePages::TOP); }

engine::MenuCallback WebViewSceneLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string& name) {
    using Handler = void (WebViewSceneLayer::*)(engine::RefObject*);
    static const struct {
        const char* name;
        Handler handler;
    } kSelectors[] = {
        {"tappedMyPageButton", &WebViewSceneLayer::tappedMyPageButton},
        {"tappedQuestButton", &WebViewSceneLayer::tappedQuestButton},
        {"tappedShopButton", &WebViewSceneLayer::tappedShopButton},
        {"tappedGachaButton", &WebViewSceneLayer::tappedGachaButton},
        {"tappedFriendButton", &WebViewSceneLayer::tappedFriendButton},
        {"tappedTopButton", &WebViewSceneLayer::tappedTopButton},
    };
    for (const auto& selector : kSelectors)
        if (name == selector.name) return engine::MenuCallback(this, selector.handler);
    return {};
}

engine::ControlCallback WebViewSceneLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string&) { return {}; }

bool WebViewSceneLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string&, engine::Node*) { return false; }
