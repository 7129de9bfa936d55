/*
 * Tests two developer menus: the item menu that can take the place of the title's contents, and
 * the table of debug rows with its data resets. The tests call the menus' callbacks directly
 * instead of sending touches, then read what was recorded: the last scene request, the director's
 * and audio entries in the journal, the requests sent, the alerts shown and the battle calls.
 * Server replies are set up before the press, and frames are run afterwards so that the reply can
 * arrive. Much of this state adds up, so tests with several cases clear it between rounds.
 */
#ifdef VQ_DEV_TOOLS  // the developer screens exist only in development builds

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/FakeBattleHousekeeping.h"
#include "app/SceneTestSupport.h"
#include "app/data/DebugSwitches.h"
#include "app/data/GameSettings.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/platform/PlatformSupport.h"
#include "app/screens/TitleLayer.h"
#include "app/screens/TitleScene.h"
#include "devtools/DebugScene.h"
#include "devtools/DebugSceneLayer.h"
#include "devtools/DevToolsScenes.h"
#include "devtools/TitleDebugMenuLayer.h"
#include "engine/bridge/WebViewKit.h"
#include "engine/core/RefArray.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/node/ColorLayer.h"
#include "engine/platform/Settings.h"
#include "engine/text/TextLabel.h"
#include "engine/testing/Journal.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/ui/LabelMenuItem.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"

