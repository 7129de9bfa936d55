/*
 * Drives one figure on the active-time bar from the state of the character it is bound to. It
 * keeps the character's number, not a pointer, and looks the character up again on each use. Per
 * frame, update() raises the position flag, updateMotion() picks the figure's motion and may lower
 * the flag for a freezing ailment, and the icon then moves if the flag is still up.
 * setupWithCharacter() has to come first, since it sets the number, the row and the enabled state
 * the rest relies on.
 */
#include "battle_view/BattleATIcon.h"

#include "battle/ATManager.h"
#include "battle/BattleBossConfig.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleCharacterMotionCreator.h"
#include "battle_view/MotionID.h"
#include "engine/action/Move.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"

namespace {

// May be null when no battle exists, so the callers check before going on.
BattleSystem* battleSystem() { return BattleSystem::existingSystem(); }

}  // namespace

bool BattleATIcon::init() {
    if (!engine::Layer::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0));
    setIgnoresAnchorPointForPosition(false);
    setContentSize(engine::Size(40, 40));
    bgLayer_ = engine::Layer::create();
    if (!bgLayer_) return false;
    addChild(bgLayer_.get());
    return true;
}

BattleCharacter* BattleATIcon::character() const {
    BattleSystem* system = battleSystem();
    BattleDataManager* data = system ? system->getDataManager() : nullptr;
    return data ? data->getCharacterByNumber(targetNumber_) : nullptr;
}

void BattleATIcon::setupWithCharacter(BattleCharacter* character) {
    if (!character) return;
    setEnable(character->getPositionStatus() == BattleCharacter::POSITION_STATUS_FIELD);
    targetNumber_ = character->getCharacterNumber();
    // Parked out of view until a wait places it. The y chosen here (0 for the party, 30 otherwise)
    // stays while the icon slides and also feeds its z-order.
    setPosition(kOutOfViewX, character->isUnit() ? 0.0f : 30.0f);
    const engine::Size& size = getContentSize();
    bgLayer_->setContentSize(engine::Size(size.width, size.height * 0.1f));
    bgLayer_->setPosition(0, 0);
    bgLayer_->setTag(kBGLayerTag);
    if (enable_) changeMotion(MOTION_ID_AT_IDLING);
}

void BattleATIcon::update(float) {
    // Raised afresh each frame, so the icon moves again as soon as no freezing ailment lowers it
    // in updateMotion().
    updatePosition_ = true;
    if (!enable_) {
        updatePosition_ = false;
        return;
    }
    BattleCharacter* c = character();
    if (!c) return;
    if (!c->isAlive()) {
        if (isVisible()) {
            setVisible(false);
            return;
        }
    } else if (!isVisible()) {
        setVisible(true);
    }
    updateMotion(c);
    if (updatePosition_) updatePosition(c->getWait());
}

void BattleATIcon::updatePosition(float wait) {
    // The old x joins the z-order below as a small tie-breaker. From 300 to 310, a party icon gets
    // 300 + 31000 + 10000 = 41300 and an enemy icon 300 + 31000 + 7000 = 38300.
    const float previousX = getPositionX();
    const float x = ATManager::convertToPositionOnATBar(wait);
    const float y = getPositionY();
    setPosition(x, y);
    // Further right over those behind; party icons (y 0) over enemy icons.
    setLocalZOrder(static_cast<int>(previousX + x * 100.0f + (100.0f - y) * 100.0f));
}

void BattleATIcon::setPositionAtStoppingWait() {
    BattleCharacter* c = character();
    if (!c) return;
    const float stopping = c->getStoppingWait();
    // Cleared as soon as it is read, so a recorded wait places the icon once.
    c->setStoppingWait(0);
    if (stopping > 0) updatePosition(stopping);
}

void BattleATIcon::setPositionOnBar(const engine::Vec2& point, bool force) {
    if (!force && !updatePosition_) return;
    setPosition(point);
}

