/*
 * Checks the layer manager, which passes direction data from the battle model to the views and
 * tracks what is still playing. playDirectionsOnLayer starts a fresh key list,
 * addPlayingDirectionKey adds entries and a finish report takes one away; the model may go on once
 * isPlayingDirections is false. Several tests put in a small view tree of their own that overrides
 * a call to catch what arrives. Such a tree lives on the test's stack, so the fixture's views are
 * set again before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BattleSystemTestSupport.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/node/Node.h"
#include "engine/platform/Log.h"
#include "engine/sched/Clock.h"

namespace {

class BattleLayerManagerTest : public BattleSystemTest {
protected:
    BattleLayerManager* layers() const { return system()->getLayerManager(); }
};

TEST_F(BattleLayerManagerTest, PlayingKeysAreRemovedOneEqualKeyAtATime) {
    EXPECT_FALSE(layers()->isPlayingDirections());
    layers()->addPlayingDirectionKey("attack");
    layers()->addPlayingDirectionKey("Damage");
    layers()->addPlayingDirectionKey("attack");
    layers()->receiveDirectionFinishFromLayer(nullptr, "unknown", "finish");
    EXPECT_EQ(layers()->getPlayingDirectionKeys().size(), 3u) << "an unknown key changes nothing";
    // Of the two equal keys the first goes and the second stays. Without a sender, an entry is
    // matched by its key alone.
    layers()->receiveDirectionFinishFromLayer(nullptr, "attack", "finish");
    EXPECT_EQ(layers()->getPlayingDirectionKeys(), (std::vector<std::string>{"Damage", "attack"}));
    // The last argument differs from report to report and has no part in which entry is removed.
    layers()->receiveDirectionFinishFromLayer(nullptr, "Damage", "damage");
    layers()->receiveDirectionFinishFromLayer(nullptr, "attack", "whatever");
    EXPECT_FALSE(layers()->isPlayingDirections());
}

TEST_F(BattleLayerManagerTest, PlayingADirectionStartsAFreshKeyListAndHandsEachEntryOn) {
    layers()->addPlayingDirectionKey("left over");
    engine::RefDict* play = engine::RefDict::create();
    play->set("target_motions", engine::RefArray::create());
    play->set("serif_character", engine::StringValue::create("ignored"));
    play->set("damage_data", engine::RefArray::create());
    layers()->playDirectionsOnLayer(play);
    EXPECT_FALSE(layers()->isPlayingDirections());
    // The serif entry leads to no view call, and the key left over from before is gone as well.
    EXPECT_EQ(views.calls, (std::vector<std::string>{"play motions", "play damage"}));
    layers()->addPlayingDirectionKey("x");
    layers()->setupForBeforePlay();
    EXPECT_FALSE(layers()->isPlayingDirections());
}

TEST_F(BattleLayerManagerTest, WithoutViewsNothingIsWaitedFor) {
    // Without a root view the "finished" queries answer true and the "playing" queries false, so a
    // model that waits on them cannot get stuck.
    layers()->setBattleLayer(nullptr);
    EXPECT_TRUE(layers()->isFinishedEnterBattleStatusLayers());
    EXPECT_TRUE(layers()->isFinishedPartyStatusEffects());
    EXPECT_TRUE(layers()->isFinishRunAction());
    EXPECT_FALSE(layers()->isPlayingEnemyDead());
    EXPECT_FALSE(layers()->isPlayingStageInfoCCB());
    layers()->removeLayers();
    layers()->playDirectionsOnLayer(nullptr);
    EXPECT_TRUE(views.calls.empty());
}

TEST_F(BattleLayerManagerTest, TheModelWaitsForViewsThatAreStillPlaying) {
    startBattle(battleJSON());
    views.enemyDeathPlaying = true;
    data()->killEnemyOfAll();
    system()->changePhase(BattleSystem::PHASE_BATTLE_DROP_COLLECT_RUN);
    // The phase has to hold for as long as the views report a death motion, even though the
    // enemies are already dead in the data.
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(system()->getPhase(), BattleSystem::PHASE_BATTLE_DROP_COLLECT_RUN);
    views.enemyDeathPlaying = false;
    // One step notices that the views are done; the new phase is seen after the step that follows.
    step();
    EXPECT_EQ(step(), BattleSystem::PHASE_BATTLE_END_INIT);
}

TEST_F(BattleLayerManagerTest, AReportRemovesItsSendersOwnEntryAndASweptSenderRemovesNothing) {
    // The dictionaries serve only as sender identities. Holding them in RefPtr keeps both alive,
    // so their addresses stay distinct.
    engine::RefPtr<engine::RefObject> first(engine::RefDict::create());
    engine::RefPtr<engine::RefObject> second(engine::RefDict::create());
    // Record one of a two-record list: its motion registers, then record two empties the list.
    layers()->playDirectionsOnLayer(engine::RefDict::create());
    layers()->addPlayingDirectionKey("attack", first.get());
    layers()->playDirectionsOnLayer(engine::RefDict::create());
    layers()->addPlayingDirectionKey("attack", second.get());
    layers()->addPlayingDirectionKey("Damage");
    // The first motion ends: its entry was swept away, so the running record keeps its keys.
    layers()->receiveDirectionFinishFromLayer(first.get(), "attack", "finish");
    // Matching by name alone would have removed the second sender's "attack" here and let the
    // running record end too early.
    EXPECT_EQ(layers()->getPlayingDirectionKeys(), (std::vector<std::string>{"attack", "Damage"}));
    // A character layer's "Damage" (it never registered it) takes the first equal entry.
    layers()->receiveDirectionFinishFromLayer(first.get(), "Damage", "damage");
    EXPECT_EQ(layers()->getPlayingDirectionKeys(), (std::vector<std::string>{"attack"}));
    layers()->receiveDirectionFinishFromLayer(second.get(), "attack", "finish");
    EXPECT_FALSE(layers()->isPlayingDirections());
}

#ifdef VQ_DEV_TOOLS
TEST_F(BattleLayerManagerTest, AKeyPendingOverTenSecondsIsLoggedOnceAndStillWaitedFor) {
    engine::Log::clear();
    layers()->addPlayingDirectionKey("stuck");
    // The clock is moved by hand past the ten seconds, so the test does not really wait.
    engine::Clock::advance(10.5);
    // Asked twice on purpose: the warning must not repeat, and logging it must not drop the key.
    EXPECT_TRUE(layers()->isPlayingDirections());
    EXPECT_TRUE(layers()->isPlayingDirections());
    size_t lines = 0;
    for (const engine::LogLine& line : engine::Log::lines()) lines += line.text.find("\"stuck\"") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}
#endif

TEST_F(BattleLayerManagerTest, DuplicateKeysNeedOneReportEach) {
    engine::RefPtr<engine::RefObject> a(engine::RefDict::create());
    engine::RefPtr<engine::RefObject> b(engine::RefDict::create());
    layers()->addPlayingDirectionKey("attack", a.get());
    layers()->addPlayingDirectionKey("attack", b.get());
    // The report takes the entry of b, although a registered the same key earlier; one entry is
    // still pending.
    layers()->receiveDirectionFinishFromLayer(b.get(), "attack", "finish");
    EXPECT_TRUE(layers()->isPlayingDirections());
    layers()->receiveDirectionFinishFromLayer(b.get(), "attack", "finish");  // b has none left: the first equal
    EXPECT_FALSE(layers()->isPlayingDirections());
    layers()->addPlayingDirectionKey("x");
    layers()->resetPlayingDirectionKeys();
    EXPECT_FALSE(layers()->isPlayingDirections());
}

TEST_F(BattleLayerManagerTest, EntriesOfTheWrongKindReachTheStageAsNull) {
    // Records for each call whether the list arrived as null, which the views must be ready to
    // receive.
    struct Catch : ScriptedViews::Stage {
        using Stage::Stage;
        std::vector<bool> nulls;
        void playDamageEffect(engine::RefArray* list) override { nulls.push_back(list == nullptr); }
        void playEffects(engine::RefArray* list) override { nulls.push_back(list == nullptr); }
    };
    struct Root : ScriptedViews {
        Catch catcher{*this};
        BattleStageViews* getStageLayer() override { return &catcher; }
    } root;
    layers()->setBattleLayer(&root);
    engine::RefDict* play = engine::RefDict::create();
    // A string where a list belongs arrives as null, but the call is still made. The empty array
    // below is a proper list and arrives as itself.
    play->set("damage_data", engine::StringValue::create("not a list"));
    play->set("effect_data", engine::RefArray::create());
    play->set("Transform", engine::StringValue::create("not a dictionary"));
    layers()->playDirectionsOnLayer(play);
    EXPECT_EQ(root.catcher.nulls, (std::vector<bool>{true, false}));
    // The manager would otherwise keep a pointer to the local root after it is destroyed.
    layers()->setBattleLayer(&views);
}

TEST_F(BattleLayerManagerTest, ChildrenOfTheEffectBaseLayerAreAddedFoundAndRemovedByTag) {
    struct BaseStage : ScriptedViews::Stage {
        using Stage::Stage;
        // The stage owns its base node through this pointer, so the node lives as long as the
        // stage.
        engine::RefPtr<engine::Node> base{engine::Node::create()};
        engine::Node* getEffectBaseLayer() override { return base.get(); }
    };
    struct Root : ScriptedViews {
        BaseStage withBase{*this};
        BattleStageViews* getStageLayer() override { return &withBase; }
    } root;
    EXPECT_EQ(layers()->getChildFromEffectBaseLayer(5), nullptr) << "the stage of these views has no base";
    layers()->setBattleLayer(&root);
    engine::Node* child = engine::Node::create();
    // The tag is the key for both lookup and removal, so it is set before the child is added.
    child->setTag(5);
    layers()->addChildToEffectBaseLayer(child);
    EXPECT_EQ(layers()->getChildFromEffectBaseLayer(5), child);
    layers()->removeChildToEffectBaseLayer(5);
    EXPECT_EQ(layers()->getChildFromEffectBaseLayer(5), nullptr);
    layers()->setBattleLayer(&views);
}

TEST_F(BattleLayerManagerTest, UnitPanelsRefreshOnlyForPartyUnits) {
    // Number 8 belongs to an enemy: the answer is false and no panel call is made, as the single
    // recorded call shows.
    EXPECT_FALSE(layers()->updateUnitStatusLayer(8));
    EXPECT_TRUE(layers()->updateUnitStatusLayer(2));
    EXPECT_EQ(views.calls, (std::vector<std::string>{"panel 2"}));
}

TEST_F(BattleLayerManagerTest, TheRevivalMotionEndsTheResurrectionOnlyInItsPhase) {
    startBattle(battleJSON());
    // Outside the resurrection phase the report is ignored, so a late or stray motion cannot
    // trigger the follow-up.
    layers()->receiveMotionFinishFromResurrection();
    EXPECT_TRUE(std::find(views.calls.begin(), views.calls.end(), "afterResurrection") == views.calls.end());
    // Holding the phase keeps it from moving on by itself, so it is still current when the report
    // arrives.
    holdPhases.push_back(BattleSystem::PHASE_RESURRECTION);
    system()->changePhase(BattleSystem::PHASE_RESURRECTION);
    step();
    ASSERT_EQ(system()->getPhase(), BattleSystem::PHASE_RESURRECTION);
    layers()->receiveMotionFinishFromResurrection();
    EXPECT_FALSE(std::find(views.calls.begin(), views.calls.end(), "afterResurrection") == views.calls.end());
}

TEST_F(BattleLayerManagerTest, TheWaveMovieBoxesItsTimesAsFloatsAndEndsTheBannerAfterFourSeconds) {
    struct Info : ScriptedViews::StageInfo {
        using StageInfo::StageInfo;
        // Keeps the dictionary alive after the call that delivered it, so its contents can be
        // checked later.
        engine::RefPtr<engine::RefDict> movie;
        void moveStageStart(engine::RefDict* actions) override { movie = actions; }
    };
    struct Root : ScriptedViews {
        Info banner{*this};
        BattleStageInfoViews* getStageInfoLayer() override { return &banner; }
    } root;
    layers()->setBattleLayer(&root);
    layers()->startMovieOfStageInfo();
    ASSERT_TRUE(root.banner.movie);
    auto* times = root.banner.movie->getAs<engine::RefDict>("actions");
    ASSERT_TRUE(times);
    EXPECT_EQ(times->keys(), (std::vector<std::string>{"start", "wait_stage_view", "enemy_view_start", "enemy_mini",
                                                       "enemy_normal", "enemy_view_effect_end", "end"}));
    // getAs gives null for a value boxed as another type, so the check below also proves that the
    // time is a float.
    auto* end = times->getAs<engine::FloatValue>("end");
    ASSERT_TRUE(end);
    EXPECT_FLOAT_EQ(end->value(), 3.5f);
    // The banner's own start is missing here because the override above stores the dictionary
    // instead of recording a call.
    EXPECT_EQ(root.calls, (std::vector<std::string>{"stage moveStageStart 3.800000", "stage moveStageStartToUnit 3.600000",
                                                   "info end after 4.000000"}));
    layers()->tutoStartMovieOfStageInfo();
    layers()->setBattleLayer(&views);
}

TEST_F(BattleLayerManagerTest, TheTutorialMovieNeverReachesTheEnemyView) {
    struct TutoStage : ScriptedViews::Stage {
        using ScriptedViews::Stage::Stage;
        engine::RefPtr<engine::RefDict> movie;
        void moveStageStartToUnit(engine::RefDict* actions) override { movie = actions; }
    };
    struct Root : ScriptedViews {
        TutoStage st{*this};
        BattleStageViews* getStageLayer() override { return &st; }
    } root;
    layers()->setBattleLayer(&root);
    layers()->tutoStartMovieOfStageInfo();
    ASSERT_TRUE(root.st.movie);
    auto* start = root.st.movie->getAs<engine::RefDict>("actions")->getAs<engine::FloatValue>("enemy_view_start");
    ASSERT_TRUE(start) << "a float, never an int";
    // 2147483648 is one more than the largest int, so this start time could not be boxed as one.
    // In seconds it lies so far ahead that the enemy view is not reached.
    EXPECT_EQ(start->value(), 2147483648.0f);
    layers()->setBattleLayer(&views);
}

}  // namespace
