/*
 * Turns the flat, numbered keys of the server's reply into a list of scene records and hands out
 * parts of them by index. setup has to run first; until then the getters return defaults. They all
 * read through at(), which keeps the range check in one place.
 */
#include "feature/EventSummaryData.h"

#include "app/data/VQJSON.h"
#include "feature/FeatureText.h"

// A null reply leaves the record as constructed: no event, an empty URL and no scenes. Scenes are
// appended to the list, so call this on a fresh record.
void EventSummaryData::setup(VQJSON* json) {
    if (!json) return;
    resultUrl_ = json->getStringByKey("RESULT_URL", "/mypage/index");
    // A reply without the count gives 30 scenes, filled with fallbacks where keys are absent; zero
    // or a negative count stores none.
    speakNum_ = json->getIntegerByKey("SCENE_NUM", 30);
    eventId_ = json->getIntegerByKey("EVENT_ID", NO_EVENT);
    for (int i = 0; i < speakNum_; ++i) {
        // Index 0 reads the keys ending in 1 and index 29 those ending in 30.
        const std::string n = std::to_string(static_cast<long long>(i) + 1);
        auto read = [&](const char* base, int fallback) { return json->getIntegerByKey(base + n, fallback); };
        scenarioData scene;
        // The number fallbacks equal the member defaults of scenarioData, so absent keys look the
        // same as an index outside the list. Change both together.
        scene.backNo = read("BACK_NO", -1);
        scene.backEffectNo = read("BACK_EFFECT_NO", -1);
        scene.effectNo = read("EFFECT_NO", 0);
        scene.naviNo = read("NAVI_NO", 0);
        scene.naviPosition = read("NAVI_POSITION", 0);
        scene.naviEffectNo = read("NAVI_EFFECT_NO", 0);
        scene.naviLookAt = read("NAVI_LOOK_AT", 0);
        scene.subNo = read("SUB_NO", -1);
        scene.sub2No = read("SUB2_NO", 0);
        scene.subEffectNo = read("SUB_EFFECT_NO", 0);
        scene.glanceNo = read("GLANCE_NO", -1);
        scene.glanceEffectNo = read("GLANCE_EFFECT_NO", 0);
        scene.blowingNo = read("BLOWING_NO", -1);
        scene.blowingEffectNo = read("BLOWING_EFFECT_NO", 0);
        scene.text = FeatureText::scriptLines(json->getStringByKey("TEXT" + n, ""));
        scene.textSize = read("TEXT_SIZE", 0);
        scenes_.push_back(std::move(scene));
    }
}

// Returns a copy, so callers can't alter the stored scene or be left with a dangling reference.
EventSummaryData::scenarioData EventSummaryData::at(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= scenes_.size()) return scenarioData();
    return scenes_[static_cast<size_t>(index)];
}

EventSummaryData::backgroundData EventSummaryData::getBackgroundDataWithIndex(int index) const {
    const scenarioData scene = at(index);
    return {scene.backNo, scene.backEffectNo};
}

int EventSummaryData::getEffectDataWithIndex(int index) const { return at(index).effectNo; }

EventSummaryData::naviData EventSummaryData::getNaviDataWithIndex(int index) const {
    const scenarioData scene = at(index);
    return {scene.naviNo, scene.naviPosition, scene.naviEffectNo, scene.naviLookAt};
}

EventSummaryData::posterData EventSummaryData::getPosterDataWithIndex(int index) const {
    const scenarioData scene = at(index);
    return {scene.subNo, scene.sub2No, scene.subEffectNo};
}

EventSummaryData::glanceData EventSummaryData::getGlanceDataWithIndex(int index) const {
    const scenarioData scene = at(index);
    return {scene.glanceNo, scene.glanceEffectNo};
}

EventSummaryData::blowingData EventSummaryData::getBlowingDataWithIndex(int index) const {
    const scenarioData scene = at(index);
    return {scene.blowingNo, scene.blowingEffectNo};
}

EventSummaryData::textData EventSummaryData::getTextDataWithIndex(int index) const {
    const scenarioData scene = at(index);
    return {scene.text, scene.textSize};
}

// Tests for equality, not for "at or past". With 3 stored scenes and setSpeakNum(2), indexes 2 and
// 3 are ends but 4 is not. On an empty record index 0 is already the end.
bool EventSummaryData::isTalkEnd(int index) const {
    return index == speakNum_ || (index >= 0 && static_cast<size_t>(index) == scenes_.size());
}
