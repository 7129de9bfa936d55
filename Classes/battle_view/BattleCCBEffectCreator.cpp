/*
 * Makes scene-file effects by id and can run one inside another effect. createByID returns them
 * initialised but not set up; executeCharacterChild goes on through set-up and execution.
 */
#include "battle_view/BattleCCBEffectCreator.h"

#include "battle_view/BattleCCBEffect.h"
#include "battle_view/BattleEffectIDs.h"

BattleLayerEffect* BattleCCBEffectCreator::createByID(int id) {
    BattleCCBEffect* effect = nullptr;
    switch (id) {
        case EFFECT_ID_CCB_NEKOMUTO: effect = BattleCCBTest::create(); break;
        case EFFECT_ID_CCB_SORD_ZAN:
        case EFFECT_ID_CCB_ON_CHARACTER: effect = BattleCCBEffectCharacter::create(); break;
        case EFFECT_ID_CCB_ON_STAGE: effect = BattleCCBEffectStage::create(); break;
        case EFFECT_ID_CCB_CUTIN: effect = BattleCCBEffectCutin::create(); break;
        case EFFECT_ID_FX_DAMAGE: effect = BattleCCBFxDamage::create(); break;
        case EFFECT_ID_FX_ATTRIBUTE_DAMAGE: effect = BattleCCBFxAttributeDamage::create(); break;
        default: return nullptr;
    }
    // The result of the initialisation is not looked at.
    effect->init();
    return effect;
}

BattleLayerEffect* BattleCCBEffectCreator::executeCharacterChild(BattleLayerEffect* parent, bool takePlace) {
    BattleLayerEffect* child = createByID(EFFECT_ID_CCB_ON_CHARACTER);
    // Without a parent the child is returned without set-up or execution.
    if (!child || !parent) return child;
    child->setup(parent->getSetupData());
    if (takePlace) parent->setPosition(child->getPosition());
    // Set after the set-up, so the parent's data cannot bring back a delay or a wait.
    child->setDelay(0);
    child->setWaitFinish(false);
    child->execute(parent);
    // The set-up gave the child its character's place; kept inside a parent moved to (200, 350),
    // it would be drawn at (400, 700).
    child->setPosition(engine::Vec2());
    return child;
}
