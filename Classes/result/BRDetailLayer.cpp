/*
 * Carries what the item pop-ups have in common: binding the file's nodes, playing a sound on
 * entering and passing timeline endings upwards. A subclass decides through isLabelName which
 * labels are accepted; these land in a map by name, and the setters look them up there, so binding
 * must come before filling.
 */
#include "result/BRDetailLayer.h"

#include "app/data/NumberText.h"
#include "app/sound/AudioManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/text/TextLabel.h"
#include "result/ResultPages.h"

BRDetailLayer::~BRDetailLayer() {
    ResultPages::release(sprite_);
    for (auto& entry : labels_) ResultPages::release(entry.second);
}

engine::TextLabel* BRDetailLayer::label(const std::string& name) const {
    auto found = labels_.find(name);
    return found == labels_.end() ? nullptr : found->second;
}

void BRDetailLayer::attachAnimationManager(engine::TimelinePlayer* manager) {
    animationManager_ = manager;
    if (manager) manager->setDelegate(this);
}

void BRDetailLayer::runEnd() { ResultPages::runTimeline(animationManager_, "end"); }

engine::MenuCallback BRDetailLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) {
    return {};
}

engine::ControlCallback BRDetailLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string&) {
    return {};
}

bool BRDetailLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) {
    if (target != this) return false;
    if (name == "_sprite") return ResultPages::bind(sprite_, node, "BRDetailLayer", name), true;
    if (!isLabelName(name)) return false;
    // The lookup creates an empty slot on the first binding, and the reference lets bind write
    // straight into the map.
    engine::TextLabel*& slot = labels_[name];
    ResultPages::bind(slot, node, "BRDetailLayer", name);
    return true;
}

void BRDetailLayer::completedAnimationSequenceNamed(const std::string& name) {
    completedAnimationSequenceNamed(name, this);
}

void BRDetailLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    passToNearestAncestor(this, name, node);
}

void BRDetailLayer::onEnter() {
    engine::Layer::onEnter();
    AUDIO_MAPPING_DATA sound;
    sound.mappingNo = kAppearSound;
    AudioManager::sharedManager()->pushWithAudioMappingData(sound);
}

void BRDetailLayer::onExit() {
    // Clears the delegate only while it is still this pop-up, so a delegate set by someone else in
    // the meantime is kept.
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
    engine::Layer::onExit();
}

void BRDetailLayer::showStars(int count, int rarity) {
    // Stars are hidden here and not shown again. With a count of 7 and a rarity of 3, stars 0 to 2
    // stay and 3 to 6 disappear; an unbound star is skipped.
    for (int k = 0; k < count; ++k)
        if (engine::TextLabel* star = label("_rareStar" + std::to_string(k)))
            if (!isStarShown(k, rarity)) star->setVisible(false);
}

void BRDetailLayer::setLabel(const std::string& name, const std::string& text) {
    ResultPages::setText(label(name), text);
}

void BRDetailLayer::setLabelNumber(const std::string& name, long long value) {
    setLabel(name, NumberText::formatInteger(value));
}