namespace {

// Reads a file from the source tree, whose root comes from VQ_SOURCE_DIR or else is the working
// directory. A file that cannot be opened gives an empty string and no error, so a wrong directory
// shows up later as a refused reply.
std::string sourceFile(const std::string& relative) {
    const char* dir = std::getenv("VQ_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/" + relative, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class DeveloperMenuTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        battle = std::make_unique<FakeBattleHousekeeping>();
        // The fake goes in before the menu exists, so that battle calls made by the menu end up in
        // its list.
        battle->install();
        // The alerts look their messages up by these keys. The retry test compares an alert's
        // message with the key name itself.
        writeTexts({"ConnectionError_Retry", "ConnectionError_Retry_Confirm", "ConnectionError_Retry_Contact",
                    "Alert_LatestVersion", "Alert_MoveToStore"});
        menu = TitleDebugMenuLayer::create();
        ASSERT_NE(menu, nullptr);
        menu->retain();
    }
    void TearDown() override {
        // The menu's reference is given back before the fake battle object that it may call is
        // destroyed.
        menu->release();
        battle.reset();
        SceneTest::TearDown();
    }
    // Null when the menu has no child with this tag or when the child is not a menu item.
    engine::MenuItem* item(int tag) const {
        return dynamic_cast<engine::MenuItem*>(menu->getMenu()->getChildByTag(tag));
    }
    // Calls the menu's callback as a tap on the item would. A missing item fails the test but ends
    // just this helper; the caller's next lines still run.
    void press(int tag) {
        engine::MenuItem* found = item(tag);
        ASSERT_NE(found, nullptr) << "no item " << tag;
        menu->callbackMenuAction(found);
    }
    std::unique_ptr<FakeBattleHousekeeping> battle;
    TitleDebugMenuLayer* menu = nullptr;
};

// The last scene switch asked of the director: "push ..." or "replace ...", with the
// transition's kind and duration when there is one.
std::string lastSwitch() {
    std::string found;
    // Runs through all the director's entries and keeps the latest match, for example "replace
    // flipRightOver 0.5". Without a switch since the journal was last cleared, the result is
    // empty.
    for (const engine::JournalEntry& e : engine::Journal::shared().ofCategory("director")) {
        if (e.op != "push" && e.op != "replace") continue;
        found = e.op + " " + e.field("transition") + " " + e.field("duration");
    }
    return found;
}

// Plain scenes under the ids, so that every switch reaches the director.
void registerPlainScenes(std::initializer_list<int> ids) {
    for (int id : ids) SceneManager::sharedManager()->registerScene(id, [] { return VQScene::create(); });
}

// The two label classes are tried in turn. A null node or another kind of node falls through to
// the empty text, so a comparison fails instead of crashing.
std::string labelText(const engine::Node* node) {
    if (auto* text = dynamic_cast<const engine::TextLabel*>(node)) return text->getString();
    if (auto* bitmap = dynamic_cast<const engine::BitmapFontLabel*>(node)) return bitmap->getString();
    return "";
}

TEST_F(DeveloperMenuTest, ItemsRunTopToBottomInTheirOrder) {
    // The screen order differs from the order of the tags: 7 and 8 come before 3, and 6 closes the
    // list.
    const int tags[] = {1, 2, 7, 8, 3, 5, 9, 6};
    // Higher than a real position, so the first item passes the comparison.
    float previousY = 1e9f;
    for (int tag : tags) {
        engine::MenuItem* found = item(tag);
        ASSERT_NE(found, nullptr) << tag;
        EXPECT_LT(found->getPosition().y, previousY) << tag;
        previousY = found->getPosition().y;
    }
    // Together with the eight tags found above, this rules out an extra item.
    EXPECT_EQ(menu->getMenu()->getChildren().size(), 8u);
    EXPECT_TRUE(menu->isBackKeyEnabled());
    EXPECT_TRUE(menu->onTouchBegan(nullptr));  // claims every touch
}

struct MenuRoute {
    int tag;
    int scene;
};

// Compares just the requested ids. The kind of switch and its transition need registered scenes
// and are checked in the next test.
TEST_F(DeveloperMenuTest, ItemsOpenTheirScenes) {
    const MenuRoute routes[] = {{2, scene_def::BATTLE_SCENE},       {8, scene_def::DEBUG_CONFIG_SCENE},
                                {3, scene_def::DEBUG_SCENE},        {5, scene_def::LOCAL_IP_SCENE},
                                {9, scene_def::DEBUG_DL_SCENE}};
    for (const MenuRoute& route : routes) {
        press(route.tag);
        EXPECT_EQ(lastSceneRequest(), route.scene) << "item " << route.tag;
    }
}

struct MenuItemCase {
    int tag;
    const char* text;
    engine::Rgb8 color;
    int scene;           // 0: no scene of its own
    const char* change;  // the director's switch
};

TEST_F(DeveloperMenuTest, ItemsShowTheirTextsInTheirColoursAndSwitchWithTheirTransitions) {
    const MenuItemCase cases[] = {
        {1, "WEB View", {0, 0, 255}, 0, ""},
        {2, "Battle start", {255, 0, 0}, scene_def::BATTLE_SCENE, "replace flipRightOver 0.5"},
        {7, "Battle tutorial", {0, 255, 0}, 0, ""},
        {8, "Config Debug", {255, 0, 255}, scene_def::DEBUG_CONFIG_SCENE, "push flipRightOver 0.5"},
        {3, "Debug menu", {255, 255, 255}, scene_def::DEBUG_SCENE, "replace flipRightOver 0.5"},
        {5, "Local IP", {255, 127, 0}, scene_def::LOCAL_IP_SCENE, "push flipRightOver 0.5"},
        {9, "Debug DL", {255, 255, 0}, scene_def::DEBUG_DL_SCENE, "push flipRightOver 0.5"},
        {6, "Back to Title", {255, 0, 0}, 0, ""},
    };
    // Registered up front, so that the presses below lead to a real switch in the director.
    for (const MenuItemCase& c : cases)
        if (c.scene) registerPlainScenes({c.scene});
    for (const MenuItemCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto* found = dynamic_cast<engine::LabelMenuItem*>(item(c.tag));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(labelText(found->getLabel()), c.text);
        EXPECT_EQ(found->getLabel()->getColor(), c.color);
        // The web view, tutorial and title items do more than open one scene, so here they are
        // checked for text and colour alone; other tests press them.
        if (c.scene == 0) continue;
        // Items 5 and 9 both expect "push flipRightOver 0.5". Without this, the entry left by the
        // first would let the second pass even if it switched nothing.
        engine::Journal::shared().clear();
        press(c.tag);
        EXPECT_EQ(lastSceneRequest(), c.scene);
        EXPECT_EQ(lastSwitch(), c.change);
    }
}

TEST_F(DeveloperMenuTest, BattleStartStopsTheMusicAndPlaysTheEncounter) {
    // Drops what was recorded while the fixture was set up, so the counts below belong to the
    // press.
    engine::Journal::shared().clear();
    press(TitleDebugMenuLayer::TAG_BATTLE_START);
    const auto stops = engine::Journal::shared().find("audio", "stopMusic");
    const auto effects = engine::Journal::shared().find("audio", "playEffect");
    EXPECT_EQ(stops.size(), 1u);
    ASSERT_EQ(effects.size(), 1u);
    // Looks for the path as a part of the recorded one, which leaves room for a directory in
    // front.
    EXPECT_NE(effects[0].field("path").find("sounds/app/se/encount.mp3"), std::string::npos);
}

TEST_F(DeveloperMenuTest, WebViewWithoutTokenRegistersWithoutARequest) {
    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "");
    press(TitleDebugMenuLayer::TAG_WEB_VIEW);
    // Two frames give a request time to go out, so an empty list afterwards means that none was
    // made.
    frame(2);
    EXPECT_EQ(lastSceneRequest(), scene_def::DOWNLOAD_SCENE);
    EXPECT_TRUE(transport->requests().empty());
}

