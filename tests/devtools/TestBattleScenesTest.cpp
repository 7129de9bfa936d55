/*
 * Drives the developer test battles through the scene manager, frame by frame, with scripted HTTP
 * replies in place of a network. A typical test scripts the answer for the command master or
 * stores one on disk, pushes a scene with open(), steps frames until a phase or a layer shows up,
 * and then reads layers, models, settings and saved files. The gauge and background fixtures build
 * on the same base and press buttons by calling their handlers. Replies have to be scripted before
 * the frame that sends the request, and lookups such as testRoot() give null until the scene has
 * got that far.
 */
#ifdef VQ_DEV_TOOLS  // the developer screens exist only in development builds

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/data/DebugSwitches.h"
#include "app/data/GameSettings.h"
#include "app/framework/ModalLayer.h"
#include "app/framework/VQAlertLayer.h"
#include "app/server/Base64.h"
#include "app/server/ServerBaseUrl.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleRandom.h"
#include "battle_view/BattleBGLayer.h"
#include "battle_view/BattleSceneSupport.h"
#include "battle_view/ScrolledTextureLayer.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/DevToolsScenes.h"
#include "devtools/TestBattleATLayer.h"
#include "devtools/TestBattleBGEditBox.h"
#include "devtools/TestBattleBGLayer.h"
#include "devtools/TestBattleBossScene.h"
#include "devtools/TestBattleBossSettingLayer.h"
#include "devtools/TestBattleCharacterLayerFactory.h"
#include "devtools/TestBattleDataSettingLayer.h"
#include "devtools/TestBattleEnemy.h"
#include "devtools/TestBattleLayer.h"
#include "devtools/TestBattleScene.h"
#include "devtools/TestBattleSceneSteps.h"
#include "devtools/TestBattleUnit.h"
#include "devtools/TestCommandPicker.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/node/ColorLayer.h"
#include "engine/platform/Settings.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Journal.h"
#include "engine/testing/ScriptedTransport.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"
#include "engine/ui/TableView.h"

namespace {

// Two usable commands and one entry that is no record. The picker has to list 5 and 30182 and pass
// over "note".
const char* const kMasterJSON =
    R"({"5":{"id":5,"name":"Quick jab","type":1,"target":1,"kind":3,"lv":1,"wait":90,"num":1,"atk_sum":60,"atk":60},)"
    R"("30182":{"id":30182,"name":"Storm","type":1,"target":3,"kind":3,"lv":3,"wait":180,"num":2,"atk_sum":200,"atk":100},)"
    R"("note":"not a record"})";

// Searches depth first and returns the first match: a child is tested before its own children, and
// its whole subtree before the next sibling. The starting node is not tested itself. A null node
// gives null, so a caller may pass a modal layer that might not be there.
template <class T>
T* findUnder(engine::Node* node) {
    if (!node) return nullptr;
    for (engine::Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* found = findUnder<T>(child)) return found;
    }
    return nullptr;
}

// Shared by the command, viewer, gauge, background and boss tests. It adds the scripted transport,
// the registered developer scenes and a menu scene at the bottom of the stack to the battle scene
// fixture.
class TestBattleScenes : public battlescene::BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        // Put in before the scenes are registered and the first frame runs, so no request of a
        // test can leave through a real transport.
        transport = std::make_shared<engine::ScriptedTransport>();
        engine::HttpClient::shared().setTransport(transport);
        SceneManager* scenes = SceneManager::sharedManager();
        DevToolsScenes::registerScenes(scenes);
        // The developer menu the test scenes are pushed over.
        scenes->registerScene(scene_def::DEBUG_SCENE, [] { return static_cast<VQScene*>(battlescene::CatchScene::create()); });
        // This scene is what remains when a test scene pops itself, so tests recognise a finished
        // run by finding CatchScene running.
        scenes->replace(scene_def::DEBUG_SCENE);
        frame();
    }
    // Takes back the static viewer factory and the shared HTTP client's transport before the base
    // fixture goes down; both would otherwise carry over into the next test.
    void TearDown() override {
        TestBattleCharacterLayerFactory::install(nullptr);
        engine::HttpClient::shared().resetForTests();
        BattleSceneTest::TearDown();
    }
    static std::string masterUrl() { return ServerBaseUrl::urlForPath("battle/out_datalist/2"); }
    // The master travels as base64 text inside a normal 200 reply, so even a refusal such as
    // {"error":9} arrives as a successful request and has to be told apart by its content.
    void answerMaster(const std::string& json) {
        transport->on(engine::HttpMethod::Get, masterUrl(), engine::ScriptedReply::respond(200, base64EncodeText(json)));
    }
    // Stores through the store's own save function, which leaves the file as an earlier successful
    // run would. Tests use it to have a master on disk before the fetch fails or is refused.
    static void storeMaster(const std::string& json) {
        ASSERT_TRUE(BattleDebugDataManager::saveTestCommandMaster(json));
    }
    // The raw bytes, so that comparing them before and after a run shows whether the file was
    // rewritten at all.
    static std::string storedMaster() { return engine::Files::shared().readBytes(TestCommandPicker::commandMasterPath()); }
    // A frame with the HTTP worker done before and after, so replies arrive on the next frame.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine::HttpClient::shared().waitIdle();
            step();
            engine::HttpClient::shared().waitIdle();
        }
    }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame, and one that comes true in the final frame still counts. The
    // bound turns a scene that hangs into a failed assertion.
    bool frameUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // The push alone does not make the scene the running one; the frame that follows does.
    void open(int scene) {
        SceneManager::sharedManager()->push(scene);
        frame();
    }
    // Null when another kind of scene runs, which makes it serve both as a check that a scene is
    // there and as a sign that it has left.
    template <class Scene>
    static Scene* running() {
        return dynamic_cast<Scene*>(engine::Director::shared().runningScene());
    }
    // Stays null while the scene still shows the setting layer or uses a plain battle root, so
    // waiting for a non-null result means waiting for the test battle's own root.
    static TestBattleLayer* testRoot() {
        VQScene* scene = runningScene();
        return scene ? dynamic_cast<TestBattleLayer*>(scene->getCurrentContentsLayer()) : nullptr;
    }
    // Null without a battle system or with a store of another kind. Callers that dereference the
    // result first wait for a battle phase or create the system themselves.
    static BattleDebugDataManager* debugStore() {
        BattleSystem* system = BattleSystem::existingSystem();
        return system ? dynamic_cast<BattleDebugDataManager*>(system->getDataManager()) : nullptr;
    }
    static VQAlertLayer* alertUnder(engine::Node* node) { return findUnder<VQAlertLayer>(node); }

    // Shared with the HTTP client; the fixture keeps its own reference to script replies and look
    // up the requests that were sent.
    std::shared_ptr<engine::ScriptedTransport> transport;
};

// --- The command test

TEST_F(TestBattleScenes, CommandTestFetchesTheMasterThenPlaysWithThePickerOverThePartyStatus) {
    answerMaster(kMasterJSON);
    std::vector<int> ids;
    // Notes a layer id only when it differs from the last one noted, so a layer that runs for many
    // frames appears once. The expected 1, 2, 3, 4 thus proves both the order and that no step is
    // repeated or left out.
    onFrame = [&ids] {
        auto* scene = running<TestBattleScene>();
        if (scene && (ids.empty() || ids.back() != scene->getRunningLayerId())) ids.push_back(scene->getRunningLayerId());
    };
    open(scene_def::TEST_BATTLE_SCENE);
    ASSERT_TRUE(frameUntil([] { return currentPhase() >= BattleSystem::PHASE_SETUP_STAGE; }));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));

    engine::RecordedHttpRequest sent{};
    // Copies out the last request made to this address and fails if there was none, so the checks
    // below cannot pass on the empty record.
    ASSERT_TRUE(transport->lastRequestTo(masterUrl(), &sent));
    EXPECT_EQ(sent.method, engine::HttpMethod::Get);
    EXPECT_EQ(sent.url, masterUrl());
    EXPECT_EQ(sent.tag, "GET command master.");
    EXPECT_TRUE(sent.body.empty()) << "no token, version or size values";
    ASSERT_FALSE(storedMaster().empty());

    TestBattleLayer* root = testRoot();
    ASSERT_NE(root, nullptr);
    TestCommandPicker* picker = root->getCommandPicker();
    ASSERT_NE(picker, nullptr);
    // The picker shares its parent with the party status and only covers it by a higher z-order.
    // It is 100 lower in height, which leaves a strip of the status visible.
    EXPECT_EQ(picker->getParent(), root->getPartyStatusPlaceholder());
    EXPECT_GT(picker->getLocalZOrder(), root->getPartyStatusLayer()->getLocalZOrder());
    EXPECT_FLOAT_EQ(picker->getContentSize().width, root->getPartyStatusLayer()->getContentSize().width);
    EXPECT_FLOAT_EQ(picker->getContentSize().height, root->getPartyStatusLayer()->getContentSize().height - 100);
    EXPECT_EQ(picker->getCommandIDs(), (std::vector<int>{5, 30182}));
    // From the first action on, every test character uses the first listed command.
    CharacterCommand* first = picker->getCommandByID(5);
    ASSERT_NE(first, nullptr);
    // The cast relies on every unit in the command test's store being a test unit. Comparing
    // pointers shows that they hold the picker's own command object and not one that merely looks
    // the same.
    for (engine::RefObject* o : engine::each(debugStore()->getUnits()))
        EXPECT_EQ(static_cast<TestBattleUnit*>(o)->getSelectedCommand(), first);
}

