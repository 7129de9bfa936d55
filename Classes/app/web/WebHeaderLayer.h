#pragma once

#include <string>

#include "app/screens/HeaderLayer.h"
#include "app/web/WebFrameBar.h"

// The native header bar of the web frame: five page buttons, each loading its
// server page into the kept web layer (WebFramePages). No scene creates it.
class WebHeaderLayer : public WebFrameBar<HeaderLayer> {
public:
    static WebHeaderLayer* create();

    void tappedMyPageButton(engine::RefObject* sender);
    void tappedQuestButton(engine::RefObject* sender);
    void tappedShopButton(engine::RefObject* sender);
    void tappedGachaButton(engine::RefObject* sender);
    void tappedFriendButton(engine::RefObject* sender);

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
};
