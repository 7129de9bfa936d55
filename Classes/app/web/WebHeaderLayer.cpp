#include "app/web/WebHeaderLayer.h"

#include "app/web/WebFramePages.h"

WebHeaderLayer* WebHeaderLayer::create() { return engine::createWith<WebHeaderLayer>(); }

void WebHeaderLayer::tappedMyPageButton(engine::RefObject*) { WebFramePages::load(webLayer_, WebFramePages::MY_PAGE); }

void WebHeaderLayer::tappedQuestButton(engine::RefObject*) { WebFramePages::load(webLayer_, WebFramePages::QUEST); }

void WebHeaderLayer::tappedShopButton(engine::RefObject*) { WebFramePages::load(webLayer_, WebFramePages::SHOP); }

void WebHeaderLayer::tappedGachaButton(engine::RefObject*) { WebFramePages::load(webLayer_, WebFramePages::GACHA); }

void WebHeaderLayer::tappedFriendButton(engine::RefObject*) { WebFramePages::load(webLayer_, WebFramePages::FRIEND); }

engine::MenuCallback WebHeaderLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string& name) {
    using Handler = void (WebHeaderLayer::*)(engine::RefObject*);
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
    return {};
}

engine::ControlCallback WebHeaderLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string&) { return {}; }

bool WebHeaderLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string&, engine::Node*) { return false; }