TEST_F(TestBattleScenes, CommandTestWaitsForItsMasterOnABlackScreenWithTheLogo) {
    // The checks on the logo's texture path need the image to be available as an asset.
    usePackagedAssets({"images/title/titlelogo.png"});
    // The third argument holds the reply back, so the scene is still waiting on layer 2 when the
    // checks run. With answerMaster the loading screen could already be gone.
    transport->on(engine::HttpMethod::Get, masterUrl(),
                  engine::ScriptedReply::respond(200, base64EncodeText(kMasterJSON), 30));
    open(scene_def::TEST_BATTLE_SCENE);
    frame();
    auto* scene = running<TestBattleScene>();
    ASSERT_NE(scene, nullptr);
    ModalLayer* modal = scene->getDisplayedModalLayer();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->getBGColorLayer()->getRgba(), (engine::Rgba8{0, 0, 0, 255}));
    // The modal may have no close button at all; if it has one, it must not be offered, since
    // there is nothing to go back to while the master is on its way.
    if (engine::Button* close = modal->getCloseButton()) {
        EXPECT_FALSE(close->isVisible());
    }
    engine::Sprite* logo = findUnder<engine::Sprite>(modal->getContentsNode());
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(logo->getTexture(), nullptr);
    EXPECT_NE(logo->getTexture()->path().find("images/title/titlelogo.png"), std::string::npos);
    EXPECT_FLOAT_EQ(logo->getPosition().x, modal->getContentSize().width / 2);
    // Centred across and at 80% of the height: in a modal 960 high the logo sits at y 768.
    EXPECT_FLOAT_EQ(logo->getPosition().y, modal->getContentSize().height * 0.8f);
    auto* layer = dynamic_cast<TestBattleDataSettingLayer*>(scene->getCurrentContentsLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getChildren().empty()) << "the layer itself shows nothing";
    EXPECT_EQ(scene->getRunningLayerId(), 2);
}

TEST_F(TestBattleScenes, CommandTestBackgroundIsDrawnByTheSeededGenerator) {
    std::vector<std::string> shown;
    for (int run = 0; run < 2; ++run) {
        storeMaster(kMasterJSON);
        // With a stored master and a failing fetch both runs take the same path to the battle, so
        // the seed is what decides the background.
        transport->on(engine::HttpMethod::Get, masterUrl(), engine::ScriptedReply::fail());
        open(scene_def::TEST_BATTLE_SCENE);
        // Seeded after the scene has opened and before the stage is built. Numbers drawn while
        // opening then cannot shift the sequence, and both runs draw the floor from the same
        // point.
        BattleRandom::shared().seed(7);
        ASSERT_TRUE(frameUntil([] { return currentPhase() >= BattleSystem::PHASE_SETUP_STAGE; }));
        BattleBGLayer* bg = findUnder<BattleBGLayer>(testRoot()->getStageLayer());
        ASSERT_NE(bg, nullptr);
        engine::Texture* floor = bg->getBackGroundByType(BattleBGLayer::TYPE_FLOOR)->getTexture();
        shown.push_back(floor ? floor->path() : "");
        SceneManager::sharedManager()->pop();
        // Lets the popped scene go before the next run pushes its own, so that the second run
        // starts from the menu again.
        frame(2);
    }
    EXPECT_EQ(shown[0], shown[1]);
}

TEST_F(TestBattleScenes, FailedFetchWithAStoredMasterGoesOnWithIt) {
    storeMaster(kMasterJSON);
    const std::string before = storedMaster();
    transport->on(engine::HttpMethod::Get, masterUrl(), engine::ScriptedReply::fail());
    open(scene_def::TEST_BATTLE_SCENE);
    ASSERT_TRUE(frameUntil([] { return testRoot() != nullptr; }));
    // A failed fetch must neither empty nor rewrite the stored file, as it is the only thing left
    // to play with.
    EXPECT_EQ(storedMaster(), before);
    EXPECT_TRUE(engine::Log::contains("the one of an earlier run plays"));
}

TEST_F(TestBattleScenes, RefusedMasterKeepsTheOldOne) {
    storeMaster(kMasterJSON);
    const std::string before = storedMaster();
    // This reply is valid JSON and comes with status 200 but holds no command record. Saving it
    // would destroy the master that works, so the stored bytes have to stay the same.
    answerMaster(R"({"error":9})");
    open(scene_def::TEST_BATTLE_SCENE);
    ASSERT_TRUE(frameUntil([] { return testRoot() != nullptr; }));
    EXPECT_EQ(storedMaster(), before);
}

TEST_F(TestBattleScenes, FailedFetchWithoutAnyMasterSaysSoAndItsOkLeaves) {
    transport->on(engine::HttpMethod::Get, masterUrl(), engine::ScriptedReply::fail());
    open(scene_def::TEST_BATTLE_SCENE);
    VQAlertLayer* alert = nullptr;
    // Looks under the running scene on each frame, as the alert appears only once the failed reply
    // has been handled. The pointer is kept for the checks that follow.
    ASSERT_TRUE(frameUntil([&alert] {
        alert = alertUnder(engine::Director::shared().runningScene());
        return alert != nullptr;
    }, 200));
    EXPECT_EQ(alert->getMessageLabel()->getString(), TestBattleDataSettingLayer::kNoMasterMessage);
    EXPECT_TRUE(engine::TouchDispatcher::shared().isDispatchEnabled()) << "the indicator is dismissed";
    EXPECT_EQ(running<TestBattleScene>()->getDisplayedModalLayer(), nullptr) << "the loading screen is gone";
    // No battle phase was ever entered: without a master the scene stops at its second step.
    EXPECT_EQ(currentPhase(), BattleSystem::PHASE_INVALID);
    {
        // The OK handler may take the alert out of the tree while it is still running. The guard
        // keeps the object alive through the call, and the block drops it before the next frames
        // are stepped.
        engine::RetainGuard keep(alert);
        alert->menuAlertOK(alert->getOkItem());
    }
    ASSERT_TRUE(frameUntil([] { return running<TestBattleScene>() == nullptr; }, 50));
    EXPECT_NE(running<battlescene::CatchScene>(), nullptr);
}

TEST_F(TestBattleScenes, EachRunHasItsOwnBattleSystemAndTouchesNothingOfThePlayers) {
    storeMaster(kMasterJSON);
    const std::string units = VQFileUtils::writablePathForUser() + "sv_battle_units.plist";
    unsigned generations[2] = {0, 0};
    // Iterates by reference so that each pass fills its own slot; with copies both numbers would
    // stay 0.
    for (unsigned& generation : generations) {
        answerMaster(kMasterJSON);
        open(scene_def::TEST_BATTLE_SCENE);
        ASSERT_TRUE(frameUntil([] { return currentPhase() >= BattleSystem::PHASE_SETUP_STAGE; }));
        generation = BattleSystem::existingSystem()->getGeneration();
        // Forces the save files out during the run, so the checks after the loop can tell which
        // directory they were written to.
        debugStore()->saveAll();
        SceneManager::sharedManager()->pop();
        frame(2);
    }
    EXPECT_NE(generations[0], generations[1]);
    EXPECT_FALSE(engine::Files::shared().exists(units));
    // The positive half of the check: without it a save that wrote nothing at all would pass as
    // leaving the player's files alone.
    EXPECT_TRUE(engine::Files::shared().exists(VQFileUtils::writablePathForAppDebug() + "sv_battle_units.plist"));
}

