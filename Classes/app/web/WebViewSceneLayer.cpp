/*
 * Turns button selector names into callbacks on this layer. A resolved callback runs one of the
 * tapped handlers, which ignores its sender and passes its own page constant to loadPage.
 */
#include "app/web/WebViewSceneLayer.h"

WebViewSceneLayer* WebViewSceneLayer::create() { return engine::createWith<WebViewSceneLayer>(); }

void WebViewSceneLayer::tappedMyPageButton(engine::RefObject*) { loadPage(WebFramePages::MY_PAGE); }

void WebViewSceneLayer::tappedQuestButton(engine::RefObject*) { loadPage(WebFramePages::QUEST); }

void WebViewSceneLayer::tappedShopButton(engine::RefObject*) { loadPage(WebFramePages::SHOP); }

void WebViewSceneLayer::tappedGachaButton(engine::RefObject*) { loadPage(WebFramePages::GACHA); }

void WebViewSceneLayer::tappedFriendButton(engine::RefObject*) { loadPage(WebFramePages::FRIEND); }

void WebViewSceneLayer::tappedTopButton(engine::RefObject*) { loadPage(WebFramePages::TOP); }

// The match is exact and case-sensitive, and an unknown name gives an empty callback. The base
// class is not asked, so a new button needs both a handler and a row in the table.
engine::MenuCallback WebViewSceneLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string& name) {
    using Handler = void (WebViewSceneLayer::*)(engine::RefObject*);
    // Built once and shared by all instances, since the rows hold unbound member pointers; the
    // layer is bound only when a match is returned.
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
