/*
 * Runs the character viewer as a whole scene, pushed through the scene manager and fed by scripted
 * replies instead of a network. The fixture starts on a plain title scene; a test first scripts
 * the answer to the master list request, then pushes the viewer and steps frames until its main
 * layer appears. The checks then read that layer, the shared battle system and the loading
 * indicator. The system and the installed factories outlive a single test, so teardown ends the
 * director, destroys the system and removes the factories.
 */
#ifdef VQ_DEV_TOOLS  // the developer screens exist only in development builds

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/SceneTestSupport.h"
#include "app/data/VQFileUtils.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "app/platform/Loading.h"
#include "battle/BattleManagerFactory.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleSkeletonStaging.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/DevToolsScenes.h"
#include "devtools/TestBattleCharacterLayer.h"
#include "devtools/TestBattleCharacterLayerFactory.h"
#include "devtools/TestBattleCharacterMainLayer.h"
#include "devtools/TestBattleCharacterScene.h"
#include "devtools/TestBattleLayer.h"
#include "devtools/TestBattleUnit.h"
#include "battle/Character.h"
#include "battle_view/BattleCharacterMotion.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Files.h"
#include "engine/sched/Clock.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"

namespace {

using Main = TestBattleCharacterMainLayer;

// The larger id stands first, so the order 10011, 10012 expected below does not come from keeping
// the order of the text.
const char* const kMaster = R"({
  "10012": {"id": 10012, "name": "Lancer", "atk_type": 2, "rare": 4, "size": 2, "move": 1, "attribute": 2},
  "10011": {"id": 10011, "name": "Swordsman", "atk_type": 1, "rare": 3, "size": 1, "move": 1, "attribute": 1}
})";

// Where the viewer is opened from and goes back to.
class CatchScene : public VQScene {
public:
    static CatchScene* create() { return engine::createWith<CatchScene>(); }
};

// Scene 32 on the game's own asset pack and battle machinery, over a scripted server.
class CharacterViewerSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // getenv gives null when the variable is unset, and a std::string must not be built from
        // null, hence the fallback to the current directory. A value of /src gives the asset root
        // /src/assets/.
        const char* source = std::getenv("VQ_SOURCE_DIR");
        engine::Files::shared().setAssetRoot(std::string(source ? source : ".") + "/assets/");
        engine::Files::shared().setSearchPaths({VQFileUtils::writablePathForApp()});
        // Installed by address: the factory is a member of this fixture, so TearDown has to remove
        // it before the fixture is destroyed.
        BattleManagerFactory::install(&factory);
        BattleSkeletonStaging::installShared();
        SceneManager* scenes = SceneManager::sharedManager();
        DevToolsScenes::registerScenes(scenes);
        // setFirst below looks the title scene up by its id, so its creator has to be registered
        // before that call.
        scenes->registerScene(scene_def::TITLE_SCENE, [] { return static_cast<VQScene*>(CatchScene::create()); });
        scenes->setFirst(scene_def::TITLE_SCENE);
        frame(2);
    }
    void TearDown() override {
        {
            // The inner block ends this pool's scope before the factories are removed and the base
            // teardown runs.
            engine::PoolScope pool;
            engine::Director::shared().end();
            engine::Director::shared().step(0);
            BattleSystem::Destroy();
        }
        BattleManagerFactory::install(nullptr);
        TestBattleCharacterLayerFactory::install(nullptr);
        SceneTest::TearDown();
    }
    // Call this before the viewer is pushed, since the viewer sends the request by itself while it
    // loads.
    void answerMaster(const std::string& json) {
        transport->on(engine::HttpMethod::Get, url("battle/out_datalist/1"),
                      engine::ScriptedReply::respond(200, encoded(json)));
    }
    static TestBattleCharacterScene* viewer() {
        // Null while another scene, or none, is running, so callers can poll it during a scene
        // change.
        return dynamic_cast<TestBattleCharacterScene*>(engine::Director::shared().runningScene());
    }
    // Goes from the running scene to its contents layer and searches that layer's direct children.
    // Each missing link gives null, which lets openViewer use the result as its loop condition.
    static Main* mainLayer() {
        TestBattleCharacterScene* scene = viewer();
        auto* root = scene ? dynamic_cast<TestBattleLayer*>(scene->getCurrentContentsLayer()) : nullptr;
        if (!root) return nullptr;
        for (engine::Node* child : root->getChildren())
            if (auto* found = dynamic_cast<Main*>(child)) return found;
        return nullptr;
    }
    // Frames until the viewer's screen is up; null when it never comes.
    Main* openViewer() {
        SceneManager::sharedManager()->push(scene_def::TEST_BATTLE_CHARACTER_SCENE);
        // The limit of 300 frames turns a viewer that never loads into a null result instead of an
        // endless loop, so callers assert on the result first.
        for (int i = 0; i < 300 && !mainLayer(); ++i) frame();
        return mainLayer();
    }

    BattleViewManagerFactory factory;
};

}  // namespace

