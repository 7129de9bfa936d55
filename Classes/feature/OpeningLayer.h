#pragma once

#include <string>

#include "app/framework/VQLayer.h"
#include "engine/scenefile/SelectorResolver.h"

// The opening sequence, read from "ccbi/op/OpeningLayer.ccbi": music 9 from the moment it
// is made, music 4 when the file calls "changeBgm", and two buttons that both return to
// the hub with the page the opening was given.
class OpeningLayer : public VQLayer, public engine::SelectorResolver {
public:
    static constexpr const char* kClassName = "OpeningLayer";
    static constexpr const char* kFile = "ccbi/op/OpeningLayer.ccbi";
    static constexpr int kMusic = 9;        // sound mapping numbers
    static constexpr int kLaterMusic = 4;

    static OpeningLayer* create();
    // Null when the file does not read.
    static OpeningLayer* createFromCCBI();
    // Starts music 9.
    bool init() override;
    // Dismisses the progress indicator.
    void onEnter() override;

    void changeBgm(engine::Node* node);
    void onPressButtonToNext(engine::RefObject* sender, engine::ControlEvent event);
    void onPressToSkip(engine::RefObject* sender, engine::ControlEvent event);

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    engine::KeyframeCallback onResolveCCBCCCallFuncSelector(engine::RefObject* target, const std::string& name) override;

private:
    void leave();
};