TEST_F(TestBattleScenes, AnOldScenesDestructorLeavesTheNextSystemAlone) {
    answerMaster(kMasterJSON);
    engine::RefPtr<TestBattleScene> old = TestBattleScene::create();
    const unsigned oldGeneration = old->getBattleGeneration();
    // Removes the first scene's battle system while that scene still lives, so the second scene
    // has to get a system with a new generation number.
    BattleSystem::Destroy();
    engine::RefPtr<TestBattleScene> next = TestBattleScene::create();
    const unsigned nextGeneration = next->getBattleGeneration();
    ASSERT_NE(oldGeneration, nextGeneration);
    // Runs the old scene's destructor while the next system is in use. The destructor may only
    // destroy a system whose generation is its own; going by mere existence it would pull the
    // system from under the new scene.
    old.reset();
    ASSERT_NE(BattleSystem::existingSystem(), nullptr);
    EXPECT_EQ(BattleSystem::existingSystem()->getGeneration(), nextGeneration);
}

TEST_F(TestBattleScenes, SkipSwitchEndsTheCommandTestAtOnce) {
    // Set before the scene opens, so the battle finds the switch on from its first step.
    engine::Settings::shared().setBool("def_battle_skip", true);
    answerMaster(kMasterJSON);
    open(scene_def::TEST_BATTLE_SCENE);
    ASSERT_TRUE(frameUntil([] { return running<TestBattleScene>() == nullptr; }, 400));
    EXPECT_TRUE(passed(BattleSystem::PHASE_GOTO_WEB));
    // The stage phase must not even be passed through: the skip goes straight to the web phase,
    // and the web scene is the one last asked for.
    EXPECT_FALSE(passed(BattleSystem::PHASE_SETUP_STAGE));
    EXPECT_EQ(SceneManager::sharedManager()->lastRequestedSceneId(), scene_def::WEB_SCENE);
}

// --- The character viewer's battle, with a stand-in for the viewer's main layer

class FakeViewerFactory : public TestBattleCharacterLayerFactory {
public:
    // Counts its calls, so the test can prove the main layer is made exactly once, and tags the
    // layer so it can be found among the root's children.
    engine::Node* createMainLayer() override {
        ++made;
        engine::Layer* layer = engine::Layer::create();
        layer->setTag(kTag);
        return layer;
    }
    static constexpr int kTag = 4242;
    int made = 0;
};

// Uses the plain battle scene's flow with the test root and the character debug type. That is
// enough to reach the root's viewer behaviour without the viewer itself.
class ViewerStandInScene : public BattleScene {
public:
    static ViewerStandInScene* create() { return engine::createWith<ViewerStandInScene>(); }
    bool init() override {
        if (!BattleScene::init()) return false;
        // Comes after the base init and before the scene runs a step, so the battle data is loaded
        // into the debug store, with the character type already set.
        BattleSystem::sharedSystem()->changeManagerToDebug();
        if (auto* store = dynamic_cast<BattleDebugDataManager*>(BattleSystem::sharedSystem()->getDataManager()))
            store->setDebugType(BattleDebugDataManager::DEBUG_TYPE_CHARACTER);
        return true;
    }
    VQLayer* createBattleLayer() override { return TestBattleLayer::createFromCcbi(); }
};

TEST_F(TestBattleScenes, ViewerBattleKeepsOnlyTheStageAddsTheMainLayerAndStandsStill) {
    // Has to be installed before the scene opens, because the root layer asks for the main layer
    // while the battle is starting.
    FakeViewerFactory factory;
    TestBattleCharacterLayerFactory::install(&factory);
    SceneManager::sharedManager()->registerScene(scene_def::TEST_BATTLE_CHARACTER_SCENE,
                                                 [] { return static_cast<VQScene*>(ViewerStandInScene::create()); });
    open(scene_def::TEST_BATTLE_CHARACTER_SCENE);
    ASSERT_TRUE(frameUntil([] { return currentPhase() > BattleSystem::PHASE_BATTLE_INIT_FINISH; }, 600));
    const int phase = currentPhase();
    // Sixty more frames with the phase unchanged show that the model has been stopped, not that it
    // is merely slow to move on.
    frame(60);
    EXPECT_EQ(currentPhase(), phase) << "the model does not advance any more";
    TestBattleLayer* root = testRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(factory.made, 1);
    EXPECT_NE(root->getChildByTag(FakeViewerFactory::kTag), nullptr);
    EXPECT_EQ(root->getStagePlaceholder()->getParent(), root);
    // The root still hands out these four placeholders after they are removed; only their parent
    // is gone. Code that uses the getters therefore cannot take a non-null result as a sign that
    // the placeholder is on screen.
    for (engine::Layer* removed : {root->getATPlaceholder(), root->getBattleInfoPlaceholder(),
                                   root->getPartyStatusPlaceholder(), root->getStageInfoPlaceholder()})
        EXPECT_EQ(removed->getParent(), nullptr);
    ASSERT_EQ(debugStore()->getUnits()->count(), 1u);
}

// --- The gauge test

class GaugeTest : public TestBattleScenes {
protected:
    // The panel lives inside the modal layer, not in the scene's contents. The wait's result is
    // not checked here: when the panel never comes the helper returns null, and each test asserts
    // on that.
    TestBattleATLayer* openPanel() {
        open(scene_def::TEST_BATTLE_AT_SCENE);
        TestBattleATLayer* panel = nullptr;
        frameUntil([&panel] {
            VQScene* scene = runningScene();
            ModalLayer* modal = scene ? scene->getDisplayedModalLayer() : nullptr;
            panel = findUnder<TestBattleATLayer>(modal);
            return panel != nullptr;
        });
        return panel;
    }
    // Null for a tag that belongs to a slider or to nothing, because of the cast.
    static engine::Button* button(TestBattleATLayer* panel, int tag) {
        return dynamic_cast<engine::Button*>(panel->getChildByTag(tag));
    }
    // Calls the handler directly and so skips the touch dispatcher; touch priorities are tested
    // separately.
    static void press(TestBattleATLayer* panel, int tag) {
        panel->actionOfButton(button(panel, tag), engine::ControlEvent::TOUCH_UP_INSIDE);
    }
};

TEST_F(GaugeTest, PanelComesAfterTheLoadingScreenWithUnitThreeAgainstEnemyNine) {
    TestBattleATLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(currentPhase(), BattleSystem::PHASE_BATTLE_INIT_FINISH);
    ASSERT_NE(panel->getTestUnit(), nullptr);
    ASSERT_NE(panel->getTestEnemy(), nullptr);
    EXPECT_EQ(panel->getTestUnit()->getCharacterNumber(), 3u);
    EXPECT_EQ(panel->getTestEnemy()->getCharacterNumber(), 9u);
    for (engine::RefObject* o : engine::each(debugStore()->getUnits())) {
        auto* c = static_cast<BattleCharacter*>(o);
        // Holds in both directions: unit 3 has to be alive and every other unit in the store has
        // to be down, so that only one gauge moves on the unit side.
        EXPECT_EQ(c->isAlive(), c->getCharacterNumber() == 3) << c->getCharacterNumber();
    }
    // The labels are written by the panel's update, so one more frame fills them with the
    // characters' values in place of their starting texts.
    frame();
    EXPECT_EQ(panel->getATSpeedRateLabel()->getString(), "AT Rate : 0.000500\n (def: 0.000500)");
    // rfind with position 0 can match only at the very start, so this is a "begins with" test. The
    // agility figure itself is left open because it comes from the character.
    EXPECT_EQ(panel->getUnitAgilityLabel()->getString().rfind("Agility : ", 0), 0u);
    EXPECT_NE(panel->getUnitAgilityLabel()->getString().find(" /150"), std::string::npos);
    EXPECT_EQ(panel->getUnitWaitLabel()->getString().rfind("Wait : ", 0), 0u);
    EXPECT_EQ(panel->getUnitProgressLabel()->getString().rfind("Progress (1frame)\n   rate : 0.000500\nspeed : ", 0), 0u);
}