// The three fields fix the outcome of a reply: where it leads and whether an alert comes up. In
// the table below a case has either a scene or an alert.
struct VersionCase {
    const char* reply;  // JSON, or a raw body when not JSON
    int scene;          // 0: no scene change
    bool alert;
};

// Codes 0 and 9 go on to the web scene and 1 goes to the download scene. The other codes listed,
// and a body that cannot be read, stop at an alert without a scene change.
TEST_F(DeveloperMenuTest, VersionCheckLeadsWhereItsCodeSays) {
    const VersionCase cases[] = {
        {R"({"error_cd":0})", scene_def::WEB_SCENE, false},
        {R"({"error_cd":9})", scene_def::WEB_SCENE, false},
        {R"({"error_cd":1,"list":[]})", scene_def::DOWNLOAD_SCENE, false},
        {R"({"error_cd":999996})", 0, true},
        {R"({"error_cd":123})", 0, true},
        {"%%% not base64", 0, true},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.reply);
        // Forgets the scene asked for in the round before, so that 0 really means no request.
        SceneManager::sharedManager()->resetForTests();
        for (VQAlertLayer* alert : alertsIn(menu)) alert->removeFromParent();
        transport->clearRules();
        // Empties the list of sent requests, so that sendsTo counts this round's single check.
        transport->clearRecords();
        // The first character picks the helper: a brace means a JSON reply, while other text is
        // sent as the raw body to test a reply that cannot be decoded.
        if (c.reply[0] == '{')
            answer("ver/cf", c.reply);
        else
            answerRaw("ver/cf", c.reply);
        press(TitleDebugMenuLayer::TAG_WEB_VIEW);
        // The indicator has to be up as soon as the item is pressed, before a frame has run.
        EXPECT_TRUE(progress);
        frame(3);
        EXPECT_EQ(sendsTo("ver/cf"), 1);
        EXPECT_EQ(lastSceneRequest(), c.scene);
        EXPECT_EQ(alertsIn(menu).empty(), !c.alert);
        // The indicator must be down when the check ends at an alert or at the download scene. Its
        // state on the way to the web scene is left open here.
        if (c.scene != scene_def::WEB_SCENE) {
            EXPECT_FALSE(progress);
        }
    }
}

TEST_F(DeveloperMenuTest, FailedVersionCheckOffersRetry) {
    failTransfer("ver/cf");
    press(TitleDebugMenuLayer::TAG_WEB_VIEW);
    frame(3);
    EXPECT_FALSE(progress);
    ASSERT_EQ(alertsIn(menu).size(), 1u);
    // The path gets a good reply before OK is pressed, so the second send succeeds where the first
    // failed.
    answer("ver/cf", R"({"error_cd":0})");
    pressOk(alertsIn(menu)[0]);
    frame(3);
    // The failed send and its retry make two.
    EXPECT_EQ(sendsTo("ver/cf"), 2);
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
}

