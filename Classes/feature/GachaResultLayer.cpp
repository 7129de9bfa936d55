/*
 * Fills one page with a drawn unit's pictures and texts and steps it through the record. The scene
 * file binds sprites and labels by name; entering then shows unit 0, and a button either starts a
 * change timeline, whose keyframe moves unitIndex_ on, or leaves for the hub. The record is
 * fetched from the running scene at each use and not stored, so without a gacha scene the page
 * changes nothing.
 */
#include "feature/GachaResultLayer.h"

#include "app/platform/PlatformSupport.h"
#include "engine/core/Guard.h"
#include "engine/gfx/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/text/TextLabel.h"
#include "feature/FeatureSceneFiles.h"
#include "feature/FeatureText.h"
#include "feature/GachaScene.h"

// Same order as the Label enum, since one index serves these names and labels_: entry 7,
// "commandNameLabel1", belongs to COMMAND1. A new label needs its enum value and its name at the
// same place.
const char* const GachaResultLayer::kLabelNames[LABEL_COUNT] = {
    "rareLabel",         "costLabel",         "hpLabel",           "atkLabel",
    "defLabel",          "reLabel",           "spdLabel",          "commandNameLabel1",
    "commandNameLabel2", "commandNameLabel3", "commandNameLabel4", "leaderSkillNameLabel",
    "nameLabel",         "messageLabel",
};

GachaResultLayer* GachaResultLayer::create() { return engine::createWith<GachaResultLayer>(); }

GachaResultLayer* GachaResultLayer::createFromCcbi() { return readLayer<GachaResultLayer>(kFile, kClassName); }

// Gives back the references taken in onAssignCCBMemberVariable; a further bound member needs its
// release here too.
GachaResultLayer::~GachaResultLayer() {
    engine::safeRelease(unit0Sprite_);
    engine::safeRelease(unit1Sprite_);
    engine::safeRelease(rareTextSprite_);
    engine::safeRelease(attriSprite_);
    engine::safeRelease(newSprite_);
    for (engine::TextLabel*& label : labels_) engine::safeRelease(label);
}

// --- Pictures

std::string GachaResultLayer::cardPicture(int cardId) {
    return "phtml/sp/image/card/flash/" + std::to_string(cardId) + ".png";
}

std::string GachaResultLayer::attributePicture(int attribute) {
    return "phtml/img/swf/gacha/attri_" + std::to_string(attribute) + ".png";
}

std::string GachaResultLayer::rarityPicture(int rarity) {
    // The sprite is reused from unit to unit, so a low rarity must set a picture too: after a 5, a
    // 2 would otherwise still show rare_5.png.
    return rarity >= 3 ? "phtml/img/swf/gacha/rare_" + std::to_string(rarity) + ".png" : "images/common/empty.png";
}

std::string GachaResultLayer::rarityText(int rarity) { return FeatureText::stars(rarity, kMaxStars); }

// Null both for an unknown name and for a known label the file did not bind.
engine::TextLabel* GachaResultLayer::getLabel(const std::string& name) const {
    for (int i = 0; i < LABEL_COUNT; ++i)
        if (name == kLabelNames[i]) return labels_[i];
    return nullptr;
}

// --- Units

const GachaData* GachaResultLayer::record() const {
    const GachaScene* scene = FeatureScene::runningAs<GachaScene>();
    return scene ? scene->getGachaData() : nullptr;
}

void GachaResultLayer::onEnter() {
    FeatureCcbLayer::onEnter();
    changeUnitWithIndex(0);
}

void GachaResultLayer::changeUnitWithIndex(int index) {
    const GachaData* data = record();
    if (!data) return;
    const GachaData::unitData unit = data->getUnitData(index);
    FeatureSceneFiles::setPicture(unit0Sprite_, cardPicture(unit.cardId));
    changeCCWithUnitData(unit);
}

void GachaResultLayer::changeNextUnitWithIndex(int index) {
    const GachaData* data = record();
    if (!data) return;
    FeatureSceneFiles::setPicture(unit1Sprite_, cardPicture(data->getUnitData(index).cardId));
}

void GachaResultLayer::setLabel(Label label, const std::string& text) {
    if (labels_[label]) labels_[label]->setString(text);
}

