/*
 * Makes the battle's effect objects from ids or names. Every route ends in createEffectByID(): a
 * name is first turned into an id by the table, and higher ids go on to the particle or CCB
 * creator. The helpers for balloons, drop items and their figures also fill a dictionary and call
 * setup(), while an effect asked for by id or name alone still has to be set up by its caller.
 */
#include "battle_view/BattleEffectCreator.h"

#include "battle/BattleCharacter.h"
#include "battle_view/BattleCCBEffectCreator.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleEffectIDs.h"
#include "battle_view/BattleEffectValues.h"
#include "battle_view/BattleParticleEffectCreator.h"
#include "battle_view/CharacterBottomCCBEffect.h"
#include "battle_view/CharacterCCBEffect.h"
#include "battle_view/CharacterCutinEffect.h"
#include "battle_view/CharacterSerifEffect.h"
#include "battle_view/CriticalEffect.h"
#include "battle_view/DamageValueTotalEffect.h"
#include "battle_view/FireEffect.h"
#include "battle_view/MoveToCharacterCCBEffect.h"

namespace {

// Leaves the new object to the autorelease pool, so whoever keeps it must retain it. As the result
// of init() does not matter, the answer is not null, and the helpers below use it without a test.
template <class T>
BattleLayerEffect* made() {
    T* effect = new T();
    effect->init();  // its result is not looked at
    return engine::autoreleased(effect);
}

// Built once: nothing observes a rebuild and the answers are copies.
const std::map<int, std::string>& table() {
    // The names must stay unique, since effectIDByName() answers the first match. Ids may have
    // gaps, such as 34, 35, 37 and 43; getEffectName() gives an empty text for those.
    static const std::map<int, std::string> names = {
        {0, "invalid_id"},
        {1, "ccaction_effects_index"},
        {2, "damage_add"},
        {3, "damage_total"},
        {4, "critical"},
        {5, "recovery_value"},
        {6, "recovery_value_drop_item"},
        {7, "mp_charge_value_drop_item"},
        {8, "serif_character"},
        {9, "cutin_character"},
        {10, "cutin_v2_character"},
        {11, "cutin_v3_character"},
        {12, "character_top_particles"},
        {13, "character_bottom_particles"},
        {14, "character_ccb"},
        {15, "character_bottom_ccb"},
        {16, "move_to_character_ccb"},
        {17, "move_to_target_ccb"},
        {18, "move_to_target_from_executor_ccb"},
        {19, "move_to_executor_ccb"},
        {20, "move_to_executor_from_target_ccb"},
        {21, "stage_ccb"},
        {22, "move_to_point_from_top_random"},
        {23, "time_control"},
        {24, "play_se"},
        {25, "command_strong_attack"},
        {26, "fire"},
        {27, "fila"},
        {28, "figa"},
        {29, "damage_magic_flame"},
        {30, "particle_effects_index"},
        {31, "attack_normal_slash"},
        {32, "explosion_dome"},
        {33, "flare_wide"},
        {36, "poison"},
        {38, "ccb_effects_index"},
        {39, "ccb_nekomuto"},
        {40, "ccb_sord_zan"},
        {41, "ccb_on_character"},
        {42, "ccb_on_stage"},
        {44, "fx_damage"},
        {45, "fx_attribute_damage"},
    };
    return names;
}

}  // namespace

