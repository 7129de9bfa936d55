/*
 * Creates the header bar and connects its five buttons to server pages. A selector name is looked
 * up in a table, the matching handler is bound to this bar, and a tap passes that page's path to
 * the shared loadPage.
 */
#include "app/web/WebHeaderLayer.h"

WebHeaderLayer* WebHeaderLayer::create() { return engine::createWith<WebHeaderLayer>(); }

void WebHeaderLayer::tappedMyPageButton(engine::RefObject*) { loadPage(WebFramePages::MY_PAGE); }

void WebHeaderLayer::tappedQuestButton(engine::RefObject*) { loadPage(WebFramePages::QUEST); }

void WebHeaderLayer::tappedShopButton(engine::RefObject*) { loadPage(WebFramePages::SHOP); }

void WebHeaderLayer::tappedGachaButton(engine::RefObject*) { loadPage(WebFramePages::GACHA); }

void WebHeaderLayer::tappedFriendButton(engine::RefObject*) { loadPage(WebFramePages::FRIEND); }

engine::MenuCallback WebHeaderLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string& name) {
    using Handler = void (WebHeaderLayer::*)(engine::RefObject*);
    // Names must match exactly, including case. A new button needs a row here as well as a
    // handler.
    static const struct {
        const char* name;
        Handler handler;
    } kSelectors[] = {
        {"tappedMyPageButton", &WebHeaderLayer::tappedMyPageButton},
        {"tappedQuestButton", &WebHeaderLayer::tappedQuestButton},
        {"tappedShopButton", &WebHeaderLayer::tappedShopButton},
        {"tappedGachaButton", &WebHeaderLayer::tappedGachaButton},
        {"tappedFriendButton", &WebHeaderLayer::tappedFriendButton},
    };
    for (const auto& selector : kSelectors)
        if (name == selector.name) return engine::MenuCallback(this, selector.handler);
    // An unknown name gives an empty callback.
    return {};
}
