#pragma once

#include <string>

#include "app/web/WebFramePages.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/SelectorResolver.h"

class GRWebLayer;

// What the three web frame bars share over their layer base: the web layer their buttons
// load pages into (not retained), no bound members and no control selectors. Each bar
// resolves its own menu-item selectors.
template <class Base>
class WebFrameBar : public Base, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    GRWebLayer* getWebView() const { return webLayer_; }
    void setWebView(GRWebLayer* webLayer) { webLayer_ = webLayer; }

    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject*, const std::string&) override {
        return {};
    }
    bool onAssignCCBMemberVariable(engine::RefObject*, const std::string&, engine::Node*) override { return false; }

protected:
    void loadPage(const char* path) { WebFramePages::load(webLayer_, path); }

private:
    GRWebLayer* webLayer_ = nullptr;
};
