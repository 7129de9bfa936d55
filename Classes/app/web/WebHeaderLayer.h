#pragma once

#include <string>

#include "app/screens/HeaderLayer.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/SelectorResolver.h"

class GRWebLayer;

// The native header bar of the web frame: five page buttons, each loading its
// server page into the kept web layer (WebFramePages). No scene creates it.
class WebHeaderLayer : public HeaderLayer, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static WebHeaderLayer* create();

    GRWebLayer* getWebView() const { return webLayer_; }
    // The web layer the buttons act on; not retained.
    void setWebView(GRWebLayer* webLayer) { webLayer_ = webLayer; }

    void tappedMyPageButton(engine::RefObject* sender);
    void tappedQuestButton(engine::RefObject* sender);
    void tappedShopButton(engine::RefObject* sender);
    void tappedGachaButton(engine::RefObject* sender);
    void tappedFriendButton(engine::RefObject* sender);

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    GRWebLayer* webLayer_ = nullptr;
};