TEST_F(GaugeTest, PanelShowsInATransparentModalWithoutCloseButton) {
    TestBattleATLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    ModalLayer* modal = runningScene()->getDisplayedModalLayer();
    // Alpha 0 keeps the battle visible behind the panel, while the loading screen before it used
    // alpha 255.
    EXPECT_EQ(modal->getBGColorLayer()->getRgba(), (engine::Rgba8{0, 0, 0, 0}));
    if (engine::Button* close = modal->getCloseButton()) {
        EXPECT_FALSE(close->isVisible());
    }
    BattlePartyStatusLayer* status = testRoot()->getPartyStatusLayer();
    ASSERT_NE(status, nullptr);
    // The panel takes the party status's size and starts at the modal's origin with its anchor at
    // the bottom left, so positions inside it can be worked out from its own width and height.
    EXPECT_FLOAT_EQ(panel->getContentSize().width, status->getContentSize().width);
    EXPECT_FLOAT_EQ(panel->getContentSize().height, status->getContentSize().height);
    EXPECT_FLOAT_EQ(panel->getAnchorPoint().x, 0);
    EXPECT_FLOAT_EQ(panel->getAnchorPoint().y, 0);
    EXPECT_FLOAT_EQ(panel->getPosition().x, 0);
    EXPECT_FLOAT_EQ(panel->getPosition().y, 0);
}

TEST_F(GaugeTest, PanelComesBackWhenThePauseOverlayCloses) {
    TestBattleATLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    TestBattleLayer* root = testRoot();
    root->displayPauseLayer();
    // The pause overlay takes the place of the displayed modal, so the panel cannot be found while
    // it is up. Closing it has to bring back the same panel object, not a new one.
    EXPECT_EQ(findUnder<TestBattleATLayer>(runningScene()->getDisplayedModalLayer()), nullptr);
    root->dismissPauseLayer();
    EXPECT_EQ(findUnder<TestBattleATLayer>(runningScene()->getDisplayedModalLayer()), panel);
    // Showing the panel again runs its entry once more. An unchanged child count after two frames
    // proves that the labels and buttons were not added a second time.
    const int children = static_cast<int>(panel->getChildren().size());
    frame(2);
    EXPECT_EQ(static_cast<int>(panel->getChildren().size()), children) << "built once";
}

TEST_F(GaugeTest, AgilityButtonsAreBoundedByTheSliderAndFullAgilityStillAdvances) {
    TestBattleATLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    TestBattleUnit* unit = panel->getTestUnit();
    // Setting the slider fires its action as a drag would, which passes 150 on to the unit.
    panel->getUnitAgilitySlider()->setValue(150);
    press(panel, TestBattleATLayer::TAG_UNIT_PLUS);
    // 150 + 10 would be 160, but the slider's maximum holds it at 150 and the unit gets the
    // bounded value. The minus button then starts from 150 and not from 160, which gives 140.
    EXPECT_FLOAT_EQ(unit->getTestAgility(), 150);
    EXPECT_FLOAT_EQ(panel->getUnitAgilitySlider()->getValue(), 150);
    press(panel, TestBattleATLayer::TAG_UNIT_MINUS);
    EXPECT_FLOAT_EQ(unit->getTestAgility(), 140);
    panel->getUnitAgilitySlider()->setValue(150);
    EXPECT_GT(unit->getProgressSpeed(), 0.0f) << "0.1 x the AT speed";
    press(panel, TestBattleATLayer::TAG_WAIT_RESET);
    // One button resets both waits to 200, so the two gauges start level and can be compared.
    EXPECT_FLOAT_EQ(unit->getWait(), 200);
    EXPECT_FLOAT_EQ(panel->getTestEnemy()->getWait(), 200);
}

TEST_F(GaugeTest, LabelsShowTheCharactersValuesEveryFrame) {
    TestBattleATLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    TestBattleUnit* unit = panel->getTestUnit();
    TestBattleEnemy* enemy = panel->getTestEnemy();
    // One slider serves both characters: the single change has to reach the unit and the enemy
    // alike, and the label is rewritten at once without waiting for a frame.
    panel->getATSpeedRateSlider()->setValue(0.002f);
    EXPECT_EQ(panel->getATSpeedRateLabel()->getString(), "AT Rate : 0.002000\n (def: 0.000500)");
    EXPECT_FLOAT_EQ(unit->getTestATSpeed(), 0.002f);
    EXPECT_FLOAT_EQ(enemy->getTestATSpeed(), 0.002f);
    panel->getEnemyAgilitySlider()->setValue(-20);
    EXPECT_FLOAT_EQ(enemy->getTestAgility(), -20);
    press(panel, TestBattleATLayer::TAG_WAIT_RESET);
    // Refreshes the labels by hand. Stepping a frame would let the battle run on and move the
    // waits away from the 200 just set.
    panel->update(0);
    char agility[64];
    std::snprintf(agility, sizeof agility, "Agility : %.0f /150", unit->getAgilityWithApplyBuffEffect());
    EXPECT_EQ(panel->getUnitAgilityLabel()->getString(), agility);
    EXPECT_EQ(panel->getUnitWaitLabel()->getString(), "Wait : 200");
    EXPECT_EQ(panel->getEnemyWaitLabel()->getString(), "Wait : 200");
    char progress[160];
    // The expected text is built from the enemy's own getters, so the check is that the label
    // shows the model's values, whatever they are at this moment.
    std::snprintf(progress, sizeof progress, "Progress (1frame)\n   rate : %f\nspeed : %f\n   wait : %f",
                  enemy->getTestATSpeed(), enemy->getProgressSpeed(), enemy->getTestProgressWait());
    EXPECT_EQ(panel->getEnemyProgressLabel()->getString(), progress);
}

TEST_F(GaugeTest, EachCharacterGetsItsOwnBuffObject) {
    TestBattleATLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    TestBattleUnit* unit = panel->getTestUnit();
    TestBattleEnemy* enemy = panel->getTestEnemy();
    const float before = unit->getAgilityWithApplyBuffEffect();
    press(panel, TestBattleATLayer::TAG_BUFF_PLUS);
    ASSERT_EQ(unit->getBuffEffects()->count(), 1u);
    ASSERT_EQ(enemy->getBuffEffects()->count(), 1u);
    auto* unitBuff = unit->getBuffEffects()->atAs<BattleBuffEffect>(0);
    auto* enemyBuff = enemy->getBuffEffects()->atAs<BattleBuffEffect>(0);
    // A shared object would be counted down once for each character that holds it, so the three
    // turns would run out too early.
    EXPECT_NE(unitBuff, enemyBuff);
    EXPECT_EQ(unitBuff->getEffectValue(), 50);
    EXPECT_EQ(enemyBuff->getEffectValue(), 50);
    EXPECT_EQ(unitBuff->getEffectiveTurn(), 3);
    EXPECT_FLOAT_EQ(unitBuff->getPercentage(), 100);
    unitBuff->countDownTurn();
    EXPECT_EQ(enemyBuff->getEffectiveTurn(), 3) << "one character's count-down leaves the other's buff";
    // An agility of 150 is already at the upper bound, where +50 changes nothing; the rise can be
    // seen only from below it.
    if (before < 150) {
        EXPECT_GT(unit->getAgilityWithApplyBuffEffect(), before);
    }
}

