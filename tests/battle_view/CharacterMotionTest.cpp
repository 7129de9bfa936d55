/*
 * Drives character motions on real character layers and checks what they create, where they move a
 * layer and when they end. A motion is made by id or name, set up with a performer, an optional
 * target and optional direction data, then handed to the layer with playMotion. Stepping frames
 * afterwards advances both the engine and the layers, and the list of playing keys shows whether a
 * waiting motion is still running. Set-up reads the current positions and random draws, so a test
 * places layers and queues draws before it makes the motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "CharacterStageSupport.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/CharacterCommand.h"
#include "battle_view/ActionCalculator.h"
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
#include "battle_view/PlayMotion.h"
#include "battle_view/PowerUpMotion.h"
#include "battle_view/ResurrectionMotion.h"
#include "battle_view/WalkMotion.h"
#include "battle_view/WinMotion.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonNode.h"

using chartest::CharacterStageTest;
using engine::Vec2;

namespace {

// One expected row of the id table. The kind is held by reference because type_info cannot be
// copied; the objects typeid yields live until the program ends, so the reference stays valid.
struct KindCase {
    int id;
    const std::type_info& kind;
    const char* dataFile;
    bool loop;
    const char* name;
};

// Several ids share an action name: 12 and 13 are both "win", and 21, 34 and 35 are all "attack3".
// The name alone therefore cannot tell the kinds apart, which is why a row also carries the exact
// type. Ids 24 and 36 to 38 have no row because they create nothing.
const KindCase kKinds[] = {
    {1, typeid(PlayMotion), "", false, "play"},
    {2, typeid(IdlingMotion), "attack.json", true, "idling"},
    {3, typeid(IdlingAttackMotion), "attack.json", true, "idling-attack"},
    {4, typeid(IdlingMagicMotion), "attack.json", true, "idling-magic"},
    {5, typeid(WalkMotion), "base.json", true, "walk"},
    {6, typeid(DashMotion), "base.json", true, "dash"},
    {7, typeid(JumpMotion), "attack.json", false, "jump"},
    {8, typeid(DeadMotion), "base.json", false, "dead"},
    {9, typeid(ResurrectionMotion), "base.json", false, "resurrection"},
    {10, typeid(PowerUpMotion), "base.json", false, "power-up"},
    {11, typeid(PowerDownMotion), "base.json", false, "power-down"},
    {12, typeid(WinMotion), "attack.json", false, "win"},
    {13, typeid(ClearWinMotion), "attack.json", false, "win"},
    {14, typeid(IdlingATMotion), "base.json", true, "at-idling"},
    {15, typeid(WalkATMotion), "base.json", true, "at-walk"},
    {16, typeid(DashATMotion), "base.json", true, "at-dash"},
    {17, typeid(JumpATMotion), "base.json", false, "at-jump"},
    {18, typeid(DeadATMotion), "base.json", false, "at-dead"},
    {19, typeid(AttackNormalMotion), "attack.json", false, "attack1"},
    {20, typeid(AttackNormal2Motion), "attack.json", false, "attack2"},
    {21, typeid(AttackNormal3Motion), "attack.json", false, "attack3"},
    {22, typeid(AttackFastMotion), "attack.json", false, "attack4"},
    {23, typeid(AttackStepMotion), "attack.json", false, "attack0"},
    {25, typeid(AttackDownMotion), "attack.json", false, "attack-fly1"},
    {26, typeid(AttackDownRollingMotion), "attack.json", false, "attack-fly1"},
    {27, typeid(MagicNormalMotion), "base.json", false, "magic"},
    {28, typeid(AttackComboMotion), "attack.json", false, "attack-combo"},
    {29, typeid(AttackUpperMotion), "attack.json", false, "attack-upper"},
    {30, typeid(AttackDashMotion), "attack.json", false, "attack-dash"},
    {31, typeid(DashToTargetMotion), "attack.json", true, "dash-to-target"},
    {32, typeid(JumpToTargetMotion), "attack.json", false, "jump-to-target"},
    {33, typeid(JumpToTargetAndWaitMotion), "attack.json", false, "jump-to-target-and-wait"},
    {34, typeid(ChargeThroughMotion), "attack.json", false, "attack3"},
    {35, typeid(ChargeThroughToOutOfStageMotion), "attack.json", false, "attack3"},
    {39, typeid(JumpUpAndFadeOutMotion), "attack.json", false, "jump-first"},
    {40, typeid(JumpDownAndFadeInMotion), "attack.json", false, "jump-last"},
    {41, typeid(JumpDownFadeToTarget), "attack.json", false, "jump-last"},
    {42, typeid(JumpToStageCenter), "attack.json", false, "jump-to-stage-center"},
    {43, typeid(JumpToStageCenterWithCharactersY), "attack.json", false, "jump-to-stage-center-with-characters-y"},
    {44, typeid(JumpToStageCenterWithTargetY), "attack.json", false, "jump-to-stage-center-with-target-y"},
    {45, typeid(BackPositionByDashMotion), "attack.json", true, "back-dash"},
    {46, typeid(BackPositionByStepMotion), "attack.json", false, "back-step"},
    {47, typeid(BackPositionByJumpDownFadeMotion), "attack.json", false, "jump-last"},
    {48, typeid(BackPositionByFastMoveMotion), "attack.json", true, "back-pos-fast-move"},
    {49, typeid(BackPositionFromOutOfStageMotion), "attack.json", true, "back-pos-from-out-of-stage"},
    {50, typeid(EntryStageMotion), "attack.json", false, "entry"},
    {51, typeid(EnterBattleMotion), "attack.json", false, "idling"},
    {52, typeid(DamageNormalMotion), "damage.json", false, "damage"},
    {53, typeid(StatusPoisonMotion), "damage.json", true, "status-poison"},
    {54, typeid(StatusParalysisMotion), "damage.json", true, "status-palsy"},
    {55, typeid(StatusSleepMotion), "damage.json", true, "status-sleep"},
    {56, typeid(StatusPetrifyMotion), "damage.json", true, "status-stone"},
    {57, typeid(StatusRegeneMotion), "damage.json", true, "regene"},
    {58, typeid(StatusAlertMotion), "damage.json", true, "status-alert"},
};

// A character whose selected command a test chooses (null: none).
class ChosenCommand : public BattleCharacter {
public:
    // Plain pointer that this class neither retains nor releases, so the command must outlive the
    // calls that read it.
    CharacterCommand* chosen = nullptr;
    CharacterCommand* getSelectedCommand() const override { return chosen; }
};

}  // namespace

// Walks the table and compares a motion's defaults after a set-up with null data. Null data
// matters here: direction data may replace the action name, which would hide the built-in one.
TEST_F(CharacterStageTest, EveryIdMakesItsKindWithItsFilesLoopAndName) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.id);
        BattleCharacterMotion* m = BattleCharacterMotionCreator::createByID(c.id);
        ASSERT_NE(m, nullptr);
        // typeid on the dereferenced pointer gives the most derived class, so a motion of a base
        // kind cannot pass for the kind derived from it, or the other way round.
        EXPECT_EQ(typeid(*m), c.kind);
        m->setup(layer(1), layer(7), nullptr);
        EXPECT_EQ(m->getID(), c.id);
        EXPECT_EQ(m->getDataFilePath(), c.dataFile);
        EXPECT_EQ(m->getLoop(), c.loop);
        EXPECT_EQ(m->getActionName(), c.name);
        if (c.id != 1) {
            EXPECT_EQ(m->getTextureAtlasPath(), "character.atlas");
        }
    }
    // Covers the gaps between rows, the ids just outside both ends (0 and 59) and a negative one.
    // An id without a kind gives null, so a caller has to test the result before using it.
    for (int id : {0, 24, 36, 37, 38, 59, -1}) EXPECT_EQ(BattleCharacterMotionCreator::createByID(id), nullptr) << id;
    // The name table has 58 entries while 54 ids create a motion, so having a name does not prove
    // that a kind exists.
    EXPECT_EQ(BattleCharacterMotionCreator::motionNames().size(), 58u);
}

// Checks the lookups between names and ids, then the three choices of an idle motion: by hit
// points, by added ailment and by selected command.
TEST_F(CharacterStageTest, NamesResolveToTheSmallestIdAndTheIdleChoiceFollowsState) {
    EXPECT_EQ(BattleCharacterMotionCreator::motionIDByName("win"), 12);
    EXPECT_EQ(typeid(*BattleCharacterMotionCreator::createByName("win")), typeid(WinMotion));
    // Going from id to name and back is not a round trip: 13 gives "win", and "win" gives 12.
    EXPECT_EQ(BattleCharacterMotionCreator::getMotionName(13), "win");
    EXPECT_EQ(BattleCharacterMotionCreator::getMotionName(0), "");
    EXPECT_EQ(BattleCharacterMotionCreator::createByName("no-such-motion"), nullptr);
    EXPECT_EQ(BattleCharacterMotionCreator::createByName("jump-fly"), nullptr);

    BattleCharacter* u = unit(1);
    struct HPCase { int hp, max, expected; };
    // The low-HP idle includes its bound. 200 of 1000 is exactly 20% and gives 58, "status-alert",
    // while 201 already gives the ordinary idle, 2.
    for (const HPCase& c : {HPCase{200, 1000, 58}, HPCase{201, 1000, 2}}) {
        u->setHPMax(c.max);
        u->setHP(c.hp);
        EXPECT_EQ(BattleCharacterMotionCreator::getMotionIDOfStatus(u), c.expected) << c.hp;
    }
    struct AilmentCase { std::vector<AbnormalEffectType> ailments; int expected; };
    // With several ailments one wins whatever the others show: petrify over poison, poison over
    // regeneration, sleep over paralysis. Regeneration is shown when it stands alone, and an empty
    // list falls back to 2.
    const AilmentCase ailments[] = {
        {{}, 2},
        {{ABNORMAL_EFFECT_TYPE_POISON, ABNORMAL_EFFECT_TYPE_PETRIFY}, 56},
        {{ABNORMAL_EFFECT_TYPE_POISON, ABNORMAL_EFFECT_TYPE_REGENERATION}, 53},
        {{ABNORMAL_EFFECT_TYPE_SLEEP, ABNORMAL_EFFECT_TYPE_PARALYSIS}, 55},
        {{ABNORMAL_EFFECT_TYPE_REGENERATION}, 57},
    };
    for (const AilmentCase& c : ailments) {
        BattleCharacter* e = enemy(8);
        // The same enemy serves all rows, so its ailments are cleared first. Otherwise the petrify
        // of the second row would still be there when the later rows are judged.
        e->resetAbnormalEffects();
        for (AbnormalEffectType type : c.ailments) e->addAbnormalEffect(BattleAbnormalEffect::create(type));
        EXPECT_EQ(BattleCharacterMotionCreator::getMotionIDOfAddedAbnormal(e), c.expected);
    }

    engine::RefPtr<ChosenCommand> unitHolder(new ChosenCommand()), enemyHolder(new ChosenCommand());
    // The holder keeps its own reference, so the one that came with new is given up here; without
    // this the object would never reach a count of zero.
    unitHolder->release();
    enemyHolder->release();
    ChosenCommand* chosenUnit = unitHolder.get();
    ChosenCommand* chosenEnemy = enemyHolder.get();
    chosenUnit->initDummyWithCharacterNumber(2);
    chosenEnemy->initDummyWithCharacterNumber(9);
    struct IdleCase { ChosenCommand* who; const char* idling; bool hasCommand; int expected; };
    // A party unit follows the idle name in its command, so "idling-magic" gives 4. The enemy gets
    // 3 for the same name. No command, an empty name and an unknown name all end at 2.
    const IdleCase idles[] = {
        {chosenUnit, "", false, 2},
        {chosenEnemy, "idling-magic", true, 3},
        {chosenUnit, "idling-magic", true, 4},
        {chosenUnit, "", true, 2},
        {chosenUnit, "no-such-idle", true, 2},
    };
    for (const IdleCase& c : idles) {
        c.who->chosen = c.hasCommand ? command({{"idling", T(c.idling)}}) : nullptr;
        EXPECT_EQ(BattleCharacterMotionCreator::getMotionIDOfIdling(c.who), c.expected) << c.idling;
    }
}

// Shows which value kinds the set-up accepts per key, and that a key of the wrong kind leaves the
// default in place instead of failing.
TEST_F(CharacterStageTest, SetUpReadsItsKeysAndIgnoresWrongKinds) {
    BattleCharacterMotion* m = BattleCharacterMotionCreator::createByID(19);
    m->setWaitFinish(true);
    // The keys differ in strictness: "WaitFinish" accepts the text "false", whereas "Spectrum"
    // ignores the text "true". The speed of 0.05 is present but too small to be used, so the time
    // scale read below stays 1.
    m->setup(layer(1), layer(7), dict({{"Delay", F(-1)}, {"Duration", F(0.7f)}, {"WaitFinish", T("false")},
                                        {"Spectrum", T("true")}, {"ActionName", F(3)}, {"MotionSpeed", F(0.05f)},
                                        {"SetTargetZOrder", B(true)}}));
    EXPECT_FALSE(m->getWaitFinish());  // the data has the last word over the setter
    EXPECT_FLOAT_EQ(m->getDuration(), 0.7f);
    EXPECT_FALSE(layer(1)->getSpectrumEnable());  // "Spectrum" must be a boolean object
    EXPECT_EQ(m->getActionName(), "attack1");     // "ActionName" must be text
    EXPECT_FLOAT_EQ(m->getSkeletonTimeScale(), 1.0f);
    EXPECT_EQ(m->getCharacterNumber(), 1u);
    EXPECT_EQ(m->getTargetNumber(), 7u);
    // The performer is raised to 10 above the target's default order. Enemy 7 stands at y 200,
    // which gives it 300 - 200 + 100 = 200, so the performer ends at 210.
    EXPECT_EQ(layer(1)->getLocalZOrder(), layer(7)->getDefaultZOrder() + 10);
    ASSERT_NE(m->getSetupData(), nullptr);

    struct SpeedCase { float speed; float expected; };
    // A speed of 0.05 is replaced by 1, while 0.5 and 2 pass unchanged. Missing data counts as
    // normal speed too, as the null call after the loop shows.
    for (const SpeedCase& c : {SpeedCase{0.05f, 1.0f}, SpeedCase{0.5f, 0.5f}, SpeedCase{2.0f, 2.0f}}) {
        EXPECT_FLOAT_EQ(m->getMotionTimeScaleFromData(dict({{"MotionSpeed", F(c.speed)}})), c.expected);
    }
    EXPECT_FLOAT_EQ(m->getMotionTimeScaleFromData(nullptr), 1.0f);

    // With values of the right kinds the same two keys do take effect: the spectrum turns on for
    // the performing layer, and "attack2" replaces the name that "attack1" brings along.
    BattleCharacterMotion* s = motion("attack1", 1, 0, dict({{"Spectrum", B(true)}, {"ActionName", T("attack2")}}));
    EXPECT_TRUE(layer(1)->getSpectrumEnable());
    EXPECT_EQ(s->getActionName(), "attack2");
    // Unsafe file names from direction data make no skeleton.
    BattleCharacterMotion* bad = motion("play", 1, 0, dict({{"MotionFilePath", T("../../etc/passwd")}}));
    EXPECT_EQ(bad->createSkeletonNode(), nullptr);
}

// Checks the distance and duration arithmetic by itself first, then the same numbers through a
// dash that is really played.
TEST_F(CharacterStageTest, ApproachPointsAndDurationsFollowTheGeometry) {
    // The offset counts along the direction of travel. Going from 500 to 100 is 400 to the left,
    // and -100 stops short, giving -300; going from 100 to 500 with +100 runs past the target,
    // giving 500.
    EXPECT_EQ(ActionCalculator::differenceTwoPoints(Vec2(500, 200), Vec2(100, 200), Vec2(-100, 0)), Vec2(-300, 0));
    EXPECT_EQ(ActionCalculator::differenceTwoPoints(Vec2(100, 200), Vec2(500, 200), Vec2(100, 0)), Vec2(500, 0));
    EXPECT_FLOAT_EQ(ActionCalculator::distanceBetweenTwoPoints(Vec2(0, 0), Vec2(3, 4)), 5.0f);
    // Dashes and jumps cover 640 units a second, and the sign of the distance does not matter:
    // -320 takes 0.5 s.
    EXPECT_FLOAT_EQ(ActionCalculator::durationOfCharacterDashByDistance(-320), 0.5f);
    EXPECT_FLOAT_EQ(ActionCalculator::durationOfCharacterJumpByDistance(640), 1.0f);

    auto* dash = static_cast<DashToTargetMotion*>(motion("dash-to-target", 1, 7));
    // Without data the dash stops 100 short of its target: from x 100 towards 500 it ends at 400,
    // a run of 300. "DistanceTargetX" of -50 moves the end to 450.
    EXPECT_EQ(dash->getEndPoint(), Vec2(400, 200));
    EXPECT_FLOAT_EQ(dash->getActionDuration(), 300.0f / 640.0f);
    auto* nearer = static_cast<DashToTargetMotion*>(motion("dash-to-target", 1, 7, dict({{"DistanceTargetX", F(-50)}})));
    EXPECT_EQ(nearer->getEndPoint(), Vec2(450, 200));

    layer(1)->playMotion(dash);
    frames(1);
    EXPECT_EQ(keys(), std::vector<std::string>{"dash-to-target"});
    frames(16);  // past 300 / 640 s, with the frames the delayed play and the first pass take
    EXPECT_EQ(layer(1)->getPosition(), Vec2(400, 200));
    EXPECT_TRUE(keys().empty());
}

// Checks that the number of hops home depends on the distance, with the change just above 200, and
// that both forms land exactly on the home point.
TEST_F(CharacterStageTest, BackStepsHopOnceUpTo200UnitsAndTwiceBeyond) {
    struct StepCase { float away; int steps; };
    for (const StepCase& c : {StepCase{150, 1}, StepCase{200, 1}, StepCase{201, 2}, StepCase{250, 2}}) {
        // The layer has to stand at its start before the motion is made, because the step count is
        // already fixed when set-up returns.
        layer(1)->setPosition(Vec2(100 + c.away, 200));
        auto* step = static_cast<BackPositionByStepMotion*>(motion("back-step", 1));
        EXPECT_EQ(step->getStepCount(), c.steps) << c.away;
        layer(1)->playMotion(step);
        frames(1);
        const engine::SkeletonNode* skeleton = step->getSkeletonNode();
        ASSERT_NE(skeleton, nullptr);
        // A hop consists of two animations. One is playing and no longer counts as queued, hence
        // the + 1: one hop leaves 1 in the queue, two hops leave 3.
        EXPECT_EQ(skeleton->queuedCount(0) + 1, static_cast<size_t>(2 * c.steps));
        // A hop takes 0.2 s, so one needs 6 frames and two need 12 at 30 frames a second, plus one
        // more frame to finish.
        frames(static_cast<int>(std::ceil(c.steps * 0.2f * 30)) + 1);
        EXPECT_EQ(layer(1)->getPosition(), Vec2(100, 200));
        EXPECT_TRUE(keys().empty());
    }
}

// Follows a hit from the random draw through the push to the idle motion that brings the character
// back.
TEST_F(CharacterStageTest, KnockBacksDrawAtSetUpAndTheNextIdleWalksHome) {
    // The draws are used in the order the motions are set up, so swapping the two motion() calls
    // would swap the results. The first draw, 0.5, gives a push of 15 and the second, 0.0, gives
    // 10.
    draws({0.5f, 0.0f});
    auto* hit = static_cast<DamageNormalMotion*>(motion("damage", 1, 0, nullptr, false));
    EXPECT_EQ(hit->getKnockBack(), Vec2(-15, 0));  // a party unit goes left
    auto* enemyHit = static_cast<DamageNormalMotion*>(motion("damage", 7, 0, nullptr, false));
    EXPECT_EQ(enemyHit->getKnockBack(), Vec2(10, 0));  // an enemy goes right
    layer(1)->playMotion(hit);
    frames(13);
    // The push is relative to where the unit stood: 100 - 15 = 85. The layer stays there until
    // another motion moves it.
    EXPECT_EQ(layer(1)->getPosition(), Vec2(85, 200));
    layer(1)->playIdlingMotion(dict({{"WaitFinish", B(false)}}), true);
    // Two frames are about 0.067 s, past the delay but early in the walk, so the unit must not be
    // home yet. Ten frames are 0.33 s, beyond the 0.25 s of delay and walk together.
    frames(2);  // 0.05 s delay, then 0.2 s home
    EXPECT_NE(layer(1)->getPosition(), Vec2(100, 200));
    frames(8);
    EXPECT_EQ(layer(1)->getPosition(), Vec2(100, 200));
}

// Plays the same motion on both sides at once. The first frame already places the layers outside,
// the party unit left of 0 and the enemy right of 640, and both then travel back to their own home
// points.
TEST_F(CharacterStageTest, OutOfStageReturnStartsBeyondTheEdgeOfItsSide) {
    layer(1)->playMotion(motion("back-pos-from-out-of-stage", 1));
    layer(7)->playMotion(motion("back-pos-from-out-of-stage", 7));
    frames(1);
    EXPECT_LT(layer(1)->getPositionX(), 0.0f);
    EXPECT_GT(layer(7)->getPositionX(), 640.0f);
    EXPECT_EQ(keys().size(), 2u);
    frames(16);
    EXPECT_EQ(layer(1)->getPosition(), Vec2(100, 200));
    EXPECT_EQ(layer(7)->getPosition(), Vec2(500, 200));
    EXPECT_TRUE(keys().empty());
}

// A missing target must not stop the sequence: the motion plays where the character stands and
// still comes to an end, so nothing waits for it forever.
TEST_F(CharacterStageTest, TargetKindsWithoutATargetPlayInPlace) {
    // A kind that ends on its movement finishes at once; the others end with their animation.
    layer(1)->playMotion(motion("attack-down", 1));
    layer(2)->playMotion(motion("attack-dash", 2));
    frames(1);
    EXPECT_EQ(keys(), std::vector<std::string>{"attack-dash"});
    EXPECT_EQ(layer(1)->getPosition(), Vec2(100, 200));
    // Marks the animation on track 0 as ended by hand, without waiting out its length. The motion
    // notices this on the next frame, so one more step is needed before its key is gone.
    layer(2)->getMotion()->getSkeletonNode()->markComplete(0);
    frames(1);
    EXPECT_TRUE(keys().empty());
    EXPECT_EQ(layer(2)->getPosition(), Vec2(120, 120));
}

// The atlas belongs to the layer and is shared by the motions that follow one another on it. The
// force flag makes a motion read a new one in its place.
TEST_F(CharacterStageTest, AtlasesAreReadOnceUnlessAMotionForcesANewOne) {
    BattleCharacterMotion* first = motion("attack1", 1, 0, nullptr, false);
    // This extra reference keeps the first atlas alive after the layer drops it; without it the
    // later isDisposed call would read a destroyed object.
    engine::RefPtr<engine::SkeletonAtlas> atlas(first->getAtlas("", layer(1)));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(layer(1)->getMotionAtlas(), atlas.get());
    layer(1)->playMotion(first);
    BattleCharacterMotion* second = motion("attack2", 1, 0, nullptr, false);
    EXPECT_EQ(second->getAtlas("", layer(1)), atlas.get());
    second->setUpdateAtlasForce(true);
    engine::SkeletonAtlas* fresh = second->getAtlas("", layer(1));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, atlas.get());
    EXPECT_TRUE(atlas->isDisposed());  // the layer disposes of the atlas it replaces
    BattleCharacterMotion* unsafe = motion("play", 1, 0, dict({{"MotionTexturePath", T("../x.atlas")}}), false);
    EXPECT_EQ(unsafe->getAtlas("", layer(1)), nullptr);
}

TEST_F(CharacterStageTest, StageCentreJumpsMoveTheLayerAndFinishOnLanding) {
    struct JumpCase { const char* name; Vec2 destination; };
    // The stage's fit-top size is 640 x 400 here: the centre is (320, 200).
    const JumpCase cases[] = {{"jump-to-stage-center", Vec2(320, 200)},
                              {"jump-to-stage-center-with-characters-y", Vec2(320, 100)},
                              {"jump-to-stage-center-with-target-y", Vec2(320, 120)}};
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round left the layer at its destination, so it is put back; a jump that
        // starts where it ends would prove nothing.
        layer(1)->setPosition(Vec2(100, 200));
        auto* jump = static_cast<JumpToTargetMotion*>(motion(c.name, 1, 8));
        EXPECT_EQ(jump->getDestination(), c.destination);
        layer(1)->playMotion(jump);
        // After 2 frames the jump must still be running, and after 18 frames, 0.6 s in all, it
        // must have landed and released its key.
        frames(2);
        EXPECT_EQ(keys(), std::vector<std::string>{c.name});
        frames(16);
        EXPECT_EQ(layer(1)->getPosition(), c.destination);
        EXPECT_TRUE(keys().empty());
    }
}
