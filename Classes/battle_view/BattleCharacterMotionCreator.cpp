/*
 * Turns motion ids and motion names into motion objects, and picks the idle motion that suits a
 * character's state. An id goes through a switch that yields a maker function, which is then
 * called. A name is first looked up in the table to get its id and then takes the same path. The
 * three idle choosers return only an id, so the caller still has to create the motion from it. The
 * table and the switch are kept by hand, side by side: a new kind needs a row in one and a case in
 * the other.
 */
#include "battle_view/BattleCharacterMotionCreator.h"

#include "battle/BattleCharacter.h"
#include "battle/BattleEnums.h"
#include "battle/CharacterCommand.h"
#include "battle_view/AttackDashMotion.h"
#include "battle_view/AttackDownMotion.h"
#include "battle_view/AttackNormalMotion.h"
#include "battle_view/BackPositionByDashMotion.h"
#include "battle_view/BackPositionByFastMoveMotion.h"
#include "battle_view/BackPositionByStepMotion.h"
#include "battle_view/BackPositionFromOutOfStageMotion.h"
#include "battle_view/ChargeThroughMotion.h"
#include "battle_view/DamageNormalMotion.h"
#include "battle_view/DashMotion.h"
#include "battle_view/DashToTargetMotion.h"
#include "battle_view/DeadMotion.h"
#include "battle_view/EntryStageMotion.h"
#include "battle_view/IdlingMotion.h"
#include "battle_view/JumpDownAndFadeInMotion.h"
#include "battle_view/JumpMotion.h"
#include "battle_view/JumpToTargetAndWaitMotion.h"
#include "battle_view/JumpToTargetMotion.h"
#include "battle_view/JumpUpAndFadeOutMotion.h"
#include "battle_view/MotionID.h"
#include "battle_view/PlayMotion.h"
#include "battle_view/PowerUpMotion.h"
#include "battle_view/ResurrectionMotion.h"
#include "battle_view/WalkMotion.h"
#include "battle_view/WinMotion.h"

// The table is built on the first call and shared by every later one. Rows must stay in id order
// without gaps, because getMotionName finds a row by position: id 5 reads index 4, "walk".
const std::vector<std::pair<int, std::string>>& BattleCharacterMotionCreator::motionNames() {
    static const std::vector<std::pair<int, std::string>> names = {
        {1, "play"},
        {2, "idling"},
        {3, "idling-attack"},
        {4, "idling-magic"},
        {5, "walk"},
        {6, "dash"},
        {7, "jump"},
        {8, "dead"},
        {9, "resurrection"},
        {10, "power-up"},
        {11, "power-down"},
        {12, "win"},
        {13, "win"},
        {14, "at-idling"},
        {15, "at-walk"},
        {16, "at-dash"},
        {17, "at-jump"},
        {18, "at-dead"},
        {19, "attack1"},
        {20, "attack2"},
        {21, "attack3"},
        {22, "attack4"},
        {23, "attack0"},
        {24, "attack-fly1"},
        {25, "attack-down"},
        {26, "attack-down-rolling"},
        {27, "magic"},
        {28, "attack-combo"},
        {29, "attack-upper"},
        {30, "attack-dash"},
        {31, "dash-to-target"},
        {32, "jump-to-target"},
        {33, "jump-to-target-and-wait"},
        {34, "charge-through"},
        {35, "charge-through-to-out-of-stage"},
        {36, "jump-first"},
        {37, "jump-fly"},
        {38, "jump-last"},
        {39, "jump-up-fadeout"},
        {40, "jump-down-fadein"},
        {41, "jump-down-fade-to-target"},
        {42, "jump-to-stage-center"},
        {43, "jump-to-stage-center-with-characters-y"},
        {44, "jump-to-stage-center-with-target-y"},
        {45, "back-dash"},
        {46, "back-step"},
        {47, "back-pos-jump-down-fade"},
        {48, "back-pos-fast-move"},
        {49, "back-pos-from-out-of-stage"},
        {50, "entry"},
        {51, "enter-battle"},
        {52, "damage"},
        {53, "status-poison"},
        {54, "status-palsy"},
        {55, "status-sleep"},
        {56, "status-stone"},
        {57, "regene"},
        {58, "status-alert"},
    };
    return names;
}

// The range test comes before the index is worked out, so 0, negative ids and ids above 58 give an
// empty string instead of reading outside the table. Its upper bound has to grow with the table.
std::string BattleCharacterMotionCreator::getMotionName(int id) {
    if (id < 1 || id > 58) return std::string();
    return motionNames()[static_cast<size_t>(id - 1)].second;
}

// Searches from the top and stops at the first match, so the order of rows decides between equal
// names. "win" stands at 12 and 13 and gives 12; the kind behind 13 can be made by id only.
int BattleCharacterMotionCreator::motionIDByName(const std::string& name) {
    for (const auto& entry : motionNames()) {
        if (entry.second == name) return entry.first;
    }
    // 0 is no valid id, so createByName ends with null for an unknown name, and
    // getMotionIDOfIdling uses it to fall back.
    return 0;
}

