/*
 * Drives the battle's character layers, units in slots 1 and 2 and enemies in 7 and 8, and checks
 * what they show and what the battle has to wait for. A typical test calls a layer method, steps
 * some frames and then reads the layer's motion, position or visibility. keys() holds the names of
 * motions still being waited for, and draws() queues the random values the layers will consume.
 * Tests that depend on the battle phase set it on the shared BattleSystem with changePhase() and
 * then updatePhase(). The afterimage generator is also tested alone, without the stage.
 */
#include <gtest/gtest.h>

#include "CharacterStageSupport.h"
#include "battle/BattleStageData.h"
#include "battle/Character.h"
#include "battle_view/BattleDirectionCreators.h"
#include "battle_view/BattleLayerEffect.h"
#include "battle_view/MotionID.h"
#include "battle_view/SpectrumGenerator.h"
#include "engine/gfx/ParticleEmitter.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/skeleton/SkeletonNode.h"

using chartest::CharacterStageTest;
using engine::Vec2;

namespace {

// Registers itself for as long as it lives, so a test keeps one as a local until its last effect
// is created. The destructor clears the registration, which keeps later tests from reaching a
// destroyed object.
struct BossCreators : BattleDirectionCreators {
    BossCreators() { install(this); }
    ~BossCreators() override { install(nullptr); }
    BattleLayerEffect* createEffectByName(const std::string& name) override {
        // One known name and null for the rest let a test reach both the created and the skipped
        // case.
        return name == "aura" ? BattleLayerEffect::create() : nullptr;
    }
};

}  // namespace

TEST_F(CharacterStageTest, SetUpHidesEverySkeletonUntilAnEntryShowsIt) {
    for (unsigned n : {1u, 2u, 7u, 8u}) {
        // isHide() is false while the skeleton is invisible and true once it shows; read it that
        // way round throughout these tests.
        EXPECT_FALSE(layer(n)->isHide());
        EXPECT_FALSE(layer(n)->getSkeletonLayer()->isVisible());
        EXPECT_FALSE(layer(n)->getInfoLayer()->isVisible());
        // The info layer hangs under the stage's own info node rather than under the character
        // layer, so it does not inherit the layer's position and must be placed at the default
        // position separately.
        EXPECT_EQ(layer(n)->getInfoLayer()->getParent(), root.stage.info);
        EXPECT_EQ(layer(n)->getInfoLayer()->getPosition(), layer(n)->getDefaultPosition());
    }
    EXPECT_FLOAT_EQ(layer(1)->getSkeletonLayer()->getScaleX(), -1.0f);  // units face the enemies
    EXPECT_FLOAT_EQ(layer(7)->getSkeletonLayer()->getScaleX(), 1.0f);
    layer(1)->playEnterStageMotion(nullptr);
    EXPECT_EQ(keys(), std::vector<std::string>{"entry"});  // waited unless its data says otherwise
    // The key is registered by the call itself, before a frame has run; the skeleton is checked
    // only after the stage has been stepped.
    frames(2);
    EXPECT_TRUE(layer(1)->isHide());
    EXPECT_TRUE(layer(1)->getSkeletonLayer()->isVisible());
}

TEST_F(CharacterStageTest, IdleMotionsFollowTheEnabledFlagAndDoNotRestart) {
    layer(1)->setEnable(false);
    layer(1)->playIdlingMotion();
    EXPECT_EQ(layer(1)->getMotion(), nullptr);
    layer(1)->setEnable(true);
    layer(1)->playIdlingMotion();
    BattleCharacterMotion* first = layer(1)->getMotion();
    ASSERT_NE(first, nullptr);
    // Asking for an idle while one is playing keeps the same motion object, so its animation goes
    // on without a jump.
    layer(1)->playIdlingMotion();
    EXPECT_EQ(layer(1)->getMotion(), first);
    // Passing true replaces the running idle even though one is playing, and WaitFinish false
    // keeps its key out of the waited list.
    layer(1)->playIdlingMotion(dict({{"WaitFinish", B(false)}}), true);
    EXPECT_NE(layer(1)->getMotion(), first);
    EXPECT_TRUE(keys().empty());
    EXPECT_EQ(layer(1)->getCurrentMotionName(), "no_motion");
    // A null motion is refused with false instead of clearing the current one.
    EXPECT_FALSE(layer(1)->playMotion(nullptr));
    EXPECT_FALSE(layer(1)->changeMotion(nullptr));
}

