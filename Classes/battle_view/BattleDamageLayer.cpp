/*
 * Keeps a running total and shows it through effects set up from the caller's dictionary. Each
 * displayDamage call moves the layer, adds the new figure and runs one effect for a recovery or
 * two for other types. The total lasts until resetParameters; fading out does not clear it.
 */
#include "battle_view/BattleDamageLayer.h"

#include "app/data/DataConverter.h"
#include "battle/BattleActionResultData.h"
#include "battle_view/BattleEffectCreator.h"
#include "battle_view/BattleEffectIDs.h"
#include "battle_view/BattleEffectValues.h"
#include "battle_view/DamageValueTotalEffect.h"
#include "engine/action/Fade.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"

bool BattleDamageLayer::init() {
    if (!engine::RgbaNode::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setIgnoresAnchorPointForPosition(false);
    setContentSize(engine::Size(120, 40));
    return true;
}

void BattleDamageLayer::displayDamage(const engine::Vec2& point, engine::RefDict* dictionary) {
    if (!dictionary) return;
    BattleEffectValues::noteWrittenInto(dictionary, "damage counter");
    lastDamage_ = DataConverter::toInt(dictionary->get("damage_value"));
    // Figures of 30 and then 20 leave a last damage of 20 and a total of 50. A recovery is added
    // to the same total.
    totalDamage_ += lastDamage_;
    setPosition(point);
    engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    bool recovery = DataConverter::toInt(dictionary->get("type")) == BattleActionResultData::TYPE_RECOVERY;
    if (!recovery) {
        auto* add = static_cast<DamageValueTotalEffect*>(BattleEffectCreator::createEffectByID(EFFECT_ID_DAMAGE_ADD));
        add->setup(dictionary, centre);
        add->execute(this);
    }
    // Written into the caller's dictionary, as the figures read it.
    BattleEffectValues::setNumber(dictionary, "damage_value_total", totalDamage_);
    auto* total = static_cast<DamageValueTotalEffect*>(
        BattleEffectCreator::createEffectByID(recovery ? EFFECT_ID_RECOVERY_VALUE : EFFECT_ID_DAMAGE_TOTAL));
    total->setup(dictionary, centre);
    total->execute(this);
}

void BattleDamageLayer::fadeOutDamage() {
    runAction(engine::Sequence::create({engine::Fade::createOut(1.0f), engine::RemoveSelf::create()}));
}

void BattleDamageLayer::resetParameters() {
    lastDamage_ = 0;
    totalDamage_ = 0;
}

// The caller must keep the target alive or clear it here: a null target or selector makes
// finishNotification do nothing.
void BattleDamageLayer::setCallBackFunction(engine::RefObject* target, Callback selector) {
    target_ = target;
    selector_ = selector;
}

void BattleDamageLayer::finishNotification() {
    if (target_ && selector_) (target_->*selector_)(this);
}
