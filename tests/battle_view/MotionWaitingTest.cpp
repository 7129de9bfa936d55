/*
 * Checks when a played motion puts its action name on the list of playing direction keys and when
 * it takes it off again. The tests play motions on character layers, step frames and compare
 * keys() with the copies that should remain. One name can stand in the list several times, so
 * finishing a motion must remove exactly one copy; some tests plant a spare copy to make a second
 * removal visible. What ends a motion varies: its animation, its Duration, its movement or a
 * cancelled delay.
 */
#include <gtest/gtest.h>

#include "CharacterStageSupport.h"
#include "engine/skeleton/SkeletonNode.h"

using chartest::CharacterStageTest;
using engine::Vec2;

namespace {
using Keys = std::vector<std::string>;
}

TEST_F(CharacterStageTest, AMotionNotWaitedForNeverRegisters) {
    layer(1)->playMotion(motion("attack1", 1, 7, dict({{"WaitFinish", B(false)}})));
    EXPECT_EQ(layer(1)->getCurrentMotionName(), "no_motion");
    frames(1);
    EXPECT_TRUE(keys().empty());
    // Ending the animation by hand must not mark the motion as reported, since it put no key on
    // the list.
    layer(1)->getMotion()->getSkeletonNode()->markComplete(0);
    frames(1);
    EXPECT_FALSE(layer(1)->getMotion()->isReported());
}

TEST_F(CharacterStageTest, AWaitedMotionReportsOnceWhenItsAnimationEnds) {
    layers()->addPlayingDirectionKey("attack1");  // a second copy shows a double report
    layer(1)->playMotion(motion("attack1", 1, 7));
    EXPECT_EQ(keys(), (Keys{"attack1", "attack1"}));
    frames(1);
    EXPECT_EQ(keys().size(), 2u);
    frames(20);  // the 0.5 s animation ends
    EXPECT_EQ(keys(), Keys{"attack1"});
    EXPECT_EQ(layer(1)->getCurrentMotionName(), "no_motion");
    frames(5);
    EXPECT_EQ(keys(), Keys{"attack1"});
}

TEST_F(CharacterStageTest, ATimedMotionFinishesWhenItsDurationHasPassedNotAtItsAnimationEnd) {
    layer(1)->playMotion(motion("attack1", 1, 7, dict({{"Duration", F(1.0f)}})));
    frames(1);
    // The animation ends long before the 1.0 s Duration. That clears the current name, while the
    // key has to stay until the time has passed.
    layer(1)->getMotion()->getSkeletonNode()->markComplete(0);
    frames(1);
    EXPECT_EQ(layer(1)->getCurrentMotionName(), "no_motion");
    EXPECT_EQ(keys(), Keys{"attack1"});
    frames(30);
    EXPECT_TRUE(keys().empty());
}

TEST_F(CharacterStageTest, ALoopingWaitedMotionFinishesAfterItsDurationOrAtOnce) {
    layer(1)->playMotion(motion("walk", 1, 0, dict({{"Duration", F(0.5f)}})));
    layer(2)->playMotion(motion("attack1", 2, 0, dict({{"MotionLoopFlag", B(true)}})));
    EXPECT_EQ(keys(), (Keys{"walk", "attack1"}));
    frames(2);
    EXPECT_EQ(keys(), Keys{"walk"});  // looping with no duration: at once
    // With the two frames before, these outlast walk's Duration of 0.5 s.
    frames(16);
    EXPECT_TRUE(keys().empty());
}

