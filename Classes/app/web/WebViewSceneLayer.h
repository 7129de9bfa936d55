#pragma once

#include <string>

#include "app/framework/VQLayer.h"
#include "app/web/WebFrameBar.h"

// A contents layer with all six page buttons of the web frame, each loading its
// server page into the kept web layer (WebFramePages). No scene creates it.
class WebViewSceneLayer : public WebFrameBar<VQLayer> {
public:
    static WebViewSceneLayer* create();

    void tappedMyPageButton(engine::RefObject* sender);
    void tappedQuestButton(engine::RefObject* sender);
    void tappedShopButton(engine::RefObject* sender);
    void tappedGachaButton(engine::RefObject* sender);
    void tappedFriendButton(engine::RefObject* sender);
    void tappedTopButton(engine::RefObject* sender);

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
};
