#pragma once

#include <string>

#include "app/screens/FooterLayer.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/SelectorResolver.h"

class GRWebLayer;

// The native footer bar of the web frame: the top button, each loading its
// server page into the kept web layer (WebFramePages). No scene creates it.
class WebFooterLayer : public FooterLayer, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static WebFooterLayer* create();

    GRWebLayer* getWebView() const { return webLayer_; }
    // The web layer the buttons act on; not retained.
    void setWebView(GRWebLayer* webLayer) { webLayer_ = webLayer; }

    void tappedTopButton(engine::RefObject* sender);

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    GRWebLayer* webLayer_ = nullptr;
};