TEST_F(GaugeTest, ControlsAndThePlaySpeedControllerTakeTouchesAboveTheModal) {
    TestBattleATLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Walks the tags as plain numbers, so a new control's tag has to stay within this unbroken run
    // for the loop to cover it.
    for (int tag = TestBattleATLayer::TAG_UNIT_AGILITY_SLIDER; tag <= TestBattleATLayer::TAG_BUFF_MINUS; ++tag) {
        auto* control = dynamic_cast<engine::Layer*>(panel->getChildByTag(tag));
        ASSERT_NE(control, nullptr) << tag;
        // A lower number is served earlier. The panel's controls need to come before the modal,
        // which would otherwise take their touches.
        EXPECT_EQ(control->getTouchPriority(), -148) << tag;
    }
    auto* controller = findUnder<BattleProgressController>(panel);
    ASSERT_NE(controller, nullptr) << "moved from the stage onto the panel";
    EXPECT_EQ(controller->getTouchPriority(), -138);
    // The two buttons stand 10 ahead of the controller that contains them, so a tap reaches the
    // button first.
    EXPECT_EQ(controller->getStopButton()->getTouchPriority(), -148);
    EXPECT_EQ(controller->getFastButton()->getTouchPriority(), -148);
    // Still the battle's: fast play and back.
    controller->buttonTapAction(controller->getFastButton(), engine::ControlEvent::TOUCH_UP_INSIDE);
    frame(2);
    EXPECT_EQ(BattleSystem::existingSystem()->getPlayMode(), BattleSystem::PLAY_MODE_FAST);
}

TEST_F(GaugeTest, PlaySpeedButtonsOnThePanelSwitchFastNormalAndStop) {
    TestBattleATLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    auto* controller = findUnder<BattleProgressController>(panel);
    ASSERT_NE(controller, nullptr);
    BattleSystem* system = BattleSystem::existingSystem();
    controller->buttonTapAction(controller->getFastButton(), engine::ControlEvent::TOUCH_UP_INSIDE);
    frame(2);
    EXPECT_EQ(system->getPlayMode(), BattleSystem::PLAY_MODE_FAST);
    // The same button switches back: a second tap returns to normal play. The frames after each
    // tap let the system take the change over.
    controller->buttonTapAction(controller->getFastButton(), engine::ControlEvent::TOUCH_UP_INSIDE);
    frame(2);
    EXPECT_EQ(system->getPlayMode(), BattleSystem::PLAY_MODE_NORMAL);
    // Stop pauses the running battle.
    ASSERT_TRUE(frameUntil([system] {
        // Waits until no phase change is pending and the battle is really running, either between
        // actions or within one. A pause asked for earlier could compete with a change already
        // under way.
        const int phase = system->getPhase();
        return phase == system->getRequestedPhase() &&
               (phase == BattleSystem::PHASE_BATTLE_RUN || phase == BattleSystem::PHASE_BATTLE_IN_ACTION_RUN);
    }, 600));
    controller->buttonTapAction(controller->getStopButton(), engine::ControlEvent::TOUCH_UP_INSIDE);
    // Reads the requested phase, because no frame has run since the tap and the current phase has
    // not changed yet.
    EXPECT_EQ(system->getRequestedPhase(), BattleSystem::PHASE_BATTLE_PAUSE_INIT);
}

TEST_F(GaugeTest, APanelWithoutItsCharactersShowsDashesAndActsOnNothing) {
    TestBattleATLayer* panel = TestBattleATLayer::create();
    // This panel is in no scene, so nothing else is sure to keep it alive while the test uses it.
    engine::RetainGuard keep(panel);
    panel->setContentSize(engine::Size(640, 500));
    panel->initSubLayers();
    // No battle supplies a unit or an enemy here, so both pointers stay null and each step that
    // follows has to cope with that.
    panel->setupForStart();
    panel->update(1.0f / 30);
    EXPECT_EQ(panel->getTestUnit(), nullptr);
    EXPECT_EQ(panel->getUnitAgilityLabel()->getString(), "Agility : -");
    EXPECT_EQ(panel->getEnemyWaitLabel()->getString(), "Wait : -");
    // Starts at the first button, as the sliders come before it and are not what press expects.
    // Each handler has to return without touching a character.
    for (int tag = TestBattleATLayer::TAG_UNIT_PLUS; tag <= TestBattleATLayer::TAG_BUFF_MINUS; ++tag) press(panel, tag);
    panel->updateCharacterAgility(nullptr, 10);
    EXPECT_EQ(panel->getATSpeedRateLabel()->getString(), "AT Rate : 0.000500\n (def: 0.000500)");
}

// Where the panel puts each control, top down from the panel's height.
TEST_F(GaugeTest, PanelLaysItsControlsOutTopDown) {
    // Only initSubLayers is called, so the labels still carry their starting texts and no battle
    // is needed.
    TestBattleATLayer* panel = TestBattleATLayer::create();
    engine::RetainGuard keep(panel);
    const float w = 640;
    const float h = 500;
    panel->setContentSize(engine::Size(w, h));
    panel->initSubLayers();
    // Font sizes follow the window's width against a design width of 640: in a window 1280 wide
    // the scale is 2 and the 16 point labels become 32.
    const float scale = engine::Director::shared().windowSize().width / 640;

    // On the 640 x 500 panel the unit's column is at x 160 and the enemy's at x 480. The rows are
    // counted from the top, so h - 30 puts the agility labels at y 470.
    struct Label { engine::TextLabel* label; float x; float y; const char* text; };
    for (const Label& l : {Label{panel->getUnitAgilityLabel(), w / 4, h - 30, "Unit AGI"},
                           Label{panel->getEnemyAgilityLabel(), 3 * w / 4, h - 30, "Enemy AGI"},
                           Label{panel->getUnitWaitLabel(), w / 4, h - 60, "Unit Wait"},
                           Label{panel->getEnemyWaitLabel(), 3 * w / 4, h - 60, "Enemy Wait"},
                           Label{panel->getUnitProgressLabel(), w / 4, h - 120, "Unit Prog"},
                           Label{panel->getEnemyProgressLabel(), 3 * w / 4, h - 120, "Enemy Prog"},
                           Label{panel->getATSpeedRateLabel(), w / 2, h - 320, "AT Speed : 0.000500"}}) {
        SCOPED_TRACE(l.text);
        ASSERT_NE(l.label, nullptr);
        EXPECT_EQ(l.label->getString(), l.text);
        EXPECT_EQ(l.label->getFontName(), "Helvetica-Bold");
        EXPECT_FLOAT_EQ(l.label->getFontSize(), 16 * scale);
        EXPECT_FLOAT_EQ(l.label->getPosition().x, l.x);
        EXPECT_FLOAT_EQ(l.label->getPosition().y, l.y);
    }

    // The agility range ends at 150, the same bound the character applies, but stops at -3000,
    // well inside the character's own -9999. The two agility sliders sit at y 310 and the rate
    // slider at y 130.
    struct Slider { int tag; float x; float y; float min; float max; };
    for (const Slider& s : {Slider{100, w / 4, h - 190, -3000, 150}, Slider{101, 3 * w / 4, h - 190, -3000, 150},
                            Slider{102, w / 2, h - 370, 0.00001f, 0.01f}}) {
        SCOPED_TRACE(s.tag);
        auto* slider = dynamic_cast<engine::Slider*>(panel->getChildByTag(s.tag));
        ASSERT_NE(slider, nullptr);
        EXPECT_FLOAT_EQ(slider->getPosition().x, s.x);
        EXPECT_FLOAT_EQ(slider->getPosition().y, s.y);
        EXPECT_FLOAT_EQ(slider->getMinimumValue(), s.min);
        EXPECT_FLOAT_EQ(slider->getMaximumValue(), s.max);
    }
    // The named getters and the tag lookup have to lead to the same objects; the button handler
    // and these tests rely on either way in.
    EXPECT_EQ(panel->getUnitAgilitySlider(), panel->getChildByTag(100));
    EXPECT_EQ(panel->getEnemyAgilitySlider(), panel->getChildByTag(101));
    EXPECT_EQ(panel->getATSpeedRateSlider(), panel->getChildByTag(102));

    // The four agility buttons stand at odd eighths of the width: 80, 240, 400 and 560 on 640.
    // Each pair is thus centred under its slider at 160 or 480. The local name hides nothing used
    // below, since the control type is written with its namespace.
    struct Button { int tag; const char* title; float x; float y; float width; float height; };
    for (const Button& b : {Button{103, "+10", w / 8, h - 240, 100, 50}, Button{104, "-10", 3 * w / 8, h - 240, 100, 50},
                            Button{105, "+10", 5 * w / 8, h - 240, 100, 50}, Button{106, "-10", 7 * w / 8, h - 240, 100, 50},
                            Button{107, "Wait Reset", w / 4, h - 430, 140, 60},
                            Button{108, "Buff +50", w / 2, h - 430, 140, 60},
                            Button{109, "Buff -50", 3 * w / 4, h - 430, 140, 60}}) {
        SCOPED_TRACE(b.title);
        engine::Button* control = button(panel, b.tag);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getTitleForState(engine::Control::State::NORMAL), b.title);
        EXPECT_FLOAT_EQ(control->getPosition().x, b.x);
        EXPECT_FLOAT_EQ(control->getPosition().y, b.y);
        EXPECT_FLOAT_EQ(control->getPreferredSize().width, b.width);
        EXPECT_FLOAT_EQ(control->getPreferredSize().height, b.height);
    }

    // Takes the first colour layer found in the panel, which has to span it completely. Alpha 225
    // lets a little of the battle show through.
    engine::ColorLayer* background = findUnder<engine::ColorLayer>(panel);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getRgba().a, 225);
    EXPECT_FLOAT_EQ(background->getContentSize().width, w);
    EXPECT_FLOAT_EQ(background->getContentSize().height, h);
}