// The two alerts differ in the way out: a failed version check can be closed without a retry,
// while a failed tutorial request has no close button and offers OK alone.
TEST_F(DeveloperMenuTest, FailedTransfersOfferTheirRetryAlerts) {
    const struct {
        int tag;
        const char* path;
        const char* message;
        bool closeButton;
    } cases[] = {
        {TitleDebugMenuLayer::TAG_WEB_VIEW, "ver/cf", "ConnectionError_Retry_Confirm", true},
        {TitleDebugMenuLayer::TAG_BATTLE_TUTORIAL, "battle/tutobattle", "ConnectionError_Retry", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // An alert left from the first case would make two here and could be taken for the new
        // one.
        for (VQAlertLayer* alert : alertsIn(menu)) alert->removeFromParent();
        transport->clearRules();
        transport->clearRecords();
        failTransfer(c.path);
        press(c.tag);
        frame(3);
        EXPECT_FALSE(progress);
        ASSERT_EQ(alertsIn(menu).size(), 1u);
        VQAlertLayer* alert = alertsIn(menu)[0];
        EXPECT_EQ(messageOf(alert), c.message);
        EXPECT_EQ(alert->getCloseItem() != nullptr, c.closeButton);
        if (c.closeButton) {
            pressClose(alert);  // cancel: nothing is sent again
            frame(3);
            // Three more frames have passed and the count is still one, so closing the alert did
            // not queue another send.
            EXPECT_EQ(sendsTo(c.path), 1);
            continue;
        }
        pressOk(alert);  // retry
        // The retry puts the indicator back up at once, as the first press did.
        EXPECT_TRUE(progress);
        frame(3);
        EXPECT_EQ(sendsTo(c.path), 2);
    }
    // Neither failure nor retry may touch the battle data, since no usable reply has come in.
    EXPECT_TRUE(battle->calls.empty());
}

TEST_F(DeveloperMenuTest, AcceptedTutorialReplyReplacesTheBattleData) {
    // A full battle reply from the battle tests' fixtures, because the menu turns down one that
    // lacks the battle's contents.
    answer("battle/tutobattle", sourceFile("tests/battle/fixtures/battle_normal.json"));
    press(TitleDebugMenuLayer::TAG_BATTLE_TUTORIAL);
    frame(3);
    // The order counts: the old data and the battle system are cleared away first and the new data
    // is saved last. Saved earlier, it would be deleted again.
    EXPECT_EQ((std::vector<std::string>{"deleteAll", "destroySystem", "saveBattleDataWithString"}), battle->calls);
    EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_TUTO_SCENE);
}

TEST_F(DeveloperMenuTest, RefusedTutorialReplyKeepsTheBattleData) {
    // Two ways to be refused: a reply that reports an error and one that has a count but no
    // battle. Both must be recognised before the deletion starts, or the player's current battle
    // would be lost for nothing.
    for (const char* reply : {R"({"error":9})", R"({"battle_count":1})"}) {
        SCOPED_TRACE(reply);
        battle->calls.clear();
        for (VQAlertLayer* alert : alertsIn(menu)) alert->removeFromParent();
        answer("battle/tutobattle", reply);
        press(TitleDebugMenuLayer::TAG_BATTLE_TUTORIAL);
        frame(3);
        EXPECT_TRUE(battle->calls.empty());
        EXPECT_FALSE(progress);
        EXPECT_EQ(alertsIn(menu).size(), 1u);
        EXPECT_NE(lastSceneRequest(), scene_def::BATTLE_TUTO_SCENE);
    }
}

TEST_F(DeveloperMenuTest, BackKeyEndsTheApplication) {
    menu->keyBackClicked();
    frame();  // the end takes effect at the next step
    EXPECT_TRUE(engine::Director::shared().ended());
}

TEST_F(DeveloperMenuTest, OnlyADevelopmentTitleGetsTheMenu) {
    DebugSwitches::simulateReleaseBuildForTests(true);
    // The creator is static state of the title scene and may be left over from an earlier test.
    TitleScene::setDebugMenuCreator(nullptr);
    DevToolsScenes::registerScenes(SceneManager::sharedManager());
    // Walks through the whole range between the two ids, so a developer screen registered by
    // mistake is caught even if its id is not in the list below.
    for (int id = scene_def::DEBUG_SCENE; id <= scene_def::DEBUG_DL_SCENE; ++id)
        EXPECT_FALSE(SceneManager::sharedManager()->isRegistered(id)) << id;
    DebugSwitches::simulateReleaseBuildForTests(false);
    DevToolsScenes::registerScenes(SceneManager::sharedManager());
    for (int id : {27, 28, 29, 30, 36, 37, 38, 39, 41, 42})
        EXPECT_TRUE(SceneManager::sharedManager()->isRegistered(id)) << id;
    // Takes out what the registration left in the title scene, so that titles in later tests come
    // up without the developer menu.
    TitleScene::setDebugMenuCreator(nullptr);
}