TEST_F(CharacterStageTest, MovingKindsReportOnceWhenTheirMovementEnds) {
    for (const char* name : {"attack-down", "attack-down-rolling", "enter-battle"}) {
        SCOPED_TRACE(name);
        layer(1)->setPosition(Vec2(100, 200));
        BattleCharacterMotion* m = motion(name, 1, 7);
        // The key comes from the motion because it can differ from the name passed in:
        // "attack-down" registers as "attack-fly1" further down.
        const std::string key = m->getActionName();
        // The pass before leaves its spare copy behind, so the list is emptied before one spare
        // and the motion's own key make two.
        layers()->resetPlayingDirectionKeys();
        layers()->addPlayingDirectionKey(key);
        layer(1)->playMotion(m);
        frames(2);
        m->getSkeletonNode()->markComplete(0);
        frames(1);
        EXPECT_EQ(keys().size(), 2u);  // the animation end only clears the name
        frames(20);
        EXPECT_EQ(keys(), Keys{key});
        EXPECT_TRUE(m->isReported());
    }
}

TEST_F(CharacterStageTest, TwoWaitedMotionsOfOneNameEachRemoveOneCopy) {
    layer(1)->playMotion(motion("attack1", 1, 7));
    layer(2)->playMotion(motion("attack1", 2, 8, dict({{"Duration", F(1.0f)}})));
    EXPECT_EQ(keys(), (Keys{"attack1", "attack1"}));
    // Ends the 0.5 s animation on layer 1 but not the 1.0 s Duration on layer 2, so one of the two
    // equal keys stays.
    frames(20);
    EXPECT_EQ(keys(), Keys{"attack1"});
    frames(15);
    EXPECT_TRUE(keys().empty());
}

TEST_F(CharacterStageTest, ACancelledDelayedPlayReportsOnce) {
    layers()->addPlayingDirectionKey("attack1");
    BattleCharacterMotion* m = motion("attack1", 1, 7, dict({{"Delay", F(1.0f)}}));
    layer(1)->playMotion(m);
    frames(2);
    EXPECT_EQ(keys().size(), 2u);
    // Cancels the play inside its 1.0 s delay, which gives the key back at once. The 40 frames
    // that follow run past the delay and must leave the spare copy alone.
    layer(1)->setupForAfterAction();
    EXPECT_EQ(keys(), Keys{"attack1"});
    frames(40);
    EXPECT_EQ(keys(), Keys{"attack1"});
}

TEST_F(CharacterStageTest, NoSkeletonOrAMissingAnimationReportsRightAfterPlay) {
    // Leaves unit 2 without an attack2 animation, while layer 1 gets no skeleton at all from its
    // missing file.
    writeSkeletons(2, {{"idling", 0.5f}});
    layer(1)->playMotion(motion("attack1", 1, 7, dict({{"MotionFilePath", T("missing.json")}})));
    layer(2)->playMotion(motion("attack2", 2, 7));
    EXPECT_EQ(keys().size(), 2u);
    frames(2);
    EXPECT_TRUE(keys().empty());
    EXPECT_EQ(layer(1)->getMotion()->getSkeletonNode(), nullptr);
    // A movement kind still finishes on its movement.
    layer(2)->playMotion(motion("attack-down", 2, 7));
    frames(2);
    EXPECT_EQ(keys(), Keys{"attack-fly1"});
    frames(12);
    EXPECT_TRUE(keys().empty());
}

TEST_F(CharacterStageTest, ANewMotionReplacesTheOldSkeletonAtItsPlayTime) {
    layer(1)->playMotion(motion("attack1", 1, 7, dict({{"WaitFinish", B(false)}})));
    frames(2);
    // Holds a reference so the node can still be asked for its parent after the layer has let it
    // go.
    engine::RefPtr<engine::SkeletonNode> old(layer(1)->getMotion()->getSkeletonNode());
    layer(1)->playMotion(motion("attack2", 1, 7, dict({{"WaitFinish", B(false)}, {"Delay", F(0.5f)}})));
    frames(2);
    EXPECT_EQ(old->getParent(), layer(1)->getSkeletonLayer());
    frames(20);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(layer(1)->getSkeletonLayer()->getChildByTag(1 + 99900), layer(1)->getMotion()->getSkeletonNode());
}