// --- The background test

class BackgroundTest : public TestBattleScenes {
protected:
    // Waits for the layer to become the scene's contents and then gives it two frames to settle
    // after its entry. The result is null if it never came, and the tests assert on that.
    TestBattleBGLayer* openLayer() {
        open(scene_def::TEST_BATTLE_BG_SCENE);
        frameUntil([] { return dynamic_cast<TestBattleBGLayer*>(runningScene()->getCurrentContentsLayer()) != nullptr; },
                   20);
        frame(2);
        return dynamic_cast<TestBattleBGLayer*>(runningScene()->getCurrentContentsLayer());
    }
    // The path of the floor texture now shown tells which background is loaded; without a texture
    // it is empty.
    static std::string floorOf(TestBattleBGLayer* layer) {
        engine::Texture* texture = layer->getBattleBGLayer()->getBackGroundByType(BattleBGLayer::TYPE_FLOOR)->getTexture();
        return texture ? texture->path() : "";
    }
    // Fills the box and then reports the end of editing by hand, which is the moment the layer
    // reads the id.
    static void enter(TestBattleBGLayer* layer, const std::string& text) {
        engine::EditBox* box = layer->getTextEditBox()->getEditBox();
        box->setText(text);
        layer->getTextEditBox()->editBoxEditingDidEnd(box);
    }
};

TEST_F(BackgroundTest, EnteredIdsShowTheirBackgroundAndStopTheScroll) {
    TestBattleBGLayer* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(floorOf(layer).find("battle_bg/101-1"), std::string::npos);
    EXPECT_FALSE(layer->getScrollSwitch()->isOn());
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), 1.2f);

    struct Entry { const char* text; const char* shown; };
    // 203 loads its own background, while an empty entry and "abc" both fall back to 101. The
    // message label still repeats what was typed, even when the fallback is shown.
    for (const Entry& e : {Entry{"203", "battle_bg/203-1"}, Entry{"", "battle_bg/101-1"}, Entry{"abc", "battle_bg/101-1"}}) {
        SCOPED_TRACE(e.text);
        // Turned on again in every round; otherwise the switch would already be off and the check
        // that an entry stops the scroll would prove nothing.
        layer->getScrollSwitch()->setOn(true);
        EXPECT_TRUE(layer->getScrollSwitch()->isOn());
        enter(layer, e.text);
        EXPECT_EQ(layer->getTextEditBox()->getEditMessage()->getString(), e.text);
        EXPECT_NE(floorOf(layer).find(e.shown), std::string::npos) << floorOf(layer);
        EXPECT_FALSE(layer->getScrollSwitch()->isOn());
    }
}

TEST_F(BackgroundTest, SpeedLabelFollowsTheSliderAndTheDirection) {
    TestBattleBGLayer* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    layer->getSpeedSlider()->setValue(20);
    // The three figures are one per layer, at 1, 0.3 and 0 times the slider: 20 gives 20.0, 6.0
    // and 0.0. Flipping the direction changes the sign of the first two.
    EXPECT_EQ(layer->getSpeedLabel()->getString(), "speed 20.0 | 6.0 | 0.0");
    ScrolledTextureLayer* floor = layer->getBattleBGLayer()->getBackGroundByType(BattleBGLayer::TYPE_FLOOR);
    layer->getScrollSwitch()->setOn(true);
    frame(5);
    const float moved = floor->getScrollOffset().x;
    EXPECT_NE(moved, 0.0f);
    layer->getDirectionSwitch()->setOn(true);
    EXPECT_EQ(layer->getSpeedLabel()->getString(), "speed -20.0 | -6.0 | 0.0");
    EXPECT_FLOAT_EQ(floor->getScrollOffset().x, 0.0f) << "the flip restarts from the start position";
    EXPECT_FLOAT_EQ(floor->getScrollSpeed(), -20.0f);
    frame(5);
    // The product is negative only if the two offsets have opposite signs, so the test needs no
    // assumption about which way is positive.
    EXPECT_LT(floor->getScrollOffset().x * moved, 0.0f) << "now the other way";
}

TEST_F(BackgroundTest, PlaySpeedButtonNamesTheNextSpeed) {
    // Runs with the high speed setting off and on. The base scale is 1.2 or 3.6, and fast mode
    // multiplies either by 1.5 to 1.8 or 5.4.
    for (bool high : {false, true}) {
        SCOPED_TRACE(high);
        engine::Settings::shared().setBool("def_high_speed", high);
        TestBattleBGLayer* layer = openLayer();
        ASSERT_NE(layer, nullptr);
        auto* toggle = dynamic_cast<engine::Button*>(layer->getChildByTag(TestBattleBGLayer::TAG_FAST_MODE));
        ASSERT_NE(toggle, nullptr);
        EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), high ? 3.6f : 1.2f);
        layer->actionOfButton(toggle, engine::ControlEvent::TOUCH_UP_INSIDE);
        EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), high ? 5.4f : 1.8f);
        EXPECT_EQ(toggle->getTitleForState(engine::Control::State::NORMAL), "Normal Mode");
        // The button's tag changes with its title, and the handler goes by the tag. Looking it up
        // by the fast tag works only while normal speed is on, so the test keeps the pointer.
        EXPECT_EQ(toggle->getTag(), TestBattleBGLayer::TAG_NORMAL_MODE);
        layer->actionOfButton(toggle, engine::ControlEvent::TOUCH_UP_INSIDE);
        EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), high ? 3.6f : 1.2f);
        EXPECT_EQ(toggle->getTitleForState(engine::Control::State::NORMAL), "Fast Mode");
        EXPECT_EQ(toggle->getTag(), TestBattleBGLayer::TAG_FAST_MODE);

        auto* back = dynamic_cast<engine::Button*>(layer->getChildByTag(TestBattleBGLayer::TAG_BACK));
        ASSERT_NE(back, nullptr);
        // Leaves in fast mode on purpose, so that the return to 1.0 after the exit is a visible
        // change. A scale left behind would speed up the rest of the app.
        layer->actionOfButton(toggle, engine::ControlEvent::TOUCH_UP_INSIDE);
        layer->actionOfButton(back, engine::ControlEvent::TOUCH_UP_INSIDE);
        ASSERT_TRUE(frameUntil([] { return running<battlescene::CatchScene>() != nullptr; }, 20));
        EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), 1.0f) << "the battle scene's exit";
    }
}