TEST_F(CharacterStageTest, ASecondDeathChangesNothingAndTheEnemyWaitsForItsParticle) {
    // A short emitter, 0.1 s of emission and 0.1 s of particle life, lets the death finish well
    // inside the frame limit below.
    env.writeAsset("particles/dead_soul_2.plist",
                   engine::Fixtures::plistDict({{"duration", "<real>0.1</real>"}, {"maxParticles", "<integer>4</integer>"},
                                                {"particleLifespan", "<real>0.1</real>"}}));
    auto* enemy = static_cast<BattleEnemyLayer*>(layer(7));
    enemy->playIdlingMotion();
    enemy->playDeadMotion();
    BattleCharacterMotion* dead = enemy->getMotion();
    EXPECT_EQ(dead->getID(), MOTION_ID_DEAD);
    EXPECT_TRUE(enemy->getPlayedDeadAction());
    // Death also disables the layer and sends one icon motion to the bar for slot 7.
    EXPECT_FALSE(enemy->isEnable());
    EXPECT_EQ(root.bar.iconMotions, (std::vector<std::pair<unsigned, int>>{{7u, MOTION_ID_AT_DEAD}}));
    enemy->playDeadMotion();
    EXPECT_EQ(enemy->getMotion(), dead);
    // A death registers no key, so code that must wait for it has to poll isPlayingDead() instead.
    EXPECT_TRUE(keys().empty());

    EXPECT_TRUE(enemy->isPlayingDead());
    int frame = 0;
    // The limit of 300 frames ends the loop if the death never finishes; the check after it then
    // fails instead of the test hanging.
    while (enemy->isPlayingDead() && frame < 300) {
        frames(1);
        ++frame;
    }
    EXPECT_GT(frame, 6);  // the particle comes after 0.2 s and lives a while
    EXPECT_LT(frame, 300);
    EXPECT_FALSE(enemy->isPlayingDead());
}

TEST_F(CharacterStageTest, AMissingDeathParticleDoesNotHoldTheStage) {
    auto* enemy = static_cast<BattleEnemyLayer*>(layer(8));
    enemy->playIdlingMotion();
    // This test writes no particle file, so the enemy has no emitter to wait for and must stop
    // counting as dying by itself within 10 frames.
    enemy->playDeadMotion();
    frames(10);
    EXPECT_FALSE(enemy->isPlayingDead());
}

TEST_F(CharacterStageTest, TouchesChooseThePreferredTargetOnlyWhileTheBattleRuns) {
    struct TouchCase {
        int phase;
        Vec2 point;  // stage coordinates
        bool enabled;
        bool targeted;
    };
    // The inside point lies 60 to the right of the rectangle's left edge and 60 above its lower
    // edge; the outside point keeps the same x but is 210 above that lower edge.
    const Vec2 inside(500, 250);  // the enemy at (500, 200), its rectangle from x 440 and y 190
    const Vec2 outside(500, 400);
    // The last three cases each spoil one condition of the first: the phase, the point, then the
    // enabled flag. A failure therefore points at the condition that was ignored.
    const TouchCase cases[] = {
        {BattleSystem::PHASE_BATTLE_RUN, inside, true, true},
        {BattleSystem::PHASE_BATTLE_IN_ACTION_RUN, inside, true, true},
        {BattleSystem::PHASE_BATTLE_FINISH_ACTION, inside, true, false},
        {BattleSystem::PHASE_BATTLE_RUN, outside, true, false},
        {BattleSystem::PHASE_BATTLE_RUN, inside, false, false},
    };
    int id = 1;
    for (const TouchCase& c : cases) {
        // Every case starts with 8 targeted and 7 not, so a target on 7 can come only from this
        // case's touch and not from the one before.
        enemy(7)->setTargeting(false);
        enemy(8)->setTargeting(true);
        BattleSystem::sharedSystem()->changePhase(c.phase);
        BattleSystem::sharedSystem()->updatePhase();
        layer(7)->setEnable(c.enabled);
        engine::TouchDispatcher::shared().inject(engine::TouchPhase::Began, id, c.point);
        engine::TouchDispatcher::shared().inject(engine::TouchPhase::Ended, id, c.point);
        // A fresh id per case keeps each begin and end pair separate from the earlier touches.
        ++id;
        EXPECT_EQ(enemy(7)->isTargeting(), c.targeted) << c.phase << " " << c.point.y << " " << c.enabled;
    }
}