namespace {

// Gives the create function of each kind one common signature, returning the base pointer, so that
// makerOf can hand any of them back as a Maker.
template <class Kind>
BattleCharacterMotion* make() {
    return Kind::create();
}

using Maker = BattleCharacterMotion* (*)();

// Only picks the function; nothing is created until createByID calls it. Ids 24, 36, 37 and 38
// have a name in the table but no case here, so they reach the default like an id out of range.
Maker makerOf(int id) {
    switch (id) {
        case 1: return make<PlayMotion>;
        case 2: return make<IdlingMotion>;
        case 3: return make<IdlingAttackMotion>;
        case 4: return make<IdlingMagicMotion>;
        case 5: return make<WalkMotion>;
        case 6: return make<DashMotion>;
        case 7: return make<JumpMotion>;
        case 8: return make<DeadMotion>;
        case 9: return make<ResurrectionMotion>;
        case 10: return make<PowerUpMotion>;
        case 11: return make<PowerDownMotion>;
        case 12: return make<WinMotion>;
        case 13: return make<ClearWinMotion>;
        case 14: return make<IdlingATMotion>;
        case 15: return make<WalkATMotion>;
        case 16: return make<DashATMotion>;
        case 17: return make<JumpATMotion>;
        case 18: return make<DeadATMotion>;
        case 19: return make<AttackNormalMotion>;
        case 20: return make<AttackNormal2Motion>;
        case 21: return make<AttackNormal3Motion>;
        case 22: return make<AttackFastMotion>;
        case 23: return make<AttackStepMotion>;
        case 25: return make<AttackDownMotion>;
        case 26: return make<AttackDownRollingMotion>;
        case 27: return make<MagicNormalMotion>;
        case 28: return make<AttackComboMotion>;
        case 29: return make<AttackUpperMotion>;
        case 30: return make<AttackDashMotion>;
        case 31: return make<DashToTargetMotion>;
        case 32: return make<JumpToTargetMotion>;
        case 33: return make<JumpToTargetAndWaitMotion>;
        case 34: return make<ChargeThroughMotion>;
        case 35: return make<ChargeThroughToOutOfStageMotion>;
        case 39: return make<JumpUpAndFadeOutMotion>;
        case 40: return make<JumpDownAndFadeInMotion>;
        case 41: return make<JumpDownFadeToTarget>;
        case 42: return make<JumpToStageCenter>;
        case 43: return make<JumpToStageCenterWithCharactersY>;
        case 44: return make<JumpToStageCenterWithTargetY>;
        case 45: return make<BackPositionByDashMotion>;
        case 46: return make<BackPositionByStepMotion>;
        case 47: return make<BackPositionByJumpDownFadeMotion>;
        case 48: return make<BackPositionByFastMoveMotion>;
        case 49: return make<BackPositionFromOutOfStageMotion>;
        case 50: return make<EntryStageMotion>;
        case 51: return make<EnterBattleMotion>;
        case 52: return make<DamageNormalMotion>;
        case 53: return make<StatusPoisonMotion>;
        case 54: return make<StatusParalysisMotion>;
        case 55: return make<StatusSleepMotion>;
        case 56: return make<StatusPetrifyMotion>;
        case 57: return make<StatusRegeneMotion>;
        case 58: return make<StatusAlertMotion>;
        default: return nullptr;
    }
}

}  // namespace

// Null has to be expected even for an id that getMotionName knows: 37 is "jump-fly" there, yet it
// has no maker.
BattleCharacterMotion* BattleCharacterMotionCreator::createByID(int id) {
    Maker maker = makerOf(id);
    return maker ? maker() : nullptr;
}

// An unknown name becomes id 0, which has no maker, so the result is null without a test of its
// own here.
BattleCharacterMotion* BattleCharacterMotionCreator::createByName(const std::string& name) {
    return createByID(motionIDByName(name));
}

// The order of the tests is the priority when several effects are active: a character both asleep
// and poisoned gets the sleep motion. The first line leaves early when there is no character or no
// effect at all, and an effect that none of the tests covers ends in the plain idle motion.
int BattleCharacterMotionCreator::getMotionIDOfAddedAbnormal(BattleCharacter* character) {
    if (!character || !character->isAddedAbnormalEffect()) return MOTION_ID_IDLING;
    if (character->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_PETRIFY)) return MOTION_ID_STATUS_STONE;
    if (character->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_SLEEP)) return MOTION_ID_STATUS_SLEEP;
    if (character->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_PARALYSIS)) return MOTION_ID_STATUS_PALSY;
    if (character->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_POISON)) return MOTION_ID_STATUS_POISON;
    if (character->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_REGENERATION)) return MOTION_ID_REGENE;
    return MOTION_ID_IDLING;
}

// The limit is a fifth of the maximum and belongs to the alert range: with 250 maximum HP it is
// 50, so 50 HP gives the alert motion and 51 the idle one. The comparison is made in floats, so
// the limit is not cut to a whole number.
int BattleCharacterMotionCreator::getMotionIDOfStatus(BattleCharacter* character) {
    if (!character) return MOTION_ID_IDLING;
    const float limit = static_cast<float>(character->getHPMax()) * 0.2f;
    return static_cast<float>(character->getHP()) <= limit ? MOTION_ID_STATUS_ALERT : MOTION_ID_IDLING;
}

// Without a character or a selected command the plain idle motion is used.
int BattleCharacterMotionCreator::getMotionIDOfIdling(BattleCharacter* character) {
    CharacterCommand* command = character ? character->getSelectedCommand() : nullptr;
    if (!command) return MOTION_ID_IDLING;
    // Reached only with a command, and a command is read only from a non-null character, so the
    // pointer needs no second test.
    if (!character->isUnit()) return MOTION_ID_IDLING_ATTACK;
    // The command names its idle motion as text. A name the table lacks comes back as 0 and is
    // replaced by the plain idle motion, so 0 never leaves this function.
    const int id = motionIDByName(command->getIdling());
    return id == 0 ? MOTION_ID_IDLING : id;
}
