/*
 * Plays a talk by building its layers once and then pushing one message at a time into them.
 * Entering shows the message at the current index; a touch release either advances that index or,
 * on the skip mark, ends the talk. Both ways lead to endTalk, where ended_ makes sure that the hub
 * is asked for only once. The record is not stored here but fetched from the running scene at each
 * step.
 */
#include "feature/SpeakLayer.h"

#include "app/data/ResourcesManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "feature/FeatureSceneFiles.h"
#include "feature/SpeakBackgroundLayer.h"
#include "feature/SpeakCharactorLayer.h"
#include "feature/SpeakData.h"
#include "feature/SpeakEffectLayer.h"
#include "feature/SpeakNameLayer.h"
#include "feature/SpeakScene.h"
#include "feature/SpeakTextLayer.h"
#include "feature/SpeakUILayer.h"

namespace {

// z-orders of the stage.
constexpr int kZBackground = 0;
// The character layers hang from nodes of the background, so these values rank them only among the
// children of those nodes, not against the effect or the frame.
constexpr int kZCenter = 1000;
constexpr int kZLeft = 1100;
constexpr int kZRight = 1200;
constexpr int kZEffect = 2000;
constexpr int kZUi = 3000;
constexpr int kZSkip = 10000;

// A null parent or child is skipped, so a layer or node that did not come up only leaves a gap in
// the stage.
void attach(engine::Node* parent, engine::Node* child, int z) {
    if (parent && child) parent->addChild(child, z);
}

}  // namespace

SpeakLayer* SpeakLayer::create() { return engine::createWith<SpeakLayer>(); }

SpeakData* SpeakLayer::record() {
    SpeakScene* scene = FeatureScene::runningAs<SpeakScene>();
    return scene ? scene->getSpeakData() : nullptr;
}

void SpeakLayer::buildStage() {
    background_ = SpeakBackgroundLayer::createFromCcbi();
    left_ = SpeakCharactorLayer::createFromCcbi();
    center_ = SpeakCharactorLayer::createFromCcbi();
    right_ = SpeakCharactorLayer::createFromCcbi();
    effect_ = SpeakEffectLayer::createFromCcbi();
    ui_ = SpeakUILayer::createFromCcbi();
    name_ = SpeakNameLayer::createFromCcbi();
    text_ = SpeakTextLayer::createFromCcbi();
    if (background_) {
        attach(background_->getCharactorPositionNode(SpeakData::POSITION_LEFT), left_, kZLeft);
        attach(background_->getCharactorPositionNode(SpeakData::POSITION_CENTER), center_, kZCenter);
        attach(background_->getCharactorPositionNode(SpeakData::POSITION_RIGHT), right_, kZRight);
    }
    if (ui_) {
        attach(ui_->getNameLayerNode(), name_, kZUi);
        attach(ui_->getTextLayerNode(), text_, kZUi);
    }
    attach(this, background_, kZBackground);
    attach(this, effect_, kZEffect);
    attach(this, ui_, kZUi);
}

void SpeakLayer::onEnter() {
    // A background that is already set means the stage is kept; re-entering then shows the message
    // at talkIndex_ again.
    if (!background_) buildStage();
    if (SpeakScene* scene = FeatureScene::runningAs<SpeakScene>())
        setupTalkWithSceneDataAndIndex(scene->getSpeakData(), talkIndex_);
    // With a message count of 0 the setup above has already ended the talk and removed the
    // handler; adding it now would undo that.
    if (!ended_) engine::TouchDispatcher::shared().addTargetedHandler(this, 0, true);
    if (!skip_) {
        skip_ = engine::Sprite::create(ResourcesManager::makeFileUrl(kSkipDirectory, kSkipFile));
        if (skip_) {
            const engine::Size frame = ui_ ? ui_->getContentSize() : getContentSize();
            const engine::Size mark = skip_->getContentSize();
            skip_->setScale(0.8f);
            skip_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // The mark's size was read before scaling: one 100 wide has its centre 60 from the
            // right edge and, at 0.8, a half width of 40, which leaves a gap of 20.
            skip_->setPosition(engine::Vec2(frame.width - mark.width * 0.6f, frame.height - mark.height * 0.6f));
            addChild(skip_, kZSkip);
        }
    }
    VQLayer::onEnter();
}

void SpeakLayer::onExit() {
    stopTouches();
    VQLayer::onExit();
}

void SpeakLayer::stopTouches() { engine::TouchDispatcher::shared().removeHandler(this); }

void SpeakLayer::setupTalkWithSceneDataAndIndex(SpeakData* data, int index) {
    if (!data || ended_) return;
    // Tested before the layers are filled, since past the list the getters return defaults that
    // would blank the last message.
    if (data->isTalkEnd(index)) {
        endTalk(data);
        return;
    }
    if (background_) background_->setupWithData(data->getBackgroundDataWithIndex(index));
    if (text_) text_->setupWithData(data->getTextDataWithIndex(index));
    if (name_) name_->setupWithData(data->getNameDataWithIndex(index));
    if (left_) left_->setupWithData(data->getCharacterDataWithIndex(index, SpeakData::POSITION_LEFT));
    if (right_) right_->setupWithData(data->getCharacterDataWithIndex(index, SpeakData::POSITION_RIGHT));
    if (center_) center_->setupWithData(data->getCharacterDataWithIndex(index, SpeakData::POSITION_CENTER));
    if (effect_) effect_->setupWithData(data->getEffectDataWithIndex(index));
}

void SpeakLayer::nextTalk() {
    SpeakData* data = record();
    if (!data || ended_) return;
    // With three messages, the tap on the last one raises the index from 2 to 3, which isTalkEnd
    // reports as the end.
    ++talkIndex_;
    setupTalkWithSceneDataAndIndex(data, talkIndex_);
}

void SpeakLayer::onPressButtonToSkip(engine::RefObject*) {
    if (SpeakData* data = record()) endTalk(data);
}

void SpeakLayer::endTalk(SpeakData* data) {
    if (ended_) return;
    ended_ = true;
    stopTouches();
    FeatureScene::returnToWebHub(data->getResultUrl());
}

// Claiming the touch is what brings its end to onTouchEnded, where skip and next are told apart.
bool SpeakLayer::onTouchBegan(engine::Touch*) { return true; }

void SpeakLayer::onTouchMoved(engine::Touch*) {}

void SpeakLayer::onTouchEnded(engine::Touch* touch) {
    // The skip mark is a direct child, so its bounding box is in this layer's space and the touch
    // has to be converted to it.
    const engine::Vec2 at = convertTouchToNodeSpace(touch);
    if (skip_ && skip_->boundingBox().containsPoint(at))
        onPressButtonToSkip(skip_);
    else
        nextTalk();
}