TEST_F(CharacterStageTest, TheTargetMarkTurnsWhileTheCharacterIsTargeted) {
    engine::Sprite* mark = layer(7)->getTargetMark();
    EXPECT_FALSE(mark->isVisible());
    enemy(7)->setTargeting(true);
    // The flag is set on the character, not on the layer, so the mark is read one frame later,
    // after the layer has had an update.
    frames(1);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_NE(mark->getActionByTag(BattleCharacterLayer::kTargetMarkActionTag), nullptr);
    frames(30);
    // The turning action is still there after 30 more frames, so the mark keeps turning for as
    // long as the target stays.
    EXPECT_NE(mark->getActionByTag(BattleCharacterLayer::kTargetMarkActionTag), nullptr);
    enemy(7)->setTargeting(false);
    frames(1);
    EXPECT_FALSE(mark->isVisible());
    // Losing the target removes the action as well as hiding the mark, so no turn is left running
    // on an invisible sprite.
    EXPECT_EQ(mark->getActionByTag(BattleCharacterLayer::kTargetMarkActionTag), nullptr);
}

TEST_F(CharacterStageTest, EnemyEntranceFollowsItsTimelineOnAFixedSeed) {
    draws({0.5f});  // r = 0.125 s
    engine::RefDict* actions = dict({{"start", F(0)}, {"wait_stage_view", F(0.5f)}, {"enemy_view_start", F(3.0f)},
                                     {"enemy_mini", F(3.15f)}, {"enemy_normal", F(3.23f)},
                                     {"enemy_view_effect_end", F(3.28f)}, {"end", F(3.5f)}});
    auto* enemy = static_cast<BattleEnemyLayer*>(layer(7));
    enemy->actionWithDic(dict({{"actions", actions}}));
    engine::Node* skeleton = enemy->getSkeletonLayer();
    // The skeleton starts flattened to zero height and has no visible size until its entrance
    // begins.
    EXPECT_FLOAT_EQ(skeleton->getScaleY(), 0.0f);
    ASSERT_NE(enemy->getEntranceSprite(), nullptr);
    // The checks at 3.10 s and 3.14 s lie on either side of 3.125 s, only 0.04 s apart, so the
    // step has to be much finer than a usual frame.
    const float dt = 0.01f;
    auto run = [&](float seconds) {
        // Adding 0.5 rounds to the nearest frame count. Without it a quotient such as 3.10 / 0.01
        // that lands just under 310 would be cut to 309 and the timeline would lag.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) frames(1, dt);
    };
    run(3.10f);
    EXPECT_FALSE(enemy->isHide());
    run(0.04f);  // 3.14 s: past 3.0 + r
    EXPECT_TRUE(enemy->isHide());
    EXPECT_NEAR(skeleton->getScaleX(), 0.1f, 0.05f);
    EXPECT_GT(skeleton->getScaleY(), 1.0f);  // thin and tall
    // This reaches 3.64 s, later than the last time in the timeline even with the random offset
    // added: 3.5 + 0.125 = 3.625 s. The scales must have settled by then and the entrance sprite
    // faded out.
    run(0.5f);
    EXPECT_FLOAT_EQ(skeleton->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(skeleton->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(enemy->getEntranceSprite()->getScale(), 1.0f);
    EXPECT_EQ(enemy->getEntranceSprite()->getOpacity(), 0);
}

TEST_F(CharacterStageTest, PartyEntranceDashesIdlesThenStops) {
    auto* unitLayer = static_cast<BattleUnitLayer*>(layer(1));
    unitLayer->setEnable(true);
    engine::RefDict* actions = dict({{"start", F(0)}, {"wait_stage_view", F(0.5f)}, {"enemy_view_start", F(1.0f)},
                                     {"end", F(1.5f)}});
    unitLayer->actionWithDic(dict({{"actions", actions}}));
    EXPECT_EQ(unitLayer->getMotion()->getID(), MOTION_ID_DASH);
    // At 30 frames a second this is 1.1 s, past enemy_view_start at 1.0 s, where the dash must
    // have given way. The 20 frames after it bring the total to about 1.77 s, past the end at 1.5
    // s.
    frames(33);
    EXPECT_NE(unitLayer->getMotion()->getID(), MOTION_ID_DASH);
    frames(20);
    EXPECT_TRUE(unitLayer->isFinishRunAction());
    // Here "actions" is a string instead of a dictionary of times, so there is no timeline to run
    // and the layer counts as finished at once.
    unitLayer->actionWithDic(dict({{"actions", T("none")}}));
    EXPECT_TRUE(unitLayer->isFinishRunAction());
}

TEST_F(CharacterStageTest, AfterAnActionEachLivingLayerDrawsItsIdleDelayInSlotOrder) {
    layer(2)->setEnable(false);
    setHP(8, 0);
    // The delay is the draw times 0.3: 0.5 gives 0.15 and 0.75 gives 0.225. Layer 2 uses up the
    // 0.25 without starting a motion. If it skipped its draw, layer 7 would get 0.075 and one
    // value would be left over, so the order and number of draws matter.
    draws({0.5f, 0.25f, 0.75f});
    for (unsigned n : {1u, 2u, 7u, 8u}) layer(n)->setupForAfterAction();
    EXPECT_EQ(drawsLeft(), 0u);  // 1, 2 (disabled, still drawn) and 7; 8 is dead
    EXPECT_FLOAT_EQ(layer(1)->getMotion()->getDelay(), 0.15f);
    EXPECT_EQ(layer(2)->getMotion(), nullptr);
    EXPECT_FLOAT_EQ(layer(7)->getMotion()->getDelay(), 0.225f);
}

TEST_F(CharacterStageTest, BossEffectLayersRunOnTheLayerAndSkipUnknownNames) {
    BossCreators creators;
    BattleLayerEffect* known =
        layer(7)->createAndExecuteSpecialBossEffectLayer(dict({{"Name", T("aura")}}), enemy(7));
    ASSERT_NE(known, nullptr);
    frames(1);  // the layer runs the effect's delay, then the effect joins it
    EXPECT_EQ(known->getParent(), layer(7));
    // An unknown name and a null dictionary both give null, so a caller has to check the result
    // before using it.
    EXPECT_EQ(layer(7)->createAndExecuteSpecialBossEffectLayer(dict({{"Name", T("nope")}}), enemy(7)), nullptr);
    EXPECT_EQ(layer(7)->createAndExecuteSpecialBossEffectLayer(nullptr, enemy(7)), nullptr);
    // The dictionary sets neither flag, so these are the values an effect gets by default.
    EXPECT_FALSE(known->getWaitFinish());
    EXPECT_FALSE(known->getFinishedRemoveFlag());
    // An effect started this way becomes a child of the layer but does not enter the lists that
    // setupSpecialBoss() fills.
    EXPECT_EQ(layer(7)->getAllAddedEffectLayers(), nullptr);
}

TEST(SpectrumGenerator, CountsEveryCallAndSnapshotsOnTheInterval) {
    // An interval of 0 is raised to 1, the smallest that makes sense for counting calls.
    engine::RefPtr<SpectrumGenerator> zero(SpectrumGenerator::createWithUpdateInterval(0));
    EXPECT_EQ(zero->getUpdateInterval(), 1);
    engine::RefPtr<SpectrumGenerator> two(SpectrumGenerator::createWithUpdateInterval(2));
    // A null node yields no sprite, yet the call is counted. With interval 2, calls 1 and 2 return
    // null, call 3 a sprite, call 4 null and call 5 a sprite again.
    EXPECT_EQ(two->updateAndCreateSpectrum(nullptr), nullptr);
    EXPECT_EQ(two->getElapsedFlameCount(), 1);

    engine::RefPtr<engine::Node> node(engine::Node::create());
    // The fractional size shows that the texture width is cut, not rounded: 120.7 becomes 120
    // pixels.
    node->setContentSize(engine::Size(120.7f, 60.2f));
    // Position, anchor, mirrored scale and the anchor flag all get unusual values, so a snapshot
    // that alters one of them for drawing and does not put it back is caught below.
    node->setPosition(Vec2(30, 40));
    node->setAnchorPoint(Vec2(0.5f, 0));
    node->setScaleX(-1.5f);
    node->setIgnoresAnchorPointForPosition(true);
    EXPECT_EQ(two->updateAndCreateSpectrum(node.get()), nullptr);
    engine::Sprite* sprite = two->updateAndCreateSpectrum(node.get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFlipY());
    // The sprite takes over the node's scale, sign included, so the afterimage of a mirrored
    // character faces the same way.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), -1.5f);
    EXPECT_EQ(sprite->getTexture()->pixelsWide(), 120);
    EXPECT_EQ(node->getPosition(), Vec2(30, 40));
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(node->getScaleX(), -1.5f);
    EXPECT_TRUE(node->ignoresAnchorPointForPosition());
    EXPECT_EQ(two->updateAndCreateSpectrum(node.get()), nullptr);
    EXPECT_NE(two->updateAndCreateSpectrum(node.get()), nullptr);
    EXPECT_EQ(two->createSpectrum(nullptr), nullptr);
}

TEST_F(CharacterStageTest, AfterimagesFallOneZOrderBehindAndFade) {
    layer(1)->playIdlingMotion();
    layer(1)->setSpectrumEnable(true);
    // Images are added to the stage node beside the layer, so they are found by comparing its
    // child count with this one.
    const size_t before = root.stage.node->getChildrenCount();
    frames(3);
    EXPECT_EQ(root.stage.node->getChildrenCount(), before + 1);
    engine::Node* image = root.stage.node->getChildren().front();
    EXPECT_EQ(image->getLocalZOrder(), layer(1)->getLocalZOrder() - 1);
    // Ending the play stops new images. The old ones must fade and remove themselves, which brings
    // the count back to where it started.
    layer(1)->setupForAfterPlay();
    frames(20);
    EXPECT_EQ(root.stage.node->getChildrenCount(), before);
}

TEST_F(CharacterStageTest, TheClearPoseLoopsAfterItsWinAndTheStageWinIsWaitedFor) {
    layer(1)->playIdlingMotion();
    // The pose waits for the given 0.5 s first: it has not begun after 5 frames and is current
    // after 25. It registers no key, so nothing waits for it.
    layer(1)->setupForClearWithDuration(0.5f);
    frames(5);
    EXPECT_NE(layer(1)->getMotion()->getID(), MOTION_ID_CLEAR_WIN);
    frames(20);
    BattleCharacterMotion* clear = layer(1)->getMotion();
    ASSERT_EQ(clear->getID(), MOTION_ID_CLEAR_WIN);
    EXPECT_TRUE(keys().empty());
    frames(30);  // "win" has played out
    const engine::SkeletonTrackEntry* entry = clear->getSkeletonNode()->getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation, "win-loop");
    EXPECT_TRUE(entry->loop);

    // Unlike the clear pose, the stage win registers its key, and the key is gone once the motion
    // has played.
    layer(2)->setupForStageWin();
    EXPECT_EQ(keys(), std::vector<std::string>{"win"});
    frames(25);
    EXPECT_TRUE(keys().empty());
}

TEST_F(CharacterStageTest, ADashShowsUntilTheIdleDelayEndsAndADroppedOutUnitLeavesTheField) {
    layer(1)->playDashAndIdling(0.5f);
    frames(2);
    const engine::SkeletonTrackEntry* dash = layer(1)->getMotion()->getSkeletonNode()
                                                 ? layer(1)->getMotion()->getSkeletonNode()->getCurrent(0)
                                                 : nullptr;
    EXPECT_EQ(dash, nullptr);  // the idle's skeleton is not in place yet
    // A skeleton is tagged with its slot number plus the base. During the delay the idle is
    // already the current motion but has no skeleton node, so the child found here is still the
    // one left by the dash.
    engine::Node* shown = layer(1)->getSkeletonLayer()->getChildByTag(1 + BattleCharacterLayer::kSkeletonTagBase);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(static_cast<engine::SkeletonNode*>(shown)->getCurrent(0)->animation, "dash");
    frames(20);
    EXPECT_NE(layer(1)->getMotion()->getSkeletonNode(), nullptr);
    EXPECT_TRUE(keys().empty());

    // Dropping out disables and hides the layer and moves it to (-100, -200), outside the field.
    layer(2)->dropoutBattle();
    EXPECT_FALSE(layer(2)->isEnable());
    EXPECT_FALSE(layer(2)->isHide());
    EXPECT_EQ(layer(2)->getPosition(), Vec2(-100, -200));
}

TEST_F(CharacterStageTest, ASelectedCommandChangesTheIdleOnlyWhileTheBattleRunsAndTheUnitCharges) {
    layer(1)->playIdlingMotion();
    BattleCharacterMotion* idle = layer(1)->getMotion();
    // Both conditions are needed. The unit is charging from here on, so the first refusal comes
    // from the phase alone; the last one comes from the status alone.
    unit(1)->setATStatus(BattleCharacter::AT_STATUS_CHARGING);
    BattleSystem::sharedSystem()->changePhase(BattleSystem::PHASE_BATTLE_IN_ACTION_RUN);
    BattleSystem::sharedSystem()->updatePhase();
    EXPECT_FALSE(layer(1)->selectedCommand());
    EXPECT_EQ(layer(1)->getMotion(), idle);
    BattleSystem::sharedSystem()->changePhase(BattleSystem::PHASE_BATTLE_RUN);
    BattleSystem::sharedSystem()->updatePhase();
    EXPECT_TRUE(layer(1)->selectedCommand());
    EXPECT_NE(layer(1)->getMotion(), idle);
    EXPECT_TRUE(keys().empty());
    unit(1)->setATStatus(BattleCharacter::AT_STATUS_READY);
    // The successful call replaced the idle, so the pointer is read again before checking that a
    // refused call leaves it as it was.
    idle = layer(1)->getMotion();
    EXPECT_FALSE(layer(1)->selectedCommand());
    EXPECT_EQ(layer(1)->getMotion(), idle);
}

TEST_F(CharacterStageTest, ARevivalIsWaitedForAndShowsTheCharacterAgain) {
    layer(1)->setupForBeforeResurrection();
    EXPECT_TRUE(layer(1)->isEnable());
    EXPECT_TRUE(layer(1)->isHide());
    EXPECT_EQ(layer(1)->getMotion()->getID(), MOTION_ID_RESURRECTION);
    EXPECT_EQ(keys(), std::vector<std::string>{"resurrection"});
    EXPECT_TRUE(layer(1)->getInfoLayer()->isVisible());
    frames(25);
    EXPECT_TRUE(keys().empty());
    // A unit on the bench may be revived too, but it does not return to the field: its layer stays
    // disabled and sits at the same outside position as a dropped-out unit.
    unit(2)->setPositionStatus(BattleCharacter::POSITION_STATUS_BENCH);
    layer(2)->setupForBeforeResurrection();
    EXPECT_FALSE(layer(2)->isEnable());
    EXPECT_EQ(layer(2)->getPosition(), Vec2(-100, -200));
}

TEST_F(CharacterStageTest, ASpecialBossGetsItsFrontAndBackEffectLayers) {
    BossCreators creators;
    // The file name matches the m_card_id given to the character below. Front lists one known and
    // one unknown name, Back one known name, so two effects are expected in all.
    env.writeAsset("boss_conf/59001.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>AddCCBs</key>\n"
                   "<dict>\n<key>Front</key>\n<array>\n<dict><key>Name</key><string>aura</string></dict>\n"
                   "<dict><key>Name</key><string>nope</string></dict>\n</array>\n<key>Back</key>\n<array>\n"
                   "<dict><key>Name</key><string>aura</string></dict>\n</array>\n</dict>\n</dict>\n</plist>\n");
    BattleCharacter* boss = enemy(7);
    boss->getCharacterData()->setupWithData(dict({{"sboss_type", T("golem")}, {"m_card_id", engine::IntValue::create(59001)}}));
    boss->setupSpecialBoss();
    ASSERT_TRUE(boss->isSpecialBoss());
    engine::RefArray* bosses = engine::RefArray::create();
    bosses->append(dict({{"no", engine::IntValue::create(1)}, {"sboss_no", engine::IntValue::create(1)}}));
    data()->getStageData()->initSpecialBosses(bosses);

    layer(7)->setupSpecialBoss();
    ASSERT_NE(layer(7)->getAddedFrontEffectLayers(), nullptr);
    ASSERT_EQ(layer(7)->getAddedFrontEffectLayers()->count(), 1u);  // "nope" makes no effect
    ASSERT_EQ(layer(7)->getAddedBackEffectLayers()->count(), 1u);
    const int base = layer(7)->getSkeletonLayer()->getLocalZOrder();
    // The front effect is read again after the layer has dropped it, so the test holds its own
    // reference. The back effect is used only while the layer still owns it and needs none.
    engine::RefPtr<BattleLayerEffect> front(static_cast<BattleLayerEffect*>(layer(7)->getAddedFrontEffectLayers()->at(0)));
    auto* back = static_cast<BattleLayerEffect*>(layer(7)->getAddedBackEffectLayers()->at(0));
    // The offsets of 100 either way leave room between the skeleton and its effects for other
    // children of the layer.
    EXPECT_EQ(front->getLocalZOrder(), base + 100);
    EXPECT_EQ(back->getLocalZOrder(), base - 100);
    EXPECT_EQ(layer(7)->getAllAddedEffectLayers()->count(), 2u);

    // The argument picks the direction: 2 takes the effects to opacity 0 and 1 brings them back to
    // 255. They stay in the lists while invisible.
    layer(7)->fadeAddedEffectLayers(2);
    frames(20);
    EXPECT_EQ(front->getOpacity(), 0);
    EXPECT_EQ(back->getOpacity(), 0);
    layer(7)->fadeAddedEffectLayers(1);
    frames(20);
    EXPECT_EQ(front->getOpacity(), 255);

    // Another character drops them.
    layer(7)->setupWithCharacter(enemy(8));
    // Enemy 8 was not made a special boss, so this call has nothing to create and must clear both
    // lists and detach the old effects.
    layer(7)->setupSpecialBoss();
    EXPECT_EQ(layer(7)->getAllAddedEffectLayers(), nullptr);
    EXPECT_EQ(front->getParent(), nullptr);
}