void BattleATIcon::changeMotion(int motionId) {
    // Dropped before the checks: if the new motion cannot be made, motion_ stays null and
    // updateMotion() tries the walk on a later frame.
    motion_ = nullptr;
    if (!bgLayer_) return;
    BattleSystem* system = battleSystem();
    BattleLayerManager* manager = system ? system->getLayerManager() : nullptr;
    BattleStageViews* stage = manager ? manager->getStageLayer() : nullptr;
    BattleCharacterLayer* layer = stage ? stage->getCharacterLayerByNo(targetNumber_) : nullptr;
    BattleCharacter* c = layer ? layer->getCharacter() : nullptr;
    BattleCharacterMotion* motion = BattleCharacterMotionCreator::createByID(motionId);
    if (!motion || !layer || !c) return;
    engine::RefDict* setup = engine::RefDict::create();
    if (c->isSpecialBoss() && c->getBossConfig() && !c->getBossConfig()->getATIconAtlasFile().empty()) {
        setup->set("MotionTexturePath", engine::StringValue::create(c->getBossConfig()->getATIconAtlasFile()));
    }
    motion->setup(layer, nullptr, setup);
    // The director never waits for icon figures.
    motion->setWaitFinish(false);
    motion->setSkeletonPosition(engine::Vec2(bgLayer_->getContentSize().width * 0.5f, 5));
    const float rate = c->getSizeRateOfATIcon();
    // The negative x scale mirrors the figure; the character's rate sets its size.
    motion->setSkeletonScale(engine::Vec2(-rate, rate));
    motion->executeAndPlay(bgLayer_.get());
    motion_ = motion;
}

void BattleATIcon::updateMotion(BattleCharacter* c) {
    // The walk starts first; the character's real status is looked at on the next call.
    if (!motion_) {
        changeMotion(MOTION_ID_AT_WALK);
        return;
    }
    // 0 means keep the motion that is playing.
    int wanted = 0;
    switch (c->getATStatus()) {
    case BattleCharacter::AT_STATUS_CHARGING:
        // A wait of 199 dashes, 200 still walks.
        wanted = c->getWait() < 200.0f ? MOTION_ID_AT_DASH : MOTION_ID_AT_WALK;
        break;
    case BattleCharacter::AT_STATUS_READY:
    case BattleCharacter::AT_STATUS_QUEUED:
    case BattleCharacter::AT_STATUS_ACTING:
        wanted = MOTION_ID_AT_IDLING;
        break;
    default:
        break;
    }
    if (c->isAddedAbnormalEffect()) {
        const int status = BattleCharacterMotionCreator::getMotionIDOfAddedAbnormal(c);
        if (status == MOTION_ID_STATUS_PALSY || status == MOTION_ID_STATUS_SLEEP || status == MOTION_ID_STATUS_STONE) {
            // The bar freezes where the ailment caught the character.
            updatePosition_ = false;
            c->setStoppingWait(c->getWait());
            wanted = status;
        }
    }
    // Compared by the running motion's action name, so a motion already playing is not restarted
    // every frame.
    if (wanted != 0 && wanted != BattleCharacterMotionCreator::motionIDByName(motion_->getActionName())) {
        changeMotion(wanted);
    }
}

void BattleATIcon::playWaitBack(float wait) {
    changeMotion(MOTION_ID_DAMAGE);
    updatePosition(wait);
}

void BattleATIcon::enterBattle() {
    if (enable_) setVisible(true);
}

void BattleATIcon::dropoutBattle() {
    setVisible(false);
    // Disabling also stops update(), so the icon stays parked until setupWithCharacter() enables
    // it again.
    setEnable(false);
    setPosition(kOutOfViewX, 0);
}

void BattleATIcon::getOutForView() {
    if (!motion_) return;
    if (enable_) {
        changeMotion(MOTION_ID_AT_DASH);
        const float width = engine::Director::shared().visibleSize().width;
        runAction(engine::Move::createTo(2.0f, engine::Vec2(width + 100.0f, getPositionY())));
    } else {
        setVisible(false);
    }
}

void BattleATIcon::setEnable(bool enable) {
    enable_ = enable;
    setVisible(enable);
}