BattleLayerEffect* BattleEffectCreator::createEffectByID(int id) {
    // The higher bound has to be tested first: with the two tests swapped, id 41 would pass "id >
    // 29" and go to the particle creator. As it stands, 38 and up go to the CCB creator, 30 to 37
    // to the particle creator and the rest to the switch.
    if (id > 37) return BattleCCBEffectCreator::createByID(id);
    if (id > 29) return BattleParticleEffectCreator::createByID(id);
    switch (id) {
        case EFFECT_ID_DAMAGE_ADD: return made<DamageValueAddEffect>();
        case EFFECT_ID_DAMAGE_TOTAL: return made<DamageValueTotalEffect>();
        case EFFECT_ID_CRITICAL: return made<CriticalEffect>();
        case EFFECT_ID_RECOVERY_VALUE: return made<RecoveryValueEffect>();
        case EFFECT_ID_RECOVERY_VALUE_DROP_ITEM: return made<RecoveryValueOfDropItemEffect>();
        case EFFECT_ID_MP_CHARGE_VALUE_DROP_ITEM: return made<MPChargeValueOfDropItemEffect>();
        case EFFECT_ID_SERIF_CHARACTER: return made<CharacterSerifEffect>();
        case EFFECT_ID_CUTIN_CHARACTER: return made<CharacterCutinEffect>();
        case EFFECT_ID_CUTIN_V2_CHARACTER: return made<CharacterCutinV2Effect>();
        case EFFECT_ID_CUTIN_V3_CHARACTER: return made<CharacterCutinV3Effect>();
        case EFFECT_ID_CHARACTER_TOP_PARTICLES: return made<CharacterTopParticlesEffect>();
        case EFFECT_ID_CHARACTER_BOTTOM_PARTICLES: return made<CharacterBottomParticlesEffect>();
        case EFFECT_ID_CHARACTER_CCB: return made<CharacterCCBEffect>();
        case EFFECT_ID_CHARACTER_BOTTOM_CCB: return made<CharacterBottomCCBEffect>();
        case EFFECT_ID_MOVE_TO_CHARACTER_CCB: return made<MoveToCharacterCCBEffect>();
        case EFFECT_ID_MOVE_TO_TARGET_CCB: return made<MoveToTargetCCBEffect>();
        case EFFECT_ID_MOVE_TO_TARGET_FROM_EXECUTOR_CCB: return made<MoveToTargetFromExecutorCCBEffect>();
        case EFFECT_ID_MOVE_TO_EXECUTOR_CCB: return made<MoveToExecutorCCBEffect>();
        case EFFECT_ID_MOVE_TO_EXECUTOR_FROM_TARGET_CCB: return made<MoveToExecutorFromTargetCCBEffect>();
        case EFFECT_ID_STAGE_CCB: return made<StageCCBEffect>();
        case EFFECT_ID_MOVE_TO_POINT_FROM_TOP_RANDOM: return made<MoveToPointFromTopAtRandomCCBEffect>();
        case EFFECT_ID_TIME_CONTROL: return made<TimeControlEffect>();
        case EFFECT_ID_PLAY_SE: return made<PlaySEEffect>();
        case EFFECT_ID_COMMAND_STRONG_ATTACK: return made<CommandStrongAttackEffect>();
        case EFFECT_ID_FIRE: return made<FireEffect>();
        case EFFECT_ID_FILA: return made<FilaEffect>();
        case EFFECT_ID_FIGA: return made<FigaEffect>();
        case EFFECT_ID_DAMAGE_MAGIC_FLAME: return made<DamageMagicFlameEffect>();
        // An id without a case, EFFECT_ID_INVALID among them, gives null even if the table has a
        // name for it.
        default: return nullptr;
    }
}

// A full copy, so a caller may change its map without touching the table.
std::map<int, std::string> BattleEffectCreator::effectNames() { return table(); }

std::string BattleEffectCreator::getEffectName(int id) {
    // find() adds no entry for an unknown id, as operator[] on a map would.
    auto it = table().find(id);
    return it == table().end() ? std::string() : it->second;
}

// The map is ordered by id, so a name needs a walk through the entries.
int BattleEffectCreator::effectIDByName(const std::string& name) {
    for (const auto& entry : table())
        if (entry.second == name) return entry.first;
    return EFFECT_ID_INVALID;
}

BattleLayerEffect* BattleEffectCreator::createEffectByName(const std::string& name) {
    // An unknown name becomes EFFECT_ID_INVALID, which has no case in the switch, so the caller
    // gets null and has to test for it.
    return createEffectByID(effectIDByName(name));
}

// Fills the same keys that BattleDirections::setEffectData() puts in the copy of a
// "serif_character" block, so a balloon can be shown without a direction file.
BattleLayerEffect* BattleEffectCreator::createCharacterSerifEffect(BattleCharacter* character, float delay,
                                                                   float duration, const std::string& text) {
    BattleLayerEffect* effect = createEffectByID(EFFECT_ID_SERIF_CHARACTER);
    engine::RefDict* d = engine::RefDict::create();
    // Without a character the executor number is 0.
    BattleEffectValues::setNumber(d, "executor_number", character ? character->getCharacterNumber() : 0);
    BattleEffectValues::setNumber(d, "Delay", delay);
    BattleEffectValues::setNumber(d, "Duration", duration);
    BattleEffectValues::setText(d, "serif_character", text);
    effect->setup(d);
    // Set after setup(), so it holds whatever setup() may have stored; the balloon is not waited
    // for.
    effect->setWaitFinish(false);
    return effect;
}

