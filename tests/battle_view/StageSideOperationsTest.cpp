/*
 * Checks the stage operations that act on a whole side: idling, info display, clear poses, death
 * rounds, and the background scroll between waves. All tests share one battle that has living,
 * fallen and dummy slots on both sides, so an operation that reaches too far shows up as a changed
 * motion. Most tests call one operation and then read the motion of each slot concerned, with
 * frames() in between where the effect is delayed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StageLayerFixture.h"
#include "battle/BattleCharacter.h"
#include "battle_view/BattleBGLayer.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleEnemyLayer.h"
#include "battle_view/MotionID.h"
#include "battle_view/ScrolledTextureLayer.h"

namespace {

// Three units (the third falls) and two enemies (the second falls) over six and five slots:
// slots 3-5 and 8-10 hold dummies.
class StageSideOperationsTest : public StageLayerTest {
protected:
    void SetUp() override {
        StageLayerTest::SetUp();
        // Pictures for the three background layers, written before the stage is made.
        for (int n = 1; n <= 3; ++n) env.writeAsset("images/battle_bg/101-" + std::to_string(n) + ".png",
                                                    engine::Fixtures::pngHeader(640, 200));
        makeStage(3, 2);
        // Every layer holds a motion the operations must replace.
        stage->playMotionUnits(MOTION_ID_WIN, nullptr);
        stage->playMotionEnemies(MOTION_ID_WIN, nullptr);
        // HP is taken away after the win motions have started, so the death round has something to
        // replace. Unit 3 is slot 2 and enemy 8 is slot 7.
        setHP(3, 0);
        setHP(8, 0);
        stage->playDeadMotions();
    }
    // Gives -1 for a slot without a motion, which is what the dummies report.
    int motionOf(size_t i) {
        BattleCharacterMotion* motion = slot(i)->getMotion();
        return motion ? motion->getID() : -1;
    }
    std::vector<int> motions() {
        std::vector<int> ids;
        for (size_t i = 0; i < 11; ++i) ids.push_back(motionOf(i));
        return ids;
    }
};

// Short names keep the expected lists below readable as one row of eleven slots.
constexpr int W = MOTION_ID_WIN, D = MOTION_ID_DEAD, N = -1;

// One operation and the motion each slot should have afterwards.
struct SideCase {
    const char* name;
    std::function<void(BattleStageLayer*)> run;
    std::vector<int> motions;  // slot order: six units, five enemies
};

TEST_F(StageSideOperationsTest, SideWideIdlingReachesOnlyEnabledLivingLayersOfThatSide) {
    const std::vector<int> before = motions();
    // Confirms the starting point: win for the living, dead for the fallen, none for the dummies.
    ASSERT_EQ(before, (std::vector<int>{W, W, D, N, N, N, W, D, N, N, N}));
    // Each side's own idling motion.
    const int I = slot(0)->getMotionIDOfIdling(), E = slot(6)->getMotionIDOfIdling();
    // Only the living slots of the named side change in each row. The stage entry calls give the
    // same result as the idling call for their side.
    const SideCase cases[] = {
        {"idling units", [](BattleStageLayer* s) { s->playIdlingUnits(); },
         {I, I, D, N, N, N, W, D, N, N, N}},
        {"idling enemies", [](BattleStageLayer* s) { s->playIdlingEnemies(); },
         {W, W, D, N, N, N, E, D, N, N, N}},
        {"units entered", [](BattleStageLayer* s) { s->completedEnterStageByUnits(); },
         {I, I, D, N, N, N, W, D, N, N, N}},
        {"enemies entered", [](BattleStageLayer* s) { s->completedEnterStageByEnemies(); },
         {W, W, D, N, N, N, E, D, N, N, N}},
    };
    for (const SideCase& c : cases) {
        // Both sides go back to the win motion before each case, or the idling of the last case
        // would hide a call that did nothing. The fallen keep their dead motion through this.
        stage->playMotionUnits(MOTION_ID_WIN, nullptr);
        stage->playMotionEnemies(MOTION_ID_WIN, nullptr);
        c.run(stage.get());
        EXPECT_EQ(motions(), c.motions) << c.name;
    }
    // The argument-less idling does not wait for its motion.
    stage->playMotionUnits(MOTION_ID_WIN, nullptr);
    stage->playIdlingUnits();
    EXPECT_FALSE(slot(0)->getMotion()->getWaitFinish());
}

TEST_F(StageSideOperationsTest, InfoDisplayShowsOnlyEnabledLivingShownLayers) {
    // Slots 0 and 6 show their info with this flag at true, while slot 1, set to false below, does
    // not.
    for (size_t i = 0; i < 11; ++i) slot(i)->setHide(true);
    slot(1)->setHide(false);  // not yet shown on the field
    stage->setupForBattleStartInit(1);
    // Slots 2 and 7 are off because they have fallen, 3 to 5 and 8 to 10 because they hold
    // dummies.
    const bool expected[] = {true, false, false, false, false, false, true, false, false, false, false};
    for (size_t i = 0; i < 11; ++i) {
        ASSERT_NE(slot(i)->getInfoLayer(), nullptr) << i;
        EXPECT_EQ(slot(i)->getInfoLayer()->isVisible(), expected[i]) << i;
    }
    stage->setCharacterInfoDisplayForUnits(false);
    EXPECT_FALSE(slot(0)->getInfoLayer()->isVisible());
    EXPECT_TRUE(slot(6)->getInfoLayer()->isVisible()) << "the other side is left alone";
    stage->setCharacterInfoDisplayForEnemies(false);
    EXPECT_FALSE(slot(6)->getInfoLayer()->isVisible());
}

TEST_F(StageSideOperationsTest, TheClearPosesStartOneAfterAnotherBySlot) {
    // Unit 3 gets HP back and its slot is set up again, so that three living units take a pose.
    setHP(3, 1);
    slot(2)->setupWithCharacter(unit(3));
    stage->playMotionUnits(MOTION_ID_WIN, nullptr);
    stage->setupForClear();
    // Unit slot i waits i x 0.075 s.
    frames(1);
    EXPECT_EQ(motionOf(0), MOTION_ID_CLEAR_WIN);
    EXPECT_EQ(motionOf(1), MOTION_ID_WIN);
    // Four frames are about 0.133 s, past slot 1 at 0.075 s but before slot 2 at 0.15 s.
    frames(3);
    EXPECT_EQ(motionOf(1), MOTION_ID_CLEAR_WIN);
    EXPECT_EQ(motionOf(2), MOTION_ID_WIN);
    frames(2);  // past 0.15 s
    EXPECT_EQ(motionOf(2), MOTION_ID_CLEAR_WIN);
    EXPECT_EQ(motionOf(6), MOTION_ID_WIN) << "enemies take no pose";
}

TEST_F(StageSideOperationsTest, DefeatedEnemiesAreListedOnlyOnTheEnemySide) {
    // The set-up has already played the death round. Unit 3 fell in it too, yet only enemy 8 is
    // listed.
    engine::RefArray* played = stage->getPlayedEnemyDead();
    ASSERT_EQ(played->count(), 1u);
    EXPECT_EQ(played->at(0), slot(7));
    engine::RefArray* playing = stage->getPlayingEnemyDead();
    // The list may already be empty here; if it is not, it may hold nothing but the fallen enemy.
    for (engine::RefObject* o : engine::each(playing)) EXPECT_EQ(o, slot(7));
    // A new death round clears the old marks first.
    setHP(8, 1);
    // The slot is set up again with the living enemy, so the next round has no dead enemy to mark.
    slot(7)->setupWithCharacter(enemy(8));
    stage->playDeadMotions();
    EXPECT_EQ(stage->getPlayedEnemyDead()->count(), 0u);
}

TEST_F(StageSideOperationsTest, OnlyUnitsBroughtFromTheBenchIdleAfterTheChange) {
    // Unit 1 has no such flag and must keep its win motion.
    unit(2)->setEnterBattleFromBenchFlag(true);
    stage->changeBattleUnitForAfter();
    EXPECT_EQ(motionOf(0), MOTION_ID_WIN);
    EXPECT_EQ(motionOf(1), MOTION_ID_IDLING);
}

TEST_F(StageSideOperationsTest, AfterTheRevivalEveryUnitIdles) {
    stage->setupForAfterResurrection();
    EXPECT_EQ(motionOf(0), MOTION_ID_IDLING);
    EXPECT_EQ(motionOf(1), MOTION_ID_IDLING);
    // The enemy side is left out of the revival.
    EXPECT_EQ(motionOf(6), MOTION_ID_WIN);
}

TEST_F(StageSideOperationsTest, TheMoveToTheNextWaveScrollsFrontFastBackSlowMostBackNot) {
    BattleBGLayer* bg = stage->getBGLayer();
    ASSERT_NE(bg, nullptr);
    stage->moveStageStart(1.5f);
    // Indexed by background type: 0 is furthest back and stands still, 1 is slow, 2 is in front
    // and fast.
    const float speeds[] = {0.0f, 3.0f, 10.0f};
    for (int type = 0; type < 3; ++type) {
        ASSERT_NE(bg->getBackGroundByType(type), nullptr);
        EXPECT_FLOAT_EQ(bg->getBackGroundByType(type)->getScrollSpeed(), speeds[type]) << type;
    }
    EXPECT_FLOAT_EQ(bg->getBackGroundByType(2)->getDuration(), 1.5f);
    // The offset moves only as frames pass, so a little time has to go by before it can be read.
    frames(2);
    const float moved = bg->getBackGroundByType(2)->getScrollOffset().x;
    EXPECT_GT(moved, 0.0f);
    EXPECT_FLOAT_EQ(bg->getBackGroundByType(0)->getScrollOffset().x, 0.0f);
    // With the two frames above this makes 52, about 1.73 s.
    frames(50);  // past 1.5 s
    const float stopped = bg->getBackGroundByType(2)->getScrollOffset().x;
    // A few more frames prove that the offset is at rest and was not just read at the same moment.
    frames(5);
    EXPECT_FLOAT_EQ(bg->getBackGroundByType(2)->getScrollOffset().x, stopped);
    EXPECT_FLOAT_EQ(bg->getBackGroundByType(2)->getDuration(), 0.0f);
}

TEST_F(StageSideOperationsTest, RecoveryDropsAreShownOnceForEveryLayer) {
    // Two units with one entry each, to see that the update goes on past the first layer.
    unit(1)->addAppliedDropItem(1, 2, 30.0f);
    unit(2)->addAppliedDropItem(2, 1, 20.0f);
    stage->updateForDropItems();
    // The update empties the lists, so the same recovery cannot be shown a second time.
    EXPECT_TRUE(unit(1)->getAppliedDropItems().empty());
    EXPECT_TRUE(unit(2)->getAppliedDropItems().empty());
}

}  // namespace
