/*
 * Stands in for the battle's visible layers, keeping just the parts that change battle data or
 * move the battle on. The root layer owns the party status layer and an effect host, lends that
 * host to the stage for playing effects, and passes each frame's time to onFrame. The stage,
 * active-time bar and stage info pieces act on the battle data or the battle phase, and do nothing
 * when no battle system exists.
 */
#include "HeadlessBattleLayer.h"

#include "app/data/DataConverter.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleCombo.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleEffectBaseLayer.h"
#include "battle_view/BattleLayerEffect.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"

namespace {

// Uses existingSystem and may return null, so each caller checks the result before use.
BattleDataManager* store() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager() : nullptr;
}

}  // namespace

// ===== Stage

void HeadlessStage::playEffects(engine::RefArray* effects) {
    auto* host = dynamic_cast<BattleEffectBaseLayer*>(effectHost_.get());
    if (!host) return;
    for (engine::RefObject* o : engine::each(effects)) host->play(dynamic_cast<BattleLayerEffect*>(o));
}

// An entry whose number is missing, not positive or unknown to the store gives no target and
// resets the hits, just as a target that is not an enemy does.
void HeadlessStage::playComboCountsEffect(engine::RefArray* combos) {
    BattleDataManager* data = store();
    BattleCombo* combo = data ? data->getComboData() : nullptr;
    if (!combo) return;
    for (engine::RefObject* o : engine::each(combos)) {
        auto* entry = dynamic_cast<engine::RefDict*>(o);
        if (!entry) continue;
        int number = DataConverter::toInt(entry->get("damage_target_no"));
        BattleCharacter* target = number > 0 ? data->getCharacterByNumber(static_cast<unsigned>(number)) : nullptr;
        if (target && target->getCharacterType() == BattleCharacter::CHARACTER_TYPE_ENEMY) {
            combo->countupAttackWithTargetNumber(number);
        } else {
            combo->resetHit();
        }
    }
}

// ===== Active-time bar

void HeadlessATBar::setupForAfterPlay() {
    BattleDataManager* data = store();
    if (!data) return;
    // The bar has six party icons and five enemy icons, bound in list order.
    auto apply = [](engine::RefArray* characters, size_t icons) {
        size_t bound = 0;
        for (engine::RefObject* o : engine::each(characters)) {
            // The count includes characters without a wait back, since each one takes an icon:
            // with six icons, the seventh unit ends the loop even if the first six had nothing to
            // apply.
            if (bound++ >= icons) break;
            auto* c = static_cast<BattleCharacter*>(o);
            if (c->getWaitBack() > 0.0f) c->applyWaitBack();
        }
    };
    apply(data->getUnits(), 6);
    apply(data->getEnemiesOfStage(), 5);
}

// ===== Stage info

void HeadlessStageInfo::sendMessageByMoveStageEndWithInterval(float seconds) {
    // The battle system is looked up when the timer fires, not captured now, because it may be
    // gone once the seconds have passed.
    timerHost_->scheduleOnce(
        "stage-info-end",
        [](float) {
            if (BattleSystem* system = BattleSystem::existingSystem()) {
                system->changePhase(BattleSystem::PHASE_STAGE_INFO_FINISH);
            }
        },
        seconds);
}

// ===== Root

HeadlessBattleLayer* HeadlessBattleLayer::create() { return engine::createWith<HeadlessBattleLayer>(); }

// The effect host is handed to the stage only after it has become a child of this layer, and its
// order of 2000 puts it above the party status at 1000. scheduleUpdate is what makes update, and
// so onFrame, run each frame.
bool HeadlessBattleLayer::init() {
    if (!engine::Layer::init()) return false;
    partyStatus_ = BattlePartyStatusLayer::create();
    if (!partyStatus_) return false;
    partyStatus_->setContentSize(engine::Size(640.0f, 500.0f));
    partyStatus_->setPosition(0, 0);
    addChild(partyStatus_.get(), 1000);
    BattleEffectBaseLayer* host = BattleEffectBaseLayer::create(engine::Rect(0.0f, 0.0f, 640.0f, 400.0f));
    if (!host) return false;
    addChild(host, 2000);
    stage_.setEffectHost(host);
    scheduleUpdate();
    return true;
}

void HeadlessBattleLayer::update(float dt) {
    if (onFrame) onFrame(dt);
}