BattleLayerEffect* BattleEffectCreator::createRecoveryEffectOfDropItem(BattleCharacterLayer* layer, int type,
                                                                       float delay, float duration) {
    // The types are those of BattleDropItemLayer: 1 is a heart, 2 a crystal. Others give null
    // before an effect is made, as their pickup effects come from
    // createCollectedEffectOfDropItem().
    const char* file = type == 1 ? "ccbi/drop_fx/Fx_heal_heart.ccbi" : type == 2 ? "ccbi/drop_fx/Fx_heal_crystal.ccbi" : nullptr;
    if (!file) return nullptr;
    BattleLayerEffect* effect = createEffectByID(EFFECT_ID_CCB_ON_CHARACTER);
    engine::RefDict* d = engine::RefDict::create();
    BattleEffectValues::setText(d, "Filepath", file);
    BattleEffectValues::setNumber(d, "Delay", delay);
    BattleEffectValues::setNumber(d, "Duration", duration);
    // Ties the effect to the character who is healed; without a layer the number is 0.
    BattleEffectValues::setNumber(d, "target_number", layer ? layer->getTargetCharacterNumber() : 0);
    BattleEffectValues::setText(d, "AutoReverse", "false");
    effect->setup(d);
    return effect;
}

// The counterpart for coins (3), mana (4) and treasure boxes (5). No character number is passed,
// because these effects play on the stage and not on a unit. Null for any other type.
BattleLayerEffect* BattleEffectCreator::createCollectedEffectOfDropItem(int type, float delay, float duration) {
    const char* file = type == 3   ? "ccbi/drop_fx/Fx_coin_get.ccbi"
                       : type == 4 ? "ccbi/drop_fx/Fx_mana_get.ccbi"
                       : type == 5 ? "ccbi/drop_fx/Fx_box_get.ccbi"
                                   : nullptr;
    if (!file) return nullptr;
    BattleLayerEffect* effect = createEffectByID(EFFECT_ID_CCB_ON_STAGE);
    engine::RefDict* d = engine::RefDict::create();
    BattleEffectValues::setText(d, "Filepath", file);
    BattleEffectValues::setNumber(d, "Delay", delay);
    BattleEffectValues::setNumber(d, "Duration", duration);
    effect->setup(d);
    return effect;
}

namespace {
// Shared by the two figures of drop items, which differ only in their id. The cast is unchecked,
// so the id must belong to a class derived from DamageValueTotalEffect.
BattleLayerEffect* dropFigure(int id, int value, const engine::Vec2& point, float delay, float duration) {
    auto* effect = static_cast<DamageValueTotalEffect*>(BattleEffectCreator::createEffectByID(id));
    engine::RefDict* d = engine::RefDict::create();
    // The healed amount also goes under "damage_value_total", the key this family of effects
    // shares.
    BattleEffectValues::setNumber(d, "damage_value_total", value);
    BattleEffectValues::setNumber(d, "Delay", delay);
    BattleEffectValues::setNumber(d, "Duration", duration);
    // The point is handed over beside the dictionary, through the setup() overload that takes one;
    // this is why the effect is held as a DamageValueTotalEffect.
    effect->setup(d, point);
    return effect;
}
}  // namespace

BattleLayerEffect* BattleEffectCreator::createHPRecoveryValueOfDropItem(int value, const engine::Vec2& point,
                                                                        float delay, float duration) {
    return dropFigure(EFFECT_ID_RECOVERY_VALUE_DROP_ITEM, value, point, delay, duration);
}

BattleLayerEffect* BattleEffectCreator::createMPChargeValueOfDropItem(int value, const engine::Vec2& point, float delay,
                                                                      float duration) {
    return dropFigure(EFFECT_ID_MP_CHARGE_VALUE_DROP_ITEM, value, point, delay, duration);
}