// The menu as the title scene's contents layer, asked for by the layer id the host uses.
TEST_F(DeveloperMenuTest, BackToTitleTakesTheMenuOffTheTitle) {
    // The real title runs in this test, so its layouts and texts are needed here, unlike in the
    // tests with plain scenes.
    usePackagedAssets({"ccbi/title/TitleLayer.ccbi", "ccbi/title/TitleMenuLayer.ccbi"});
    writeTexts({"TitleLayer_001", "TitleMenuLayer_001", "TitleMenuLayer_002"});
    // The title asks the Java side for this value. The signature stands for a static or instance
    // method without arguments that returns a string, and the answer is the word "null" rather
    // than a null reference.
    java->define(brisel::plugin::PlatformSupport::kClass, "getFBcurrentToken", "()Ljava/lang/String;",
                 engine::JavaValue::ofString("null"));
    TitleScene::registerScenes(SceneManager::sharedManager());
    // Besides the screens, this gives the title scene the means to build the developer menu;
    // without it the layer id used below would have nothing to create.
    DevToolsScenes::registerScenes(SceneManager::sharedManager());
    SceneManager::sharedManager()->setFirst(scene_def::TITLE_SCENE);
    frame(3);
    auto* title = dynamic_cast<TitleScene*>(engine::Director::shared().runningScene());
    ASSERT_NE(title, nullptr);
    ASSERT_NE(dynamic_cast<TitleLayer*>(title->getCurrentContentsLayer()), nullptr);

    // The id asks for a layer to be made. Once the frames have run, the title reports the matching
    // "run" id, which is how the test knows that the change is complete.
    title->changeRunningLayerId(TitleScene::LAYER_CREATE_DEBUG_MENU);
    frame(2);
    auto* shown = dynamic_cast<TitleDebugMenuLayer*>(title->getCurrentContentsLayer());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(title->getRunningLayerId(), TitleScene::LAYER_RUN_DEBUG_MENU);

    // Goes through the menu that the title made, not the fixture's own one, because only the
    // former is attached to a title it can change back.
    shown->callbackMenuAction(shown->getMenu()->getChildByTag(TitleDebugMenuLayer::TAG_BACK_TO_TITLE));
    frame(2);
    EXPECT_NE(dynamic_cast<TitleLayer*>(title->getCurrentContentsLayer()), nullptr);
    EXPECT_EQ(title->getRunningLayerId(), TitleScene::LAYER_RUN_TITLE);
    EXPECT_EQ(engine::Director::shared().runningScene(), title);  // no scene change
    TitleScene::setDebugMenuCreator(nullptr);
}

// --- The developer menu scene

class DebugSceneTest : public DeveloperMenuTest {};

TEST_F(DebugSceneTest, TwelveRowsOfAlternatingOpacity) {
    // Shows that the scene can be built as well; the rows below are read from a layer of their
    // own.
    engine::RetainGuard keep(DebugScene::create());
    DebugSceneLayer* layer = DebugSceneLayer::create();
    engine::RetainGuard keepLayer(layer);
    EXPECT_EQ(DebugSceneLayer::debugTitles()->count(), 12u);
    engine::TableView* table = layer->getTableView();
    EXPECT_EQ(layer->numberOfCellsInTableView(table), 12u);
    // Three rows are enough to see the pattern repeat: 240, 255, 240.
    for (unsigned i = 0; i < 3; ++i) {
        engine::TableViewCell* cell = table->cellAtIndex(i);
        ASSERT_NE(cell, nullptr) << i;
        auto* background = dynamic_cast<engine::ColorLayer*>(cell->getChildByTag(DebugSceneLayer::TAG_BACKGROUND));
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getOpacity(), i % 2 == 0 ? 240 : 255);
        auto* label = dynamic_cast<engine::TextLabel*>(cell->getChildByTag(DebugSceneLayer::TAG_TEXT));
        ASSERT_NE(label, nullptr);
        // Compares with the title list itself, so that a changed text needs no change here.
        EXPECT_EQ(label->getString(),
                  static_cast<engine::StringValue*>(DebugSceneLayer::debugTitles()->at(i))->value());
    }
    EXPECT_FLOAT_EQ(layer->tableCellSizeForIndex(table, 0).height, 120);
}

TEST_F(DebugSceneTest, RowsOpenTheirScenes) {
    DebugSceneLayer* layer = DebugSceneLayer::create();
    engine::RetainGuard keep(layer);
    // The position in this table is the row index: row 0 opens scene 31 and row 6 opens scene 37.
    // The slides take 0.4 seconds, the fades 0.5.
    const struct {
        int scene;
        const char* change;
    } rows[] = {
        {31, "push fade 0.5"},           {32, "push slideInFromBottom 0.4"}, {33, "push slideInFromTop 0.4"},
        {34, "push fade 0.5"},           {35, "push fade 0.5"},              {36, "push fade 0.5"},
        {37, "push fade 0.5"},
    };
    registerPlainScenes({31, 32, 33, 34, 35, 36, 37});
    for (int i = 0; i < 7; ++i) {
        layer->debugActionByIndex(i);
        EXPECT_EQ(lastSceneRequest(), rows[i].scene) << i;
        EXPECT_EQ(lastSwitch(), rows[i].change) << i;
    }
    // Clears the request left by row 6, so that the 0 below shows that row 7 asks for no scene.
    SceneManager::sharedManager()->resetForTests();
    layer->debugActionByIndex(7);  // "nakamap Test"
    EXPECT_EQ(lastSceneRequest(), 0);
    // 11 is the last of the twelve rows, 12 the first index past the end and 40 far beyond it. All
    // three return to the title, so an unknown index has a way out.
    for (int index : {11, 12, 40}) {
        SceneManager::sharedManager()->resetForTests();
        // Comes after the reset in each round, since the switch reaches the director only while
        // the title is registered.
        registerPlainScenes({scene_def::TITLE_SCENE});
        layer->debugActionByIndex(index);
        EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE) << index;
        EXPECT_EQ(lastSwitch(), "replace flipLeftOver 0.5") << index;
    }
}

