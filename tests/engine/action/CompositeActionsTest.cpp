/*
 * Checks how composite actions share time among the actions inside them. Sequence, Repeat and Loop
 * hand leftover time to the next step or round, while Parallel ends each member at its own length.
 * Probe logs show the order of start, update and stop calls; the other tests read node values or
 * count calls. In all of them the first pass applies t = 0 whatever its length, so elapsed time
 * counts from the second.
 */
#include "ActionFixture.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Loop.h"
#include "engine/action/Move.h"
#include "engine/action/Parallel.h"
#include "engine/action/Repeat.h"
#include "engine/action/Rotate.h"
#include "engine/action/Sequence.h"

using namespace engine;
using Log = std::vector<std::string>;

TEST_F(ActionTest, SequenceCarriesLeftoverTimeAndMayFinishSeveralStepsInOnePass) {
    Log log;
    node->runAction(Sequence::create({ProbeAction::create("a", 0.5f, &log), ProbeAction::create("b", 0.25f, &log),
                                      ProbeAction::create("c", 0.5f, &log)}));
    // Only the first step is started by runAction; the others start when their turn comes.
    EXPECT_EQ(log, (Log{"a start"}));
    frames(1, 1.0f);  // the first pass applies the start
    EXPECT_EQ(log, (Log{"a start", "a 0"}));
    log.clear();
    frames(1, 1.0f);  // 1 s in: a and b finish, c is half way
    // Of the 1 s, a takes 0.5 and b takes 0.25, which leaves 0.25 of c's 0.5 s, hence "c 0.5".
    // Each finished step gets a final update of 1 and a stop before the next one starts.
    EXPECT_EQ(log, (Log{"a 1", "a stop", "b start", "b 1", "b stop", "c start", "c 0.5"}));
    log.clear();
    frames(1, 1.0f);
    EXPECT_EQ(log, (Log{"c 1", "c stop"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceStepsStartFromTheValuesTheStepBeforeLeft) {
    node->runAction(Sequence::create({Move::createTo(0.5f, {0, 0}), Move::createBy(0.5f, {10, 10})}));
    frames(1, 0);
    // The first move uses 0.5 s and the second gets 0.25 s, half its length, so it stands at half
    // of (10, 10). Had it captured its start when the sequence was run, it would count from (100,
    // 50).
    frames(1, 0.75f);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    frames(1, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(ActionTest, SequenceStepsEndOnTheSameFramesAsOnTheirOwn) {
    const float dt = 1.0f / 30;
    std::vector<int> calls;
    int pass = 0;
    node->runAction(Sequence::create({Delay::create(0.1f), CallBack::create([&] { calls.push_back(pass); }),
                                      Delay::create(0.1f), CallBack::create([&] { calls.push_back(pass); })}));
    // The closures capture pass by reference, so each records the pass in which it fires. The
    // second delay starts on pass 4 and needs three more steps of 1/30 s, which gives 7; rounding
    // in the summed steps must not cost an extra pass.
    for (pass = 1; pass <= 8; ++pass) frames(1, dt);
    // A 0.1 s action run on its own finishes on pass 4 at 30 frames a second.
    EXPECT_EQ(calls, (std::vector<int>{4, 7}));
}

TEST_F(ActionTest, ParallelLastsAsLongAsItsLongestAction) {
    Log log;
    auto* both = Parallel::create({ProbeAction::create("short", 0.25f, &log), ProbeAction::create("long", 1, &log)});
    EXPECT_EQ(both->duration(), 1);
    both->setTag(5);
    node->runAction(both);
    frames(1, 0.5f);
    log.clear();
    frames(1, 0.5f);
    // The short action has had twice its 0.25 s, yet it is given exactly 1 and stopped. It does
    // not appear in the next pass, where only the long one is left.
    EXPECT_EQ(log, (Log{"short 1", "short stop", "long 0.5"}));
    log.clear();
    frames(1, 0.5f);
    EXPECT_EQ(log, (Log{"long 1", "long stop"}));
    EXPECT_EQ(node->getActionByTag(5), nullptr);
}

TEST_F(ActionTest, RepeatRestartsEachRoundFromWhereTheLastEnded) {
    auto* repeat = Repeat::create(Move::createBy(0.5f, {10, 0}), 3);
    EXPECT_EQ(repeat->duration(), 1.5f);
    node->runAction(repeat);
    std::vector<float> xs;
    for (int i = 0; i < 7; ++i) {
        frames(1, 0.25f);
        xs.push_back(node->getPositionX());
    }
    // Each round takes two steps of 0.25 s. Passes 3, 5 and 7 end rounds at 110, 120 and 130, and
    // six steps after the first pass make up the full 1.5 s.
    EXPECT_EQ(xs, (std::vector<float>{100, 105, 110, 115, 120, 125, 130}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatOfAnInstantActionRunsEveryRoundOnTheFirstPass) {
    int calls = 0;
    node->runAction(Repeat::create(CallBack::create([&] { ++calls; }), 3));
    EXPECT_EQ(calls, 0);
    frames(1, 1.0f / 30);
    // The rounds take no time, so all three fit into one pass, but none of them runs inside
    // runAction.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, LoopNeverFinishesAndCarriesLeftoverTime) {
    auto* loop = Loop::create(Move::createBy(1, {10, 0}));
    loop->setTag(7);
    node->runAction(loop);
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) {
        frames(1, 0.75f);
        xs.push_back(node->getPositionX());
    }
    // The third pass stands at 1.5 s: one full round plus half of the next, or 115. Dropping the
    // leftover at the round's end would give 110.
    EXPECT_EQ(xs, (std::vector<float>{100, 107.5f, 115, 122.5f, 130}));
    EXPECT_EQ(node->getActionByTag(7), loop);
    EXPECT_FALSE(loop->isDone());
}

TEST_F(ActionTest, RotateTo720LoopedTurnsOneCirclePerRound) {
    node->runAction(Loop::create(Rotate::createTo(1, 720)));
    std::vector<float> angles;
    for (int i = 0; i < 9; ++i) {
        frames(1, 0.5f);
        angles.push_back(node->getRotation());
    }
    // Half a circle at each half round; a round's end (360) is the next round's start (0).
    EXPECT_EQ(angles, (std::vector<float>{0, 180, 0, 180, 0, 180, 0, 180, 0}));
}

TEST_F(ActionTest, LoopOfAnInstantActionRunsOneRoundPerPass) {
    int calls = 0;
    // With rounds of zero length, running until the time is used up would never end. One round per
    // pass keeps the loop alive and lets the frame return.
    node->runAction(Loop::create(Sequence::create({CallBack::create([&] { ++calls; })})));
    frames(4, 1.0f / 30);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}