TEST_F(BackgroundTest, ControlsSitWhereTheRootLayerLendsThemRoomAndTakeTheirPriorities) {
    TestBattleBGLayer* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    // A second battle root, never shown, supplies the expected places and sizes. The layer has to
    // match it without containing one, and a change to the root's layout moves both sides of the
    // comparison together.
    engine::RefPtr<BattleLayer> root = BattleLayer::createFromCcbi();
    ASSERT_NE(root, nullptr);
    const engine::Size size = layer->getContentSize();
    EXPECT_FLOAT_EQ(size.width, root->getContentSize().width);
    EXPECT_FLOAT_EQ(size.height, root->getContentSize().height);

    BattleBGLayer* bg = layer->getBattleBGLayer();
    EXPECT_FLOAT_EQ(bg->getPosition().y, root->getStagePlaceholder()->getPosition().y);
    EXPECT_FLOAT_EQ(bg->getContentSize().height, root->getStagePlaceholder()->getContentSize().height);
    engine::Sprite* header = nullptr;
    // Finds the header by its texture path, as it has no getter. The spelling in the path is that
    // of the asset and has to stay as it is for the match.
    for (engine::Node* child : layer->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
            sprite && sprite->getTexture() && sprite->getTexture()->path().find("images/battle/battle-haeder.png") != std::string::npos)
            header = sprite;
    ASSERT_NE(header, nullptr);
    EXPECT_FLOAT_EQ(header->getPosition().x, root->getATPlaceholder()->getPosition().x + 320);
    EXPECT_FLOAT_EQ(header->getPosition().y, root->getATPlaceholder()->getPosition().y + 20);
    EXPECT_FLOAT_EQ(layer->getScrollView()->getViewSize().height,
                    root->getPartyStatusPlaceholder()->getContentSize().height);

    // The switches and the slider above the scroll view, the buttons and the entry panel at the default.
    struct Control { engine::Layer* control; int tag; int priority; };
    // The casts give null if a tag belongs to no layer, which the assertion in the loop catches.
    // Tag 102 stands twice because the entry panel's edit box is checked along with the panel
    // itself.
    for (const Control& c : {Control{layer->getScrollSwitch(), 100, -138}, Control{layer->getDirectionSwitch(), 101, -138},
                             Control{layer->getSpeedSlider(), 103, -138},
                             Control{dynamic_cast<engine::Layer*>(layer->getChildByTag(105)), 105, 0},
                             Control{dynamic_cast<engine::Layer*>(layer->getChildByTag(107)), 107, 0},
                             Control{layer->getTextEditBox(), 102, 0},
                             Control{layer->getTextEditBox()->getEditBox(), 102, 0}}) {
        SCOPED_TRACE(c.tag);
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(c.control->getTouchPriority(), c.priority);
    }
    EXPECT_EQ(layer->getTextEditBox()->getTag(), 102);
    EXPECT_EQ(layer->getSpeedLabel()->getTag(), 104);

    // "Fast Mode" in the bottom right corner, 10 from both edges; "Back" bottom left.
    auto* fast = dynamic_cast<engine::Button*>(layer->getChildByTag(105));
    // The edges are worked out from the anchor, so the check holds for any anchor point. With
    // anchor 0.5 and a width of 150 the right edge is x + 75, which has to be the layer's width
    // minus 10.
    const engine::Vec2 anchor = fast->getAnchorPoint();
    const engine::Size fastSize = fast->getContentSize();
    EXPECT_FLOAT_EQ(fast->getPreferredSize().width, 150);
    EXPECT_FLOAT_EQ(fast->getPreferredSize().height, 50);
    EXPECT_FLOAT_EQ(fast->getPosition().x + (1 - anchor.x) * fastSize.width, size.width - 10);
    EXPECT_FLOAT_EQ(fast->getPosition().y - anchor.y * fastSize.height, 10);
    auto* back = dynamic_cast<engine::Button*>(layer->getChildByTag(107));
    EXPECT_EQ(back->getTitleForState(engine::Control::State::NORMAL), "Back");
    EXPECT_FLOAT_EQ(back->getPreferredSize().width, 100);
    EXPECT_LT(back->getPosition().x, size.width / 2);

    // The controller's rows: labels, then switches 40 and the slider 30 below them.
    engine::TextLabel* speed = layer->getSpeedLabel();
    // The rows are laid out in the width of the party status placeholder, not in that of the
    // layer: the switches sit 100 in from its two sides.
    const float panelWidth = root->getPartyStatusPlaceholder()->getContentSize().width;
    EXPECT_FLOAT_EQ(speed->getPosition().x, panelWidth / 2);
    EXPECT_FLOAT_EQ(layer->getScrollSwitch()->getPosition().x, 100);
    EXPECT_FLOAT_EQ(layer->getScrollSwitch()->getPosition().y, speed->getPosition().y - 40);
    EXPECT_FLOAT_EQ(layer->getDirectionSwitch()->getPosition().x, panelWidth - 100);
    EXPECT_FLOAT_EQ(layer->getDirectionSwitch()->getPosition().y, speed->getPosition().y - 40);
    EXPECT_FLOAT_EQ(layer->getSpeedSlider()->getPosition().x, panelWidth / 2 + 50);
    EXPECT_FLOAT_EQ(layer->getSpeedSlider()->getPosition().y, speed->getPosition().y - 30);
    EXPECT_FLOAT_EQ(layer->getSpeedSlider()->getMinimumValue(), 1);
    EXPECT_FLOAT_EQ(layer->getSpeedSlider()->getMaximumValue(), 20);
    EXPECT_FLOAT_EQ(layer->getSpeedSlider()->getContentSize().width, 300);
    EXPECT_FLOAT_EQ(layer->getSpeedSlider()->getContentSize().height, 40);
    EXPECT_EQ(speed->getString(), "speed 1.0 | 0.3 | 0.0") << "the slider applied on entry";
    struct Caption { engine::Switch* control; const char* on; const char* off; };
    for (const Caption& c : {Caption{layer->getScrollSwitch(), "ON", "OFF"}, Caption{layer->getDirectionSwitch(), "R >>", "<< L"}}) {
        SCOPED_TRACE(c.on);
        EXPECT_FALSE(c.control->isOn());
        EXPECT_EQ(static_cast<engine::TextLabel*>(c.control->getOnLabel())->getString(), c.on);
        EXPECT_EQ(static_cast<engine::TextLabel*>(c.control->getOffLabel())->getString(), c.off);
    }

    engine::EditBox* box = layer->getTextEditBox()->getEditBox();
    EXPECT_EQ(box->getPlaceHolder(), "Please input number of background ID.");
    EXPECT_EQ(box->getInputMode(), engine::EditBox::InputMode::NUMERIC);
    // Four fifths of the panel: 512 for a width of 640.
    EXPECT_FLOAT_EQ(box->getContentSize().width, 0.8f * panelWidth);
    EXPECT_FLOAT_EQ(box->getContentSize().height, 50);
    EXPECT_EQ(layer->getTextEditBox()->getEditMessage()->getString(), "Message");
    EXPECT_FLOAT_EQ(layer->getTextEditBox()->getEditMessage()->getPosition().y, 55);
}

// --- The boss case test

TEST_F(TestBattleScenes, BossCaseSceneGivesThePlayersContinueCountBackOnExit) {
    // Flushed straight away, so that the last check on unflushed changes can only concern what the
    // scene itself wrote.
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 2);
    GameSettings::flush();
    open(scene_def::TEST_BATTLE_BOSS_SCENE);
    frame(2);
    auto* scene = running<TestBattleBossScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(engine::TouchDispatcher::shared().isDispatchEnabled()) << "the list takes touches";
    auto* list = dynamic_cast<TestBattleBossSettingLayer*>(scene->getCurrentContentsLayer());
    ASSERT_NE(list, nullptr);
    list->actionOfCellTouched(6);  // 990010, a continue case
    // The case starts with a count of its own, 0, in the same setting the player's battles use.
    // That is why the scene has to note the 2 beforehand.
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 0);
    ASSERT_TRUE(frameUntil([] { return currentPhase() >= BattleSystem::PHASE_SETUP_STAGE; }));
    EXPECT_EQ(debugStore()->getDebugType(), BattleDebugDataManager::DEBUG_TYPE_BATTLE);
    EXPECT_EQ(dynamic_cast<TestBattleLayer*>(scene->getCurrentContentsLayer()), nullptr) << "the normal root";
    EXPECT_NE(dynamic_cast<BattleLayer*>(scene->getCurrentContentsLayer()), nullptr);
    SceneManager::sharedManager()->pop();
    frame(2);
    // Leaving the scene puts the 2 back and writes it out. Without the flush an app that stops now
    // would keep the test's count on disk.
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 2);
    EXPECT_FALSE(engine::Settings::shared().hasUnflushedChanges());
}

