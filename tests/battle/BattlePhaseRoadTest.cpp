/*
 * Plays whole battles frame by frame and checks which phase numbers the battle system passes and
 * in what order. Each test starts a battle from JSON or a fixture, may hang a hook on the stepping
 * director that decides what an action does to the characters, and steps until a target phase is
 * reached. The phases seen gather in `phases`, where a run of neighbours is then looked up.
 * Because that list keeps growing from the start of the battle, tests that care about a later
 * stretch clear it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BattleSystemTestSupport.h"
#include "app/data/GameSettings.h"
#include "app/server/PostData.h"
#include "battle/ATManager.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleUnit.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"

namespace {

using S = BattleSystem;
using Phases = std::vector<int>;

// Units are named from u1 and a comma goes before each one but the first, so party(2) gives an
// array of u1 and u2.
std::string party(int units, int hp = 500) {
    std::string mys = "[";
    for (int i = 1; i <= units; ++i) mys += (i > 1 ? "," : "") + character("u" + std::to_string(i), hp);
    return mys + "]";
}

// `fields` is raw JSON placed before the enemies. It must come without a trailing comma, since one
// is added here unless it is empty. An `hp` of 0 makes a wave that is beaten from the outset.
std::string waveOf(const std::string& fields, int enemies, int hp = 400) {
    std::string vss;
    for (int i = 0; i < enemies; ++i) vss += (i ? "," : "") + character("e" + std::to_string(i), hp);
    return "{" + fields + (fields.empty() ? "" : ",") + "\"vss\":[" + vss + "]}";
}

// Is `part` found in `whole` in order, one phase after the other?
bool containsRun(const Phases& whole, const Phases& part) {
    // The run must be unbroken: {40, 43} is not found in 40 41 42 43. That lets a test prove that
    // a phase was skipped.
    return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

std::string show(const Phases& phases) {
    std::string text;
    for (int p : phases) text += std::to_string(p) + " ";
    return text;
}

class BattlePhaseRoadTest : public BattleSystemTest {
protected:
    // The cast is unchecked, so it relies on the test base having put a SteppingDirector into the
    // system.
    SteppingDirector* director() const { return static_cast<SteppingDirector*>(system()->getActionDirector()); }
};

TEST_F(BattlePhaseRoadTest, TheFirstWaveEntersInTheDocumentedOrder) {
    startBattle(fixture("battle_normal.json"));
    // The whole list is compared here, not just a run, so one extra or missing phase fails. The
    // road goes from 10 straight to 12.
    EXPECT_EQ(phases, (Phases{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20})) << show(phases);
    EXPECT_TRUE(system()->getInBattleFlag());
    EXPECT_TRUE(system()->getEndMonitor()->getUpdateEnabled());
    EXPECT_EQ(views.calls, (std::vector<std::string>{"unitsEntered", "enemiesEntered"}));
}

TEST_F(BattlePhaseRoadTest, EachActionRunsThroughTheAfterActionPhasesBackToTheBattle) {
    startBattle(battleJSON({{"mys", party(2)}, {"battles", "[" + waveOf("", 2) + "]"}}));
    // Without the entry phases in the list, the run below can only come from the first action,
    // which leaves 20 and has to lead back to it.
    phases.clear();
    while (director()->executors.size() < 1) step();
    ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN));
    EXPECT_TRUE(containsRun(phases, {20, 21, 22, 23, 32, 33, 34, 37, 38, 39, 40, 20})) << show(phases);
}

TEST_F(BattlePhaseRoadTest, AWonLastWaveClearsAfterOneSecondAndWritesTheResult) {
    startBattle(battleJSON({{"mys", party(2)}, {"battles", "[" + waveOf("", 1) + "]"}}));
    // The hook runs for whichever character acts, so the very first action wins the wave.
    director()->onAction = [this](unsigned, bool) { data()->killEnemyOfAll(); };
    ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_END));
    // Starts at 1 because stepUntil has already spent the first frame in this phase. The count
    // then ends with the step that reports another phase.
    int framesInPhase = 1;
    while (step() == S::PHASE_BATTLE_END) ++framesInPhase;
    EXPECT_EQ(framesInPhase, 25) << "1 s of frame time at 0.04 s a frame";
    ASSERT_TRUE(stepUntil(S::PHASE_GOTO_WEB));
    // Unlike after an ordinary action, 34 is followed by 35 and 36 before 37. With nobody to
    // replace, 40 leads to 43 without the unit change phases 41 and 42.
    EXPECT_TRUE(containsRun(phases, {34, 35, 36, 37, 38, 39, 40, 43, 44, 53, 54, 67})) << show(phases);
    EXPECT_TRUE(data()->getStageData()->isBattleEnded());
    EXPECT_FALSE(system()->getInBattleFlag());
    EXPECT_TRUE(data()->isSaveDataOfMake());
    EXPECT_FALSE(data()->isSaveDataOfBattle()) << "the quick save is deleted";
    EXPECT_TRUE(engine::Files::shared().exists(PostData::getWritePath()));
}

TEST_F(BattlePhaseRoadTest, AWaveBeatenBeforeTheBattleStartsEndsWithoutRunning) {
    // The only enemy of the second wave has 0 HP. The first wave has to be won by the hook to get
    // there.
    startBattle(battleJSON({{"battle_count", "2"},
                            {"battles", "[" + waveOf("", 1) + "," + waveOf("", 1, 0) + "]"}}));
    director()->onAction = [this](unsigned, bool) { data()->killEnemyOfAll(); };
    ASSERT_TRUE(stepUntil(S::PHASE_SETUP_STAGE));
    // The first wave did pass PHASE_BATTLE_RUN, so its phases must go before the count of 0 below
    // can hold for the second wave.
    phases.clear();
    ASSERT_TRUE(stepUntil(S::PHASE_CLEAR));
    EXPECT_EQ(data()->getRunningBattleDataIndex(), 1);
    // 19 leads directly to 43, where a wave with living enemies would go on to 20.
    EXPECT_TRUE(containsRun(phases, {12, 13, 14, 15, 16, 17, 18, 19, 43, 44})) << show(phases);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), S::PHASE_BATTLE_RUN), 0) << show(phases);
}

TEST_F(BattlePhaseRoadTest, AWonWaveThatIsNotTheLastMovesOnAndQuickSaves) {
    // The waves differ in size, so the enemy count of 2 at the end shows that the second one has
    // been set up.
    startBattle(battleJSON({{"battle_count", "2"}, {"battles", "[" + waveOf("", 1) + "," + waveOf("", 2) + "]"}}));
    director()->onAction = [this](unsigned, bool) { data()->killEnemyOfAll(); };
    ASSERT_TRUE(stepUntil(S::PHASE_NEXT_STAGE));
    // Left in place, the hook would also wipe out the second wave at its first action.
    director()->onAction = nullptr;
    ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN));
    // On the first wave 5 is followed by 6 to 10. Here it jumps to 12.
    EXPECT_TRUE(containsRun(phases, {43, 44, 50, 51, 52, 5, 12})) << "the party is already on stage: " << show(phases);
    EXPECT_EQ(data()->getRunningBattleDataIndex(), 1);
    EXPECT_TRUE(data()->isSaveDataOfBattle());
    EXPECT_EQ(data()->getEnemiesOfStage()->count(), 2u);
}

TEST_F(BattlePhaseRoadTest, ADeadUnitIsReplacedFromTheBench) {
    // Five units fill the field, so the sixth starts on the bench and is the only one who can come
    // in.
    startBattle(battleJSON({{"mys", party(6)}, {"battles", "[" + waveOf("", 3) + "]"}}));
    ASSERT_EQ(data()->getUnitByNumber(6)->getPositionStatus(), BattleCharacter::POSITION_STATUS_BENCH);
    // Only enemy actions do harm, and the blow of 100000 far exceeds the 500 HP of unit 2, so it
    // falls at once. The check for being alive keeps later enemy actions from hitting it again.
    director()->onAction = [this](unsigned executor, bool) {
        if (BattleCharacter::isUnitNumber(executor)) return;
        BattleUnit* victim = data()->getUnitByNumber(2);
        if (victim->isAlive()) victim->receiveDamage(100000);
    };
    ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_CHANGE_UNIT_RUN));
    EXPECT_TRUE(containsRun(phases, {38, 39, 40, 41, 42})) << show(phases);
    EXPECT_FALSE(data()->getUnitByNumber(2)->isAlive());
    EXPECT_EQ(data()->getUnitByNumber(6)->getPositionStatus(), BattleCharacter::POSITION_STATUS_FIELD);
    EXPECT_TRUE(data()->isSaveDataOfBattle()) << "a unit change quick-saves";
    ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN));
    EXPECT_FALSE(data()->getNeedChangeUnitPhase() && system()->getPhase() != S::PHASE_BATTLE_RUN);
}

TEST_F(BattlePhaseRoadTest, APartyOfFiveHasNoBenchAndNoUnitChange) {
    startBattle(battleJSON({{"mys", party(5)}, {"battles", "[" + waveOf("", 2) + "]"}}));
    EXPECT_EQ(data()->getBenchWarmers(), nullptr);
    // A run of one phase asks whether it occurs at all. The fixture battle with its bench does
    // pass 8.
    EXPECT_FALSE(containsRun(phases, {8}));
    data()->getUnitByNumber(1)->receiveDamage(100000);
    // The change is called directly instead of through the phases. With no bench the field just
    // shrinks from five units to four.
    data()->changeBattleUnit();
    EXPECT_EQ(data()->getUnitsInBattle()->count(), 4u) << "nobody comes in for the fallen unit";
}

TEST_F(BattlePhaseRoadTest, ALostPartyContinuesOrEndsAsGameOver) {
    startBattle(battleJSON({{"mys", party(1)}, {"continue_limit", "1"}, {"battles", "[" + waveOf("", 2) + "]"}}));
    // Hits the whole party at every action. It stays installed after the resurrection, which is
    // what brings about the second defeat further down.
    auto wipeOut = [this](unsigned, bool) {
        for (engine::RefObject* o : *data()->getUnits()) static_cast<BattleCharacter*>(o)->receiveDamage(100000);
    };
    director()->onAction = wipeOut;
    grantContinue = true;
    ASSERT_TRUE(stepUntil(S::PHASE_RESURRECTION));
    EXPECT_TRUE(containsRun(phases, {40, 43, 55, 56, 61, 62})) << show(phases);
    EXPECT_TRUE(data()->getUnitByNumber(1)->isAlive());
    // The two wait ranges lie apart: the revived unit gets at most 200 and the enemies at least
    // 330, a gap of 130 or more.
    EXPECT_GE(data()->getUnitByNumber(1)->getWait(), 170.0f);
    EXPECT_LE(data()->getUnitByNumber(1)->getWait(), 200.0f);
    for (engine::RefObject* o : *data()->getEnemiesOfStage()) {
        float wait = static_cast<BattleCharacter*>(o)->getWait();
        EXPECT_GE(wait, 330.0f);
        EXPECT_LE(wait, 360.0f);
    }
    ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN));

    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 1);  // the server granted the one continue
    // The hook defeats the revived unit again. The continue count of 1 now equals the limit, so 43
    // leads to 57 and not to 55 as in the first defeat.
    phases.clear();
    ASSERT_TRUE(stepUntil(S::PHASE_GAME_OVER));
    EXPECT_TRUE(containsRun(phases, {40, 43, 57, 58})) << "no continue left: " << show(phases);
}

TEST_F(BattlePhaseRoadTest, SystemPlayerVersusPlayerHasNoContinue) {
    startBattle(battleJSON({{"battle_type", "2"}, {"mys", party(1)}, {"battles", "[" + waveOf("", 1) + "]"}}));
    // This battle type has its own entry: 69 to 72 stand between 5 and 17 in place of 6 to 16.
    EXPECT_TRUE(containsRun(phases, {5, 69, 70, 71, 72, 17})) << show(phases);
    director()->onAction = [this](unsigned, bool) { data()->getUnitByNumber(1)->receiveDamage(100000); };
    ASSERT_TRUE(stepUntil(S::PHASE_GAME_OVER_INIT));
    EXPECT_TRUE(containsRun(phases, {40, 43, 57})) << show(phases);
}

TEST_F(BattlePhaseRoadTest, AWonPlayerVersusPlayerWaveClearsWithoutTheDelay) {
    startBattle(battleJSON({{"battle_type", "1"}, {"battles", "[" + waveOf("", 1) + "]"}}));
    director()->onAction = [this](unsigned, bool) { data()->killEnemyOfAll(); };
    ASSERT_TRUE(stepUntil(S::PHASE_CLEAR_INIT));
    // The same 43, 44, 53 as for a won last wave outside player versus player.
    EXPECT_TRUE(containsRun(phases, {43, 44, 53})) << show(phases);
}

TEST_F(BattlePhaseRoadTest, AForcedEndWithoutABattleEndCommandGoesStraightToTheResult) {
    // The given result picks the ending after 49: 2 leads to the draw phases 59 and 60, while the
    // 9 of the next test leads to 57.
    startBattle(battleJSON({{"battles", "[" + waveOf("\"battle_end_time\":0.2,\"battle_end_result\":2", 1) + "]"}}));
    ASSERT_TRUE(stepUntil(S::PHASE_DRAW));
    EXPECT_TRUE(containsRun(phases, {20, 47, 48, 49, 59, 60})) << show(phases);
}

TEST_F(BattlePhaseRoadTest, TheBossPlaysItsBattleEndCommandBeforeAForcedEnd) {
    startBattle(battleJSON(
        {{"sbosses", "[{\"no\":1,\"sboss_no\":1,\"sboss_type\":1}]"},
         {"battles", "[" + waveOf("\"battle_end_wait\":4,\"battle_end_command\":\"1\",\"battle_end_result\":9", 2) +
                         "]"}}));
    ASSERT_TRUE(stepUntil(S::PHASE_GAME_OVER_INIT));
    // With a command set, 48 does not go on to 49. It detours through 24 into a forced action,
    // whose after-action phases up to 40 must finish before the end is carried out in 49.
    EXPECT_TRUE(containsRun(phases, {46, 48, 24, 21, 22, 25, 23, 32, 33, 34, 37, 38, 39, 40, 49, 57})) << show(phases);
    ASSERT_FALSE(director()->executors.empty());
    // Numbers 1 to 6 belong to the party, so 7 is the first enemy of the wave, here the boss. The
    // forced id 1 is the battle_end_command given above.
    EXPECT_EQ(director()->executors.back(), 7u);
    EXPECT_TRUE(director()->forcing.back());
    EXPECT_EQ(director()->forcedIds.back(), (std::vector<int>{1}));
    EXPECT_TRUE(data()->getForceActionConfigs().empty()) << "used up";
}

TEST_F(BattlePhaseRoadTest, ADeadEnemyWithAFormTransformsThroughAForcedAction) {
    std::string boss = "{\"name\":\"egg\",\"hp\":300,\"m_command_id1\":1,\"transformation_command_id\":1,"
                       "\"transformation\":{\"name\":\"dragon\",\"hp\":900,\"m_command_id1\":1}}";
    startBattle(battleJSON({{"battles", "[{\"vss\":[" + boss + "," + character("e", 400) + "]}]"}}));
    // The hook plays two parts. An ordinary action kills enemy 7, which makes the system force an
    // action for it. That forced action then plays a Transform direction naming its executor.
    director()->onAction = [this](unsigned executor, bool forced) {
        if (forced) {
            engine::RefDict* transform = engine::RefDict::create();
            transform->set("executor_number", engine::IntValue::create(executor));
            engine::RefDict* play = engine::RefDict::create();
            play->set("Transform", transform);
            system()->getLayerManager()->playDirectionsOnLayer(play);
            return;
        }
        BattleCharacter* egg = data()->getCharacterByNumber(7);
        if (egg->isAlive()) egg->receiveDamage(100000);
    };
    ASSERT_TRUE(stepUntil(S::PHASE_FORCE_ACTION_FINISH));
    // The forced action cuts in after 34, before the first action has gone through 37 to 40.
    EXPECT_TRUE(containsRun(phases, {23, 32, 33, 34, 24, 21, 22, 25})) << show(phases);
    // The new form keeps number 7 but has its own 900 HP, not the 300 of the egg.
    BattleCharacter* dragon = data()->getCharacterByNumber(7);
    EXPECT_EQ(dragon->getTransformationStatus(), BattleCharacter::TRANSFORMATION_STATUS_TRANSFORMED);
    EXPECT_TRUE(dragon->isAlive());
    EXPECT_EQ(dragon->getHP(), 900);
    EXPECT_NE(std::find(views.calls.begin(), views.calls.end(), "transformed 7"), views.calls.end());
    EXPECT_NE(std::find(views.calls.begin(), views.calls.end(), "hp 7 0"), views.calls.end());
    ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN));
    EXPECT_FALSE(system()->isBattleEnd()) << "the new form fights on";
}

}  // namespace
