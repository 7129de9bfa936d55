#pragma once

#include <string>

#include "feature/FeatureCcbLayer.h"

// The gacha's door, read from "ccbi/gacha/GachaLayer_<n>.ccbi" with n the running gacha
// scene's door kind. Next plays the direction, or opens at once when there is none; skip
// plays the direction when one is due and nothing is opened yet, otherwise the door leaves
// and the first result page follows.
class GachaLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "GachaLayer";

    static GachaLayer* create();
    static GachaLayer* createFromCcbi();
    static std::string fileOfKind(int kind);

    // Runs the door's "end" timeline.
    void openDoor();
    // The door's buttons take no more taps (the result page lies above).
    void disableButtons();

    void onPressToNext(engine::RefObject* sender, engine::ControlEvent event);
    void onPressToSkip(engine::RefObject* sender, engine::ControlEvent event);

    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
};