TEST_F(CharacterViewerSceneTest, TheViewerFetchesTheMasterAndShowsTheFirstCharacterOnTheStoppedStage) {
    answerMaster(kMaster);
    Main* layer = openViewer();
    ASSERT_NE(layer, nullptr);
    bool got = false;
    // One matching request is enough; other requests on the transport do not disturb the check.
    for (const auto& request : transport->requests())
        got = got || (request.url == url("battle/out_datalist/1") && request.method == engine::HttpMethod::Get &&
                      request.body.empty());
    EXPECT_TRUE(got);
    auto* store = dynamic_cast<BattleDebugDataManager*>(BattleSystem::existingSystem()->getDataManager());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getDebugType(), BattleDebugDataManager::DEBUG_TYPE_CHARACTER);
    EXPECT_EQ(viewer()->getRunningLayerId(), TestBattleCharacterScene::LAYER_RUN_BATTLE);

    EXPECT_EQ(layer->getCharacterIds(), (std::vector<int>{10011, 10012}));
    // The viewer shows the very object the battle data holds as unit number 1, not a second unit
    // with equal data.
    EXPECT_EQ(static_cast<BattleUnit*>(layer->getCharacter()), store->getUnitByNumber(1));
    EXPECT_EQ(layer->getCharacter()->getCharacterData()->getMasterID(), 10011);
    ASSERT_NE(layer->getCharacterLayer()->getMotion(), nullptr);
    EXPECT_EQ(layer->getCharacterLayer()->getMotion()->getDataFilePath(), "attack.json");
    EXPECT_NE(layer->getCharacterLayer()->getMotion()->getSkeletonNode(), nullptr);

    // Once its loading screen has gone the battle stands still and the touches are the viewer's.
    for (int i = 0; i < 60; ++i) frame();
    // The phase is read twice, 60 frames apart. Equal values show that the battle does not advance
    // while the viewer is up.
    const int phase = BattleSystem::existingSystem()->getPhase();
    EXPECT_LE(phase, BattleSystem::PHASE_SETUP_STAGE);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(BattleSystem::existingSystem()->getPhase(), phase);
    EXPECT_TRUE(engine::TouchDispatcher::shared().isDispatchEnabled());
    EXPECT_FALSE(progress);
    EXPECT_EQ(viewer()->getDisplayedModalLayer(), nullptr);
}

TEST_F(CharacterViewerSceneTest, NextIdAfterItsRestAndBackToMenuLeavingTheSystemDestroyed) {
    answerMaster(kMaster);
    Main* layer = openViewer();
    ASSERT_NE(layer, nullptr);
    const unsigned generation = viewer()->getBattleGeneration();
    EXPECT_EQ(BattleSystem::currentGeneration(), generation);
    for (int i = 0; i < 20; ++i) frame();

    auto* next = dynamic_cast<engine::Button*>(layer->getControlLayer()->getChildByTag(Main::TAG_NEXT_ID));
    ASSERT_NE(next, nullptr);
    // The tap goes to the button's centre in world coordinates through the dispatcher, so it also
    // proves that touches reach the control layer.
    engine::TouchDispatcher::shared().tap(next->convertToWorldSpace(
        engine::Vec2(next->getContentSize().width / 2, next->getContentSize().height / 2)));
    // The new id loads only after a rest of half a second, so the index is read after the wait and
    // not straight after the tap.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(layer->getCurrentCharacterIndex(), 1);
    EXPECT_EQ(layer->getCharacter()->getCharacterData()->getMasterID(), 10012);

    auto* back = dynamic_cast<engine::Button*>(layer->getControlLayer()->getChildByTag(Main::TAG_BACK_TO_MENU));
    ASSERT_NE(back, nullptr);
    engine::TouchDispatcher::shared().tap(back->convertToWorldSpace(
        engine::Vec2(back->getContentSize().width / 2, back->getContentSize().height / 2)));
    frame(3);
    EXPECT_NE(dynamic_cast<CatchScene*>(engine::Director::shared().runningScene()), nullptr);
    // The scene still owned the current battle system, its generation being unchanged, so leaving
    // destroys it.
    EXPECT_EQ(BattleSystem::existingSystem(), nullptr);
}

TEST_F(CharacterViewerSceneTest, TheIndicatorShowsWhileTheMasterIsFetched) {
    // The last argument holds the reply back, so that after four frames the scene is still in its
    // data setting layer.
    transport->on(engine::HttpMethod::Get, url("battle/out_datalist/1"),
                  engine::ScriptedReply::respond(200, encoded(kMaster), 10));
    SceneManager::sharedManager()->push(scene_def::TEST_BATTLE_CHARACTER_SCENE);
    frame(4);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->getRunningLayerId(), TestBattleCharacterScene::LAYER_RUN_DATA_SETTING);
    EXPECT_TRUE(progress);
    EXPECT_EQ(mainLayer(), nullptr);
    for (int i = 0; i < 300 && !mainLayer(); ++i) frame();
    ASSERT_NE(mainLayer(), nullptr);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_FALSE(progress);
}

TEST_F(CharacterViewerSceneTest, LeavingAfterANewerBattleSystemLeavesThatOneAlone) {
    answerMaster(kMaster);
    ASSERT_NE(openViewer(), nullptr);
    TestBattleCharacterScene* scene = viewer();
    // The guard keeps the scene alive while its exit hook is called by hand.
    engine::RetainGuard keep(scene);
    const unsigned mine = scene->getBattleGeneration();
    // Destroying and asking again yields a system with another generation. The old scene must
    // notice the difference on exit and not destroy a system it does not own.
    BattleSystem::Destroy();
    BattleSystem* newer = BattleSystem::sharedSystem();  // the next scene's
    ASSERT_NE(newer->getGeneration(), mine);
    scene->onExitTransitionDidStart();
    EXPECT_EQ(BattleSystem::existingSystem(), newer);
}

TEST_F(CharacterViewerSceneTest, WithoutAnyMasterTheViewerSaysSo) {
    // A failed request must not stop the loading: the main layer still comes up, with an empty id
    // list and the notice text.
    transport->on(engine::HttpMethod::Get, url("battle/out_datalist/1"), engine::ScriptedReply::fail());
    Main* layer = openViewer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getCharacterIds().empty());
    EXPECT_EQ(layer->getInfoLabel()->getString(), Main::kNoMasterText);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_FALSE(progress);  // the root's entry took the indicator down
    EXPECT_TRUE(engine::TouchDispatcher::shared().isDispatchEnabled());
}

#endif  // VQ_DEV_TOOLS