TEST_F(DebugSceneTest, AllDataResetWritesEveryValueAndDeletesCookiesAndBattleData) {
    // These values differ from the defaults expected below, so the checks on them show that the
    // reset has written them.
    GameSettings::setFloat(GameSettings::BGM_VOLUME, 0.3f);
    GameSettings::setString(GameSettings::DATA_VERSION, "1.2.3");
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 4);
    GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, true);
    GameSettings::setString(GameSettings::USER_ID, "u1");
    // The counter runs on across tests, so the reset is measured as one more than this.
    const size_t cookies = engine::WebViewKit::shared().cookieDeletions();
    DebugSceneLayer* layer = DebugSceneLayer::create();
    engine::RetainGuard keep(layer);
    layer->debugActionByIndex(DebugSceneLayer::ROW_ALL_DATA_RESET);

    EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::BGM_VOLUME), 1.0f);
    EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::SE_VOLUME), 1.0f);
    EXPECT_TRUE(GameSettings::getBool(GameSettings::PUSH1));
    for (const char* key : {GameSettings::DATA_VERSION, GameSettings::GACHA_VERSION, GameSettings::EVENT_VERSION})
        EXPECT_EQ(GameSettings::getString(key), "0.0.0") << key;
    EXPECT_EQ(GameSettings::getInteger(GameSettings::DATA_DL_FINISH_COUNT), 0);
    for (const char* key : {GameSettings::PRE_REQUEST_DATA, GameSettings::USER_DATA, GameSettings::NUM_KEY,
                            GameSettings::STR_KEY, GameSettings::USER_ID})
        EXPECT_EQ(GameSettings::getString(key), "") << key;
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 0);
    EXPECT_FALSE(GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG));
    EXPECT_FALSE(GameSettings::getBool(GameSettings::TUTO_CLEAR_FLG));
    EXPECT_FALSE(engine::Settings::shared().hasUnflushedChanges());
    EXPECT_EQ(engine::WebViewKit::shared().cookieDeletions(), cookies + 1);
    // The same two deletions come before a new tutorial battle, but here no save follows.
    EXPECT_EQ((std::vector<std::string>{"deleteAll", "destroySystem"}), battle->calls);
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
}

TEST_F(DebugSceneTest, DataVersionResetKeepsTokenAndBattleData) {
    GameSettings::setString(GameSettings::DATA_VERSION, "1.2.3");
    GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 7);
    DebugSceneLayer* layer = DebugSceneLayer::create();
    engine::RetainGuard keep(layer);
    // The narrow reset: the data version and the download count go back to their starting values,
    // while the stored token and the battle data stay.
    layer->debugActionByIndex(DebugSceneLayer::ROW_DATA_VERSION_RESET);
    EXPECT_EQ(GameSettings::getString(GameSettings::DATA_VERSION), "0.0.0");
    EXPECT_EQ(GameSettings::getInteger(GameSettings::DATA_DL_FINISH_COUNT), 0);
    EXPECT_EQ(GameSettings::getString(GameSettings::PRE_REQUEST_DATA), kToken);
    EXPECT_TRUE(battle->calls.empty());

    // The call list was empty just above, so the two deletions below come from this row alone. The
    // token survives this reset too, unlike the full one.
    layer->debugActionByIndex(DebugSceneLayer::ROW_BATTLE_DATA_RESET);
    EXPECT_EQ((std::vector<std::string>{"deleteAll", "destroySystem"}), battle->calls);
    EXPECT_EQ(GameSettings::getString(GameSettings::PRE_REQUEST_DATA), kToken);
}

}  // namespace

#endif  // VQ_DEV_TOOLS
