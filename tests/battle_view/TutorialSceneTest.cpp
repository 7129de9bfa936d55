/*
 * Runs the tutorial battle through the scene manager, one engine step at a time. The fixture
 * registers the tutorial scene, start() saves a battle description and asks for the scene, and the
 * test's following step() makes it current. Two tests look at the started battle and the places of
 * its units. The other two first store a layer file that cannot be parsed, then expect the hub
 * scene and no stored post data.
 */
#include <gtest/gtest.h>

#include "BattleSceneSupport.h"
#include "app/server/PostData.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleStageLayer.h"
#include "battle_view/BattleTutoDataManager.h"
#include "battle_view/BattleTutoInfoLayer.h"
#include "battle_view/BattleTutoLayer.h"
#include "battle_view/BattleTutoScene.h"
#include "engine/scenefile/MemorySceneFiles.h"

using namespace battlescene;

namespace {

class TutorialScene : public BattleSceneTest {
protected:
    void registerBattleScene(SceneManager* scenes) override { BattleTutoScene::registerScenes(scenes); }
    void start() {
        engine::PoolScope pool;
        std::string json = engine::Fixtures::readFile(sourceDir() + "/tools/devserver/data/battles/tuto.json");
        // A failed ASSERT returns from start() alone, so the scene is not requested but the
        // calling test still goes on to its own checks.
        ASSERT_TRUE(BattleSystem::sharedSystem()->getDataManager()->saveBattleDataWithString(json));
        SceneManager::sharedManager()->replace(scene_def::BATTLE_TUTO_SCENE);
    }
    // A description that does not read: the scene goes back to the hub with nothing posted.
    void expectBackAtTheHubWhenUnreadable(const char* file) {
        // The broken text has to be in place before start(), or the scene would be built from the
        // ordinary description.
        engine::MemorySceneFiles::shared().put(file, "{ not a scene");
        start();
        step();
        step();
        EXPECT_NE(dynamic_cast<CatchScene*>(runningScene()), nullptr) << file;
        EXPECT_EQ(postedKeys(), 0u) << file;
    }
    // Loads the post data from storage, so the count shows what was saved and not what some live
    // object holds. The caller owns the loaded object, so the count is taken before the delete.
    static size_t postedKeys() {
        PostData* post = PostData::createWithLoadData();
        size_t n = post->getPostDatas()->count();
        delete post;
        return n;
    }
};

TEST_F(TutorialScene, StartsTheTutorialWithItsManagersAndAHiddenRoot) {
    // The step is static and outlives a scene. The 9 stands for a leftover from an earlier run
    // that starting must put back to 0.
    BattleTutoScene::_step = 9;
    start();
    step();
    EXPECT_EQ(BattleTutoScene::_step, 0);
    EXPECT_TRUE(GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG));
    EXPECT_NE(dynamic_cast<BattleTutoDataManager*>(BattleSystem::existingSystem()->getDataManager()), nullptr);
    auto* root = dynamic_cast<BattleTutoLayer*>(battleScene()->getCurrentContentsLayer());
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->isVisible());  // behind the loading screen until the battle starts
    ASSERT_NE(root->getTutoInfoLayer(), nullptr);
    EXPECT_EQ(battleScene()->getRequestedLayerId(), BattleScene::LAYER_RUN_BATTLE);
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_STAGE_INFO_RUN, 3000));
    EXPECT_TRUE(root->isVisible());
}

TEST_F(TutorialScene, UnitTwoStandsFiftyAboveItsFormationPlace) {
    start();
    step();
    auto* root = dynamic_cast<BattleTutoLayer*>(battleScene()->getCurrentContentsLayer());
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_STAGE_INFO_RUN, 3000));
    BattleStageLayer* stage = root->getStageLayer();
    ASSERT_NE(stage, nullptr);
    std::vector<engine::Vec2> shown;
    // The positions are copied now because setupUnitFormation() below overwrites them. Units count
    // from 1, so unit n is kept at shown[n - 1].
    for (unsigned n = 1; n <= 3; ++n) shown.push_back(stage->getCharacterLayerByNo(n)->getDefaultPosition());
    stage->setupUnitFormation();  // the places of an ordinary battle
    for (unsigned n = 1; n <= 3; ++n) {
        engine::Vec2 place = stage->getCharacterLayerByNo(n)->getDefaultPosition();
        EXPECT_FLOAT_EQ(shown[n - 1].x, place.x) << n;
        // With n == 2 the tutorial height must be place.y + 50. Units 1 and 3 must match the
        // ordinary place exactly, and x is the same for all three.
        EXPECT_FLOAT_EQ(shown[n - 1].y, place.y + (n == 2 ? 50.0f : 0.0f)) << n;
    }
}

TEST_F(TutorialScene, AnUnreadableOverlayReturnsToTheHubWithoutAPost) {
    // The overlay is refused before anything uses it.
    expectBackAtTheHubWhenUnreadable(BattleTutoInfoLayer::kFile);
}

TEST_F(TutorialScene, AnUnreadableRootReturnsToTheHubWithoutAPost) {
    expectBackAtTheHubWhenUnreadable(BattleTutoLayer::kCcbiFile);
}

}  // namespace
