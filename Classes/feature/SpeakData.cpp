/*
 * Parses a story talk from JSON into a list of pages and answers questions about a page by index.
 * setup must run first; it reads numbered keys page by page into scenes_. The getters go through
 * at, which checks the index, and return copies or default values, so a caller needs no range
 * check of its own.
 */
#include "feature/SpeakData.h"

#include "app/data/DataConverter.h"
#include "app/data/VQJSON.h"
#include "feature/FeatureText.h"

namespace {

// Joins the key and page number, so "CHAR_ID_L" and "3" read "CHAR_ID_L3". Missing keys give id 0,
// which the character layer treats as an empty place, and effect 0.
SpeakData::characterData slot(const VQJSON* json, const char* idKey, const char* effectKey, const std::string& n,
                              int lookAt) {
    SpeakData::characterData character;
    character.charId = json->getIntegerByKey(idKey + n, 0);
    character.lookAt = lookAt;  // fixed by the slot, never read
    character.effectNo = json->getIntegerByKey(effectKey + n, 0);
    return character;
}

}  // namespace

void SpeakData::setup(VQJSON* json) {
    if (!json) return;
    resultUrl_ = json->getStringByKey("RESULT_URL", "/mypage/index");
    speakNum_ = json->getIntegerByKey("MESSAGE_NUM", 30);
    for (int i = 0; i < speakNum_; ++i) {
        // Keys count from 1 while scenes_ counts from 0: index 0 holds "BODY1", index 1 holds
        // "BODY2".
        const std::string n = std::to_string(static_cast<long long>(i) + 1);
        scenarioData scene;
        scene.background.number = json->getIntegerByKey("BACKGROUND_NO" + n, -1);
        scene.effect.number = json->getIntegerByKey("EFFECT_NO" + n, 0);
        // Both left slots get 1, drawn as is, and both right slots get 0, mirrored, so the two
        // sides face opposite ways.
        scene.left = slot(json, "CHAR_ID_L", "CHAR_EFFECT_L", n, 1);
        scene.centerLeft = slot(json, "CHAR_ID_C_L", "CHAR_EFFECT_C_L", n, 1);
        scene.centerRight = slot(json, "CHAR_ID_C_R", "CHAR_EFFECT_C_R", n, 0);
        scene.right = slot(json, "CHAR_ID_R", "CHAR_EFFECT_R", n, 0);
        scene.name.name = json->getStringByKey("NAME_PLATE" + n, "");
        scene.name.position = json->getIntegerByKey("CHAR_ON" + n, 0);
        scene.text.text = FeatureText::scriptLines(json->getStringByKey("BODY" + n, ""));
        scene.text.size = json->getIntegerByKey("BODY_SIZE" + n, 0);
        scenes_.push_back(std::move(scene));
    }
}

// The sign is tested before the cast, since a negative index would turn into a huge unsigned one.
// The pointer leads into scenes_ and is valid until the list next grows.
const SpeakData::scenarioData* SpeakData::at(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= scenes_.size()) return nullptr;
    return &scenes_[static_cast<size_t>(index)];
}

int SpeakData::getBackgroundDataWithIndex(int index) const {
    const scenarioData* scene = at(index);
    // Outside the pages the answer is the number of a default-built backgroundData.
    return scene ? scene->background.number : backgroundData().number;
}

int SpeakData::getEffectDataWithIndex(int index) const {
    const scenarioData* scene = at(index);
    return scene ? scene->effect.number : effectData().number;
}

SpeakData::nameData SpeakData::getNameDataWithIndex(int index) const {
    const scenarioData* scene = at(index);
    return scene ? scene->name : nameData();
}

SpeakData::textData SpeakData::getTextDataWithIndex(int index) const {
    const scenarioData* scene = at(index);
    return scene ? scene->text : textData();
}

SpeakData::characterData SpeakData::getCharacterDataWithIndex(int index, int position) const {
    const scenarioData* scene = at(index);
    if (!scene) return characterData();
    switch (position) {
        case POSITION_LEFT:
            return scene->left;
        case POSITION_RIGHT:
            return scene->right;
        case POSITION_CENTER:
            // Two slots share the one centre position, and the right one wins when filled. With
            // centerRight 0 and centerLeft 12 the result is character 12 with lookAt 1; with 15
            // and 12 it is 15 with lookAt 0.
            return scene->centerRight.charId != 0 ? scene->centerRight : scene->centerLeft;
        default:
            return characterData();
    }
}

// The end is the index just past the last page. With three pages read, 2 is false and 3 is true.
// An empty list ends at index 0.
bool SpeakData::isTalkEnd(int index) const {
    return index == speakNum_ || (index >= 0 && static_cast<size_t>(index) == scenes_.size());
}
