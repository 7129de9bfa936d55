#pragma once

#include "feature/FeatureCcbLayer.h"

// The story talk's screen fades, read from "ccbi/speak/SpeakEffectLayer.ccbi".
class SpeakEffectLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "SpeakEffectLayer";
    static constexpr const char* kFile = "ccbi/speak/SpeakEffectLayer.ccbi";

    static SpeakEffectLayer* create();
    static SpeakEffectLayer* createFromCcbi();
    // The timeline of a screen effect: 1 "BlackFadeIn", 2 "BlackFadeOut", 3 "WhiteFadeIn",
    // 4 "WhiteFadeOut"; null for any other.
    static const char* timelineOf(int effect);

    // Runs the effect's fade; other numbers run nothing.
    void setupWithData(int effect);
};