void GachaResultLayer::changeCCWithUnitData(const GachaData::unitData& unit) {
    setLabel(RARE, rarityText(unit.rare));
    FeatureSceneFiles::setPicture(attriSprite_, attributePicture(unit.attri));
    FeatureSceneFiles::setPicture(rareTextSprite_, rarityPicture(unit.rare));
    setLabel(COST, std::to_string(unit.cost));
    setLabel(HP, std::to_string(unit.hp));
    setLabel(ATK, std::to_string(unit.atk));
    setLabel(DEF, std::to_string(unit.def));
    setLabel(RE, std::to_string(unit.re));
    setLabel(SPD, std::to_string(unit.spd));
    // COMMAND1 to COMMAND4 must stay consecutive in the enum: c = 2 gives COMMAND3.
    for (int c = 0; c < 4; ++c) setLabel(static_cast<Label>(COMMAND1 + c), unit.commandName[c]);
    setLabel(LEADER, unit.leaderSkillName);
    setLabel(NAME, unit.name);
    setLabel(MESSAGE, unit.message);
    if (newSprite_) newSprite_->setVisible(unit.isNew);
    // Rarity 4 and up; 3 has a rarity picture but no vibration.
    if (unit.rare > 3) brisel::plugin::PlatformSupport::vibrate(0);
}

void GachaResultLayer::onUnitChange(engine::Node*) {
    // The index moves first, so both sprites and the texts take the new unit: from index 0 they
    // all show unit 1.
    ++unitIndex_;
    changeNextUnitWithIndex(unitIndex_);
    changeUnitWithIndex(unitIndex_);
}

// --- Buttons

bool GachaResultLayer::isChanging() const {
    const std::string running = runningTimelineName();
    return running == "end" || running == "end_skip";
}

void GachaResultLayer::pressed(const char* timeline) {
    const GachaData* data = record();
    // The index moves only at a keyframe inside the timeline, so a tap accepted while it runs
    // would start the change anew; left_ likewise keeps a second tap from returning to the hub
    // twice.
    if (!data || left_ || isChanging()) return;
    // With 3 units, indexes 0 and 1 run a change and index 2 leaves. The wider type keeps the + 1
    // from overflowing int.
    if (static_cast<long long>(unitIndex_) + 1 < data->getUnitCnt()) {
        runTimeline(timeline);
        return;
    }
    left_ = true;
    FeatureScene::returnToWebHub(data->getResultUrl());
}

void GachaResultLayer::onPressToNext(engine::RefObject*, engine::ControlEvent) { pressed("end"); }

void GachaResultLayer::onPressToSkip(engine::RefObject*, engine::ControlEvent) { pressed("end_skip"); }

// --- Scene file

engine::ControlCallback GachaResultLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressToNext") return engine::ControlCallback(this, &GachaResultLayer::onPressToNext);
    if (name == "onPressToSkip") return engine::ControlCallback(this, &GachaResultLayer::onPressToSkip);
    return {};
}

engine::KeyframeCallback GachaResultLayer::onResolveCCBCCCallFuncSelector(engine::RefObject*,
                                                                         const std::string& name) {
    if (name == "onUnitChange") return engine::KeyframeCallback(this, &GachaResultLayer::onUnitChange);
    return {};
}

bool GachaResultLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    struct SpriteMember {
        const char* name;
        engine::Sprite* GachaResultLayer::*member;
    };
    // Each sprite name is paired with a pointer to its member, so one loop casts, retains and
    // stores all five.
    static const SpriteMember kSprites[] = {
        {"unit0Sprite", &GachaResultLayer::unit0Sprite_},       {"unit1Sprite", &GachaResultLayer::unit1Sprite_},
        {"rareTextSprite", &GachaResultLayer::rareTextSprite_}, {"attriSprite", &GachaResultLayer::attriSprite_},
        {"newSprite", &GachaResultLayer::newSprite_},
    };
    for (const SpriteMember& m : kSprites) {
        if (name != m.name) continue;
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        SOFT_ASSERT(sprite, name + " is no sprite");
        engine::assignRetained(this->*m.member, sprite);
        return true;
    }
    for (int i = 0; i < LABEL_COUNT; ++i) {
        if (name != kLabelNames[i]) continue;
        auto* label = dynamic_cast<engine::TextLabel*>(node);
        SOFT_ASSERT(label, name + " is no text label");
        engine::assignRetained(labels_[i], label);
        return true;
    }
    // False tells the caller that the name belongs to no member of this page.
    return false;
}
