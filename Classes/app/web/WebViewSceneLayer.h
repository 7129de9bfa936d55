#pragma once

#include <string>

#include "app/framework/VQLayer.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/SelectorResolver.h"

class GRWebLayer;

// A contents layer with all six page buttons of the web frame, each loading its
// server page into the kept web layer (WebFramePages). No scene creates it.
class WebViewSceneLayer : public VQLayer, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static WebViewSceneLayer* create();

    GRWebLayer* getWebView() const { return webLayer_; }
    // The web layer the buttons act on; not retained.
    void setWebView(GRWebLayer* webLayer) { webLayer_ = webLayer; }

    void tappedMyPageButton(engine::RefObject* sender);
    void tappedQuestButton(engine::RefObject* sender);
    void tappedShopButton(engine::RefObject* sender);
    void tappedGachaButton(engine::RefObject* sender);
    void tappedFriendButton(engine::RefObject* sender);
    void tappedTopButton(engine::RefObject* sender);

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    GRWebLayer* webLayer_ = nullptr;
};
