#include <gtest/gtest.h>

#include <vector>

#include "BattleSystemTestSupport.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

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
    layers()->receiveDirectionFinishFromLayer(nullptr, "attack", "finish");
    EXPECT_EQ(layers()->getPlayingDirectionKeys(), (std::vector<std::string>{"Damage", "attack"}));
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
    EXPECT_EQ(views.calls, (std::vector<std::string>{"play target_motions", "play damage_data"}));
    layers()->addPlayingDirectionKey("x");
    layers()->setupForBeforePlay();
    EXPECT_FALSE(layers()->isPlayingDirections());
}

TEST_F(BattleLayerManagerTest, WithoutViewsNothingIsWaitedFor) {
    layers()->setViews(nullptr);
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
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(system()->getPhase(), BattleSystem::PHASE_BATTLE_DROP_COLLECT_RUN);
    views.enemyDeathPlaying = false;
    step();
    EXPECT_EQ(step(), BattleSystem::PHASE_BATTLE_END_INIT);
}

}  // namespace
