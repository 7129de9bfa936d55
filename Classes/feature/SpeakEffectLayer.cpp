/*
 * Turns a message's effect number into a fade timeline and runs it: 3 plays "WhiteFadeIn", while 0
 * maps to null and starts nothing.
 */
#include "feature/SpeakEffectLayer.h"

SpeakEffectLayer* SpeakEffectLayer::create() { return engine::createWith<SpeakEffectLayer>(); }

SpeakEffectLayer* SpeakEffectLayer::createFromCcbi() { return readLayer<SpeakEffectLayer>(kFile, kClassName); }

const char* SpeakEffectLayer::timelineOf(int effect) {
    switch (effect) {
        case 1: return "BlackFadeIn";
        case 2: return "BlackFadeOut";
        case 3: return "WhiteFadeIn";
        case 4: return "WhiteFadeOut";
        default: return nullptr;
    }
}

void SpeakEffectLayer::setupWithData(int effect) {
    if (const char* timeline = timelineOf(effect)) runTimeline(timeline);
}