TEST_F(TestBattleScenes, BossCaseBackToTitleReplacesTheSceneThroughWhiteInHalfASecond) {
    open(scene_def::TEST_BATTLE_BOSS_SCENE);
    frame(2);
    auto* scene = running<TestBattleBossScene>();
    ASSERT_NE(scene, nullptr);
    auto* list = dynamic_cast<TestBattleBossSettingLayer*>(scene->getCurrentContentsLayer());
    ASSERT_NE(list, nullptr);
    const size_t depth = engine::Director::shared().stackDepth();
    // Emptied just before the tap, so the journal searched at the end holds only the director
    // calls that the tap set off.
    engine::Journal::shared().clear();
    list->actionOfCellTouched(29);
    // Read before any frame runs, while the transition is still waiting to become the running
    // scene; later its kind, colour and length could not be looked up this way.
    auto* transition = dynamic_cast<engine::Transition*>(engine::Director::shared().pendingScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->kind(), engine::TransitionKind::Fade);
    EXPECT_EQ(transition->color(), engine::colors::white);
    EXPECT_FLOAT_EQ(transition->duration(), 0.5f);
    ASSERT_TRUE(frameUntil([] { return running<battlescene::CatchScene>() != nullptr; }, 60));
    // The same depth and a single replace in the journal show that the boss scene has gone from
    // the stack, so nothing can return to it.
    EXPECT_EQ(engine::Director::shared().stackDepth(), depth) << "replaced, not pushed";
    EXPECT_TRUE(engine::Journal::shared().find("director", "push").empty());
    EXPECT_EQ(engine::Journal::shared().find("director", "replace").size(), 1u);
}

TEST_F(TestBattleScenes, ABossCaseSceneThatNeverNotedTheCountWritesNoneBack) {
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 2);
    GameSettings::flush();
    // Created without init and released at once, so the destructor runs with no count noted.
    // Writing back a default there would wipe the player's 2.
    auto* unmade = new TestBattleBossScene();  // as a failed init leaves it
    unmade->release();
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 2);
}

TEST_F(TestBattleScenes, ABossCaseWithAMissingFileStillStarts) {
    open(scene_def::TEST_BATTLE_BOSS_SCENE);
    frame(2);
    std::vector<std::string> paths = BattleDebugDataManager::bossCasePaths(990202);
    // The first path names a file that does not exist and the second is given as a resolved path,
    // so the loader meets both at once. It has to pass over the first and read the others.
    paths[0] = "save/990999_sv_battle_stage.plist";
    paths[1] = engine::Files::shared().resolve(paths[1]);
    debugStore()->setLoadPaths(paths);
    // Goes straight to the step that creates the battle, past the list, because choosing a case
    // there would set its own load paths.
    runningScene()->changeRunningLayerId(BattleScene::LAYER_CREATE_BATTLE);
    ASSERT_TRUE(frameUntil([] { return currentPhase() >= BattleSystem::PHASE_SETUP_STAGE; }, 600));
    // The units and the battle come from the other files and have to be complete in spite of the
    // absent stage file.
    EXPECT_EQ(debugStore()->getUnits()->count(), 6u);
    EXPECT_EQ(debugStore()->getBattles()->count(), 1u);
}

// A test battle whose root layer file does not read.
class NoRootScene : public BattleScene {
public:
    static NoRootScene* create() { return engine::createWith<NoRootScene>(); }
    VQLayer* createBattleLayer() override { return nullptr; }
    // Uses the test scenes' shared steps, so the null root from above meets the same code that
    // runs in the real test battles.
    VQLayer* changeToContentsLayer() override { return TestBattleSceneSteps::changeToContentsLayer(this); }
};

TEST_F(TestBattleScenes, ARootLayerThatDoesNotReadLeavesTheContentsAndStillGoesOn) {
    NoRootScene* scene = NoRootScene::create();
    engine::RetainGuard keep(scene);
    // Kept only for comparison: with no root to show, the steps have to leave this layer in place
    // and not swap it for null.
    VQLayer* before = scene->getCurrentContentsLayer();
    ASSERT_EQ(scene->getRequestedLayerId(), BattleScene::LAYER_CREATE_BATTLE);
    SceneManager::sharedManager()->push(scene);
    // Reaches the run step although no root was made, so an unreadable layer file does not stall
    // the scene.
    ASSERT_TRUE(frameUntil([scene] { return scene->getRunningLayerId() == BattleScene::LAYER_RUN_BATTLE; }, 20));
    EXPECT_EQ(scene->getCurrentContentsLayer(), before);
    EXPECT_EQ(findUnder<BattleLayer>(scene), nullptr);
    // Ids outside 1..4 build nothing.
    scene->changeRunningLayerId(7);
    frame();
    EXPECT_EQ(scene->getRunningLayerId(), 7);
    EXPECT_EQ(scene->getCurrentContentsLayer(), before);
}

TEST_F(TestBattleScenes, APlaceholderOfTheWrongKindIsLoggedUnderTheTestRootsName) {
    engine::RefPtr<TestBattleLayer> root = TestBattleLayer::create();
    engine::Log::clear();
    // The result says whether the name is known, not whether the node fits. A plain node under the
    // AT name is therefore accepted but not stored, while an unknown name further down returns
    // false.
    EXPECT_TRUE(root->onAssignCCBMemberVariable(root.get(), BattleLayer::kATPlaceholder, engine::Node::create()));
    EXPECT_EQ(root->getATPlaceholder(), nullptr);
    // Log was cleared after the root was made, so this line can only come from the assignment just
    // tried.
    EXPECT_TRUE(engine::Log::contains("jni/../../Classes/TestBattleLayer"));
    EXPECT_FALSE(root->onAssignCCBMemberVariable(root.get(), "_ccbOther", engine::Layer::create()));
    ASSERT_NE(TestBattleLayer::createFromCcbi(), nullptr);
    EXPECT_NE(TestBattleLayer::createFromCcbi()->getPartyStatusPlaceholder(), nullptr);
}

TEST_F(TestBattleScenes, TheViewersMasterIsFetchedAndStoredForThePlayersDirectory) {
    const std::string url = ServerBaseUrl::urlForPath("battle/out_datalist/1");
    transport->on(engine::HttpMethod::Get, url,
                  engine::ScriptedReply::respond(200, base64EncodeText(R"({"10011":{"id":"10011","name":"Knight"}})")));
    BattleSystem::sharedSystem()->changeManagerToDebug();
    // The debug type chooses which master the setting layer asks for: list 1 for the characters
    // here, list 2 in the command test.
    debugStore()->setDebugType(BattleDebugDataManager::DEBUG_TYPE_CHARACTER);
    engine::RefPtr<VQScene> scene = VQScene::create();
    TestBattleDataSettingLayer* layer = TestBattleDataSettingLayer::create();
    scene->pushContentsLayer(layer);
    // Called by hand, since this scene is never pushed and so does not start the layer by itself.
    layer->setupForTestData();
    EXPECT_NE(scene->getDisplayedModalLayer(), nullptr) << "the black logo screen";
    frame(3);
    engine::RecordedHttpRequest sent{};
    ASSERT_TRUE(transport->lastRequestTo(url, &sent));
    EXPECT_EQ(sent.tag, "GET character master.");
    EXPECT_TRUE(engine::Files::shared().exists(VQFileUtils::writablePathForUser() + "character_master.plist"));
    // After storing the master the layer asks its scene for step 3 and closes the loading screen.
    // The scene only holds the request, as it is not running.
    EXPECT_EQ(scene->getRequestedLayerId(), 3);
    EXPECT_EQ(scene->getDisplayedModalLayer(), nullptr);
}

// Built on the plain engine fixture because the setup of TestBattleScenes registers the developer
// scenes itself, which would spoil the check.
class ReleaseRegistration : public EngineTest {};

TEST_F(ReleaseRegistration, ReleaseBuildRegistersNoneOfTheTestBattles) {
    // Has to be switched on before registering, as the registration decides there and then which
    // scenes to add.
    DebugSwitches::simulateReleaseBuildForTests(true);
    SceneManager* scenes = SceneManager::sharedManager();
    DevToolsScenes::registerScenes(scenes);
    for (int id : {28, 31, 33, 34, 35}) EXPECT_FALSE(scenes->isRegistered(id)) << id;
    // Set through a static call, so it would stay on for later tests if it were not switched back.
    DebugSwitches::simulateReleaseBuildForTests(false);
}

}  // namespace

#endif  // VQ_DEV_TOOLS
