/*
 * Drives the development-build screens the way a user would and checks what they show, store and
 * request. The fixture registers the scenes, a test then makes one of them the running scene or
 * creates it alone, calls its button, touch or edit handlers, steps frames by hand and reads back
 * labels, positions and stored values. Addresses, settings, the audio queue and the director's
 * journal are shared state outside the screens, so a test sets them before the screen is built and
 * measures against a cleared journal or a remembered count. A pointer to a contents layer holds
 * only until that layer is replaced.
 */
#ifdef VQ_DEV_TOOLS  // the developer screens exist only in development builds

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/SceneTestSupport.h"
#include "app/data/DebugSwitches.h"
#include "app/data/GameSettings.h"
#include "app/data/VQFileUtils.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "app/platform/PlatformSupport.h"
#include "app/server/Download.h"
#include "app/server/ServerBaseUrl.h"
#include "app/sound/AudioManager.h"
#include "devtools/DebugDlEditBoxTest.h"
#include "devtools/DebugDlScene.h"
#include "devtools/DevToolsScenes.h"
#include "devtools/EditBoxTest.h"
#include "devtools/HelloWorld.h"
#include "devtools/LocalIpScene.h"
#include "devtools/TestCCBuilderScene.h"
#include "devtools/TestFontLayer.h"
#include "devtools/TestFontNameItem.h"
#include "devtools/TestFontScene.h"
#include "devtools/TestLayerLayer.h"
#include "devtools/TestLayerScene.h"
#include "devtools/TestLoadingLayer.h"
#include "devtools/TestLoadingScene.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "devtools/TestScene.h"
#include "devtools/TestSceneLayer.h"
#include "devtools/TestSoundCategorySelectLayer.h"
#include "devtools/TestSoundItem.h"
#include "devtools/TestSoundLayer.h"
#include "devtools/TestSoundScene.h"
#include "engine/bridge/WebView.h"
#include "engine/bridge/WebViewKit.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/director/View.h"
#include "engine/input/Touch.h"
#include "engine/platform/Plist.h"
#include "engine/text/TextLabel.h"
#include "engine/testing/Journal.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextMenuItem.h"

namespace {

// The shared fixture puts scene registration on top of the general scene set-up. A scene id can be
// run only once it is registered, so this has to happen before run(), setFirst() or push() is
// called with a developer screen's id.
class DeveloperScreenTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        DevToolsScenes::registerScenes(SceneManager::sharedManager());
    }
    // Runs the scene by id as the only scene and answers it.
    template <class T>
    T* run(int id) {
        SceneManager::sharedManager()->setFirst(id);
        // The running scene is read only after two frames have been stepped. The cast gives null
        // when nothing runs or when the scene has another type, so callers assert on the result
        // before using it.
        frame(2);
        return dynamic_cast<T*>(engine::Director::shared().runningScene());
    }
    // Casting a null node gives null again, so a missing child and a child that is no label both
    // answer "". The calling test then fails on a text mismatch instead of crashing.
    static std::string title(engine::Node* node) {
        auto* label = dynamic_cast<engine::TextLabel*>(node);
        return label ? label->getString() : "";
    }
};

// --- Local address and web view

TEST_F(DeveloperScreenTest, LocalAddressBoxShowsTheDevelopmentHostForEmptyOrBaseUrl) {
    const std::string host = EditBoxTest::developmentServerHost();
    EXPECT_EQ(host, "127.0.0.1");
    struct Case {
        std::string stored;
        std::string text;
        std::string placeholder;
    };
    const Case cases[] = {
        {"", host, "Local IP:" + host},
        {SERVER_BASE_URL(), host, "Local IP:" + host},
        {"10.0.0.7", "10.0.0.7", "10.0.0.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The switch is written before the layer is created, and a new layer is built for each
        // case, because the test looks at the text the box starts with.
        DebugSwitches::setAddress(DebugSwitches::LOCAL_IP, c.stored);
        EditBoxTest* layer = EditBoxTest::create();
        // The layer has no parent here, so the guard holds it for the rest of the loop body.
        engine::RetainGuard keep(layer);
        EXPECT_EQ(layer->getEditBox()->getText(), c.text);
        EXPECT_EQ(layer->getEditBox()->getPlaceHolder(), c.placeholder);
        EXPECT_EQ(layer->getEditBox()->getMaxLength(), 20);
        EXPECT_EQ(layer->getEditBox()->getInputMode(), engine::EditBox::InputMode::NUMERIC);
        EXPECT_EQ(layer->getPosition(), engine::Vec2(10, 20));
    }
}

TEST_F(DeveloperScreenTest, LocalAddressEditingStoresAndResetWritesTheBaseUrl) {
    auto* scene = run<LocalIpScene>(scene_def::LOCAL_IP_SCENE);
    ASSERT_NE(scene, nullptr);
    engine::EditBox* box = scene->getEditBoxLayer()->getEditBox();
    // The box opens with a text already in it. Clearing it first leaves the whole limit of 20
    // characters to what is typed next.
    box->setText("");
    box->simulateBegin();
    box->simulateType("192.168.100.200:80800000");  // past the limit
    box->simulateReturn();
    EXPECT_EQ(box->getText(), "192.168.100.200:8080");
    EXPECT_EQ(DebugSwitches::address(DebugSwitches::LOCAL_IP), "192.168.100.200:8080");
    EXPECT_EQ(scene->getEditBoxLayer()->getStatusLabel()->getString(), "EditBox return !");

    // The switch and the box differ on purpose after a reset: the switch holds the base URL, while
    // the box shows the development host that stands for it. The sender is null, so the handler
    // must work without one.
    scene->touchUpResetButton(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(DebugSwitches::address(DebugSwitches::LOCAL_IP), SERVER_BASE_URL());
    EXPECT_EQ(box->getText(), EditBoxTest::developmentServerHost());

    // No title scene is registered in this test, so the check is on the id that was requested and
    // not on the running scene.
    scene->touchUpBackButton(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
}

TEST_F(DeveloperScreenTest, WebViewTestLoadsOnlyTheServerWithTheBridgeAndNoDelegate) {
    engine::Scene* scene = HelloWorld::scene();
    engine::RetainGuard keep(scene);
    // The size is asserted before the first child is indexed, since a failed ASSERT leaves the
    // test and the lines below would otherwise read past the end.
    ASSERT_EQ(scene->getChildren().size(), 1u);
    auto* layer = dynamic_cast<HelloWorld*>(scene->getChildren()[0]);
    ASSERT_NE(layer, nullptr);
    engine::WebView* view = layer->getWebView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->rect().width, 640);
    EXPECT_EQ(view->rect().height, 960);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->loadedUrl(), SERVER_BASE_URL());
    // The order of the two scripts is part of the check: the one carrying the callback scheme
    // comes first and the one mentioning 'clicked' second. Only fragments are searched for, so the
    // rest of the script text may change freely.
    ASSERT_EQ(view->evaluatedScripts().size(), 2u);
    EXPECT_NE(view->evaluatedScripts()[0].find(engine::WebViewKit::kCallbackScheme), std::string::npos);
    EXPECT_NE(view->evaluatedScripts()[1].find("'clicked'"), std::string::npos);
    // The kit is a shared object that outlives this layer, so a delegate set by the screen would
    // still be there for later users of the web view.
    EXPECT_EQ(engine::WebViewKit::shared().delegate(), nullptr);
}

// --- Debug download

TEST_F(DeveloperScreenTest, ResetStoresTheBaseUrlAndDownloadFetchesTheDefaultArchive) {
    DebugSwitches::setAddress(DebugSwitches::DOWNLOAD_URL, "https://example.org/a.zip");
    auto* scene = run<DebugDlScene>(scene_def::DEBUG_DL_SCENE);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getEditBoxLayer()->getEditBox()->getText(), "https://example.org/a.zip");
    // Reset stores the bare base URL, but the box shows that URL followed by data/debug/1.zip. A
    // stored base URL therefore stands for the default archive, and the download list checked
    // further down holds the full archive address.
    scene->touchUpResetButton(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(DebugSwitches::address(DebugSwitches::DOWNLOAD_URL), SERVER_BASE_URL());
    EXPECT_EQ(scene->getEditBoxLayer()->getEditBox()->getText(), SERVER_BASE_URL() + "data/debug/1.zip");
    EXPECT_EQ(scene->getEditBoxLayer()->getEditBox()->getPlaceHolder(), SERVER_BASE_URL() + "data/debug/1.zip");

    GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 1);  // finishes without a transfer
    ASSERT_TRUE(scene->startDownload());
    ASSERT_NE(scene->getDownload(), nullptr);
    EXPECT_EQ(scene->getDownload()->getDownloadFiles(), std::vector<std::string>{DebugDlScene::defaultArchiveUrl()});
    EXPECT_TRUE(progress);
    // The loop ends as soon as the progress flag drops and is capped at 60 frames, so a download
    // that never finishes fails the next check instead of hanging the test run.
    for (int i = 0; i < 60 && progress; ++i) frame();
    EXPECT_FALSE(progress);
}

TEST_F(DeveloperScreenTest, DownloadAddressesAreCheckedBeforeAnyTransfer) {
    struct Case {
        const char* stored;
        bool started;
    };
    const Case cases[] = {
        {"", true},  // the default archive
        {"ftp://example.org/a.zip", false},
        {"file:///etc/passwd", false},
        {"http://example.org/a.zip", false},  // plain http only to loopback
        {"https://example.org/a.zip", true},
    };
    // This setting lets the accepted rows run to their end without contacting the host they name.
    GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 1);
    auto* scene = run<DebugDlScene>(scene_def::DEBUG_DL_SCENE);
    ASSERT_NE(scene, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        DebugSwitches::setAddress(DebugSwitches::DOWNLOAD_URL, c.stored);
        EXPECT_EQ(scene->startDownload(), c.started);
        // The progress flag has to match the return value. A refused address must not raise it,
        // because no download would follow to lower it again.
        EXPECT_EQ(progress, c.started);
        if (!c.started) {
            EXPECT_EQ(scene->getEditBoxLayer()->getStatusLabel()->getString(), DebugDlScene::kRefusedText);
        }
        // All rows share one scene, so an accepted download must be over before the next row
        // starts. For a refused row the flag is already down and the loop body does not run.
        for (int i = 0; i < 60 && progress; ++i) frame();
        EXPECT_FALSE(progress);
    }
}

TEST_F(DeveloperScreenTest, UnreachableAddressGivesUpAndGivesTouchesBack) {
    Download::Timing quick;
    // The four retry waits are cut to a hundredth of a second each, so that giving up after the
    // last one fits into the frame loop below. The timing is set before the download is started.
    quick.retryWaits = {0.01, 0.01, 0.01, 0.01};
    quick.connectTimeout = 1;
    Download::setTiming(quick);
    // Loopback is the one place plain http is accepted for, so this address passes the check and
    // the failure comes from the connection itself. The test counts on nothing listening at that
    // port.
    DebugSwitches::setAddress(DebugSwitches::DOWNLOAD_URL, "http://127.0.0.1:9/none.zip");
    auto* scene = run<DebugDlScene>(scene_def::DEBUG_DL_SCENE);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->startDownload());
    // Up to 600 frames with 5 ms of sleep between them give the attempts at least three seconds of
    // real time. Without the sleep the frames could run out before the retry waits have passed.
    for (int i = 0; i < 600 && progress; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(progress);
    // rfind with position 0 can match only at the very start, so this tests for the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(scene->getEditBoxLayer()->getStatusLabel()->getString().rfind("Download failed", 0), 0u);
    // The timing is static and would carry over into later tests, so the default values are put
    // back.
    Download::setTiming(Download::Timing());
}

// The address screens' own buttons: title, place, highlighted colour; both Backs push
// the title over the screen without a transition.
TEST_F(DeveloperScreenTest, AddressScreensShowTheirButtonsAndBackPushesTheTitle) {
    // The three lists of a row run in parallel: entry i of titles, places and highlighted
    // describes the i-th button among the scene's children. Adding or reordering buttons in a
    // screen means changing all three lists.
    const struct {
        int scene;
        std::vector<std::string> titles;
        std::vector<engine::Vec2> places;
        std::vector<engine::Rgb8> highlighted;
    } screens[] = {
        {scene_def::DEBUG_DL_SCENE,
         {"Download", "Reset", "Back"},
         {{320, 700}, {320, 140}, {320, 60}},
         {{255, 0, 0}, {255, 0, 0}, {0, 0, 0}}},
        {scene_def::LOCAL_IP_SCENE, {"Reset", "Back"}, {{320, 140}, {320, 60}}, {{255, 0, 0}, {0, 0, 0}}},
    };
    // A plain scene is registered as the title so that Back has something to push and the director
    // records a push entry.
    SceneManager::sharedManager()->registerScene(scene_def::TITLE_SCENE, [] { return VQScene::create(); });
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.scene);
        SceneManager::sharedManager()->setFirst(screen.scene);
        frame(2);
        engine::Scene* running = engine::Director::shared().runningScene();
        ASSERT_NE(running, nullptr);
        std::vector<engine::Button*> buttons;
        for (engine::Node* child : running->getChildren())
            if (auto* button = dynamic_cast<engine::Button*>(child)) buttons.push_back(button);
        ASSERT_EQ(buttons.size(), screen.titles.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->getTitleForState(engine::Control::State::NORMAL), screen.titles[i]);
            EXPECT_EQ(buttons[i]->getPosition(), screen.places[i]);
            // With the anchor at the middle of the bottom edge, a place such as {320, 60} is where
            // the button's lower edge is centred, not its middle.
            EXPECT_EQ(buttons[i]->getAnchorPoint(), engine::Vec2(0.5f, 0));
            EXPECT_EQ(buttons[i]->getTitleColorForState(engine::Control::State::HIGHLIGHTED), screen.highlighted[i]);
        }
        // Running the screen may itself have written director entries. Clearing the journal here
        // makes the single push found below the one caused by Back.
        engine::Journal::shared().clear();
        // Back is the last button in both rows, so back() finds it. The event is sent through the
        // control, which also checks that the handler is attached to it.
        buttons.back()->sendActionsForControlEvents(engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
        const auto pushes = engine::Journal::shared().find("director", "push");
        ASSERT_EQ(pushes.size(), 1u);
        EXPECT_EQ(pushes[0].field("transition"), "");
        EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
    }
    auto* box = DebugDlEditBoxTest::create();
    engine::RetainGuard keep(box);
    EXPECT_EQ(box->getEditBox()->getMaxLength(), 255);
    EXPECT_EQ(box->getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(box->getStatusLabel()->getString(), "No edit control return!");
}

TEST_F(DeveloperScreenTest, EditingTheDownloadBoxStoresTheAddress) {
    auto* scene = run<DebugDlScene>(scene_def::DEBUG_DL_SCENE);
    ASSERT_NE(scene, nullptr);
    engine::EditBox* box = scene->getEditBoxLayer()->getEditBox();
    EXPECT_EQ(box->getInputMode(), engine::EditBox::InputMode::URL);
    box->setText("");
    box->simulateBegin();
    box->simulateType("https://example.org/b.zip");
    // Ending the edit is enough to store the address here; no Return is simulated, unlike in the
    // local address test.
    box->simulateEnd();
    EXPECT_EQ(DebugSwitches::address(DebugSwitches::DOWNLOAD_URL), "https://example.org/b.zip");
}

// --- Sound test

class SoundTestScreen : public DeveloperScreenTest {
protected:
    // Writes the sound mapping as a property list from keys to sound paths. The screens read it
    // from the asset root, so a test calls this before it loads a list or runs the sound scene.
    void writeMapping(const std::vector<std::pair<std::string, std::string>>& entries) {
        engine::RefDict* mapping = engine::RefDict::create();
        for (const auto& [key, path] : entries) mapping->set(key, engine::StringValue::create(path));
        // Writing an empty file through the test environment first makes sure the sounds folder
        // exists, because the property list is then written to a plain path inside it.
        env.writeAsset("sounds/.keep", "");
        ASSERT_TRUE(engine::Plist::dictToFile(mapping, env.assetRoot() + "sounds/mapping.plist"));
    }
};

TEST_F(SoundTestScreen, ListsAreSortedAsTextsAndFilteredByFolder) {
    writeMapping({{"2", "sounds/app/se/two.mp3"},
                  {"10", "sounds/app/se/ten.mp3"},
                  {"3", "sounds/web/bgm/gacha.mp3"},
                  {"4", "sounds/bgm/se/both.mp3"}});
    // Keys are compared as texts, so "10" comes before "2" and "4". Three of the four paths
    // contain a se folder, and the BACK entry follows them, which makes four entries.
    const std::vector<TestSoundData> effects = TestSoundScene::loadSoundDataByType(TestSoundData::TYPE_SE);
    ASSERT_EQ(effects.size(), 4u);
    EXPECT_EQ(effects[0].mapNumber, 10);
    EXPECT_EQ(effects[1].mapNumber, 2);
    EXPECT_EQ(effects[2].mapNumber, 4);
    EXPECT_TRUE(effects[3].isBack());
    EXPECT_EQ(effects[3].path, "-");
    // The path sounds/bgm/se/both.mp3 has both folder names in it, so number 4 turns up in this
    // list as well as in the effects. Together with number 3 and the closing entry that makes
    // three.
    const std::vector<TestSoundData> music = TestSoundScene::loadSoundDataByType(TestSoundData::TYPE_BGM);
    ASSERT_EQ(music.size(), 3u);
    EXPECT_EQ(music[0].mapNumber, 3);
    EXPECT_EQ(music[1].mapNumber, 4);  // listed among both
    EXPECT_EQ(music[2].type, TestSoundData::TYPE_BGM);
}

TEST_F(SoundTestScreen, WithoutAMappingTheListIsEmptyWithoutBack) {
    // The BACK entry is added only when there is a mapping. An empty list therefore means that
    // nothing was loaded, and the layer given such a list builds neither tiles nor a scroll view.
    EXPECT_TRUE(TestSoundScene::loadSoundDataByType(TestSoundData::TYPE_SE).empty());
    TestSoundLayer* layer = TestSoundLayer::create();
    engine::RetainGuard keep(layer);
    layer->setupWithData({});
    EXPECT_TRUE(layer->getItems().empty());
    EXPECT_EQ(layer->getScrollView(), nullptr);
}

TEST_F(SoundTestScreen, TilesQueueTheirSoundOnEveryTouchAndBackClaimsNone) {
    TestSoundLayer* layer = TestSoundLayer::create();
    engine::RetainGuard keep(layer);
    layer->setupWithData({{2, "sounds/app/se/two.mp3", TestSoundData::TYPE_SE},
                          {3, "sounds/web/bgm/gacha.mp3", TestSoundData::TYPE_BGM},
                          TestSoundData::back(TestSoundData::TYPE_SE)});
    ASSERT_EQ(layer->getItems().size(), 3u);
    TestSoundItem* effect = layer->getItems()[0];
    // The caption is made from the map number in brackets, a line break and the file name without
    // folder and extension, so number 2 with sounds/app/se/two.mp3 becomes "[2]" above "two".
    EXPECT_EQ(effect->getLabel()->getString(), "[2]\ntwo");
    EXPECT_EQ(layer->getItems()[2]->getLabel()->getString(), "BACK");

    auto touchOn = [](TestSoundItem* item) {
        // The point (5, 5) is given in the tile's own coordinates and converted to world space, so
        // the touch lands inside the tile wherever the layout has placed it.
        const engine::Vec2 inside = item->convertToWorldSpace(engine::Vec2(5, 5));
        return engine::Touch::create(1, inside);
    };
    AudioManager* audio = AudioManager::sharedManager();
    // The audio manager is shared and may already hold entries, so the later checks count from
    // this size instead of from zero.
    const size_t queued = audio->queue().size();
    EXPECT_TRUE(effect->onTouchBegan(touchOn(effect)));
    // A second touch on the same tile queues the sound again; it is not treated as a toggle or
    // dropped as a duplicate.
    EXPECT_TRUE(effect->onTouchBegan(touchOn(effect)));
    EXPECT_EQ(audio->queue().size(), queued + 2);
    EXPECT_FALSE(effect->onTouchBegan(engine::Touch::create(1, engine::Vec2(-500, -500))));

    TestSoundItem* music = layer->getItems()[1];
    EXPECT_TRUE(music->onTouchBegan(touchOn(music)));
    // Two effect touches and one music touch make three. The touch at (-500, -500) in between
    // added nothing, which this count confirms.
    ASSERT_EQ(audio->queue().size(), queued + 3);
    EXPECT_TRUE(audio->queue().back().loop);
    EXPECT_EQ(audio->queue().back().kind, AudioManager::KIND_BGM);

    TestSoundItem* back = layer->getItems()[2];
    // BACK answers false even for a touch inside it and leaves the queue as it was. Code that
    // needs to know whether BACK was hit cannot rely on the return value.
    EXPECT_FALSE(back->onTouchBegan(touchOn(back)));
    EXPECT_EQ(audio->queue().size(), queued + 3);
}

TEST_F(SoundTestScreen, MenuLeadsToTheListsAndBack) {
    writeMapping({{"2", "sounds/app/se/two.mp3"}});
    auto* scene = run<TestSoundScene>(scene_def::TEST_SOUND_SCENE);
    ASSERT_NE(scene, nullptr);
    frame(2);
    EXPECT_EQ(scene->getRunningLayerId(), TestSoundScene::LAYER_RUN_MENU);
    // A change is asked for with a CREATE id; during the following frames the scene builds the
    // layer and moves on to the matching RUN id. Reading the id or the contents layer before those
    // frames would be too early.
    scene->changeRunningLayerId(TestSoundScene::LAYER_CREATE_SE);
    frame(3);
    EXPECT_EQ(scene->getRunningLayerId(), TestSoundScene::LAYER_RUN_SE);
    auto* list = dynamic_cast<TestSoundLayer*>(scene->getCurrentContentsLayer());
    ASSERT_NE(list, nullptr);
    // One effect is mapped, and BACK makes the second item.
    EXPECT_EQ(list->getItems().size(), 2u);
}

TEST_F(SoundTestScreen, MenuButtonsOpenTheListsWhichStopTheSoundAndPlayTheirQueue) {
    writeMapping({{"2", "sounds/app/se/two.mp3"}, {"3", "sounds/web/bgm/gacha.mp3"}});
    auto* scene = run<TestSoundScene>(scene_def::TEST_SOUND_SCENE);
    ASSERT_NE(scene, nullptr);
    frame(2);
    auto* menu = dynamic_cast<TestSoundCategorySelectLayer*>(scene->getCurrentContentsLayer());
    ASSERT_NE(menu, nullptr);
    const struct {
        int tag;
        const char* title;
        int row;  // from the top, 100 apart
    } buttons[] = {{16, "SE", 1}, {17, "BGM", 2}, {18, "BACK", 3}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.title);
        auto* button = dynamic_cast<engine::Button*>(menu->getChildByTag(b.tag));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTitleForState(engine::Control::State::NORMAL), b.title);
        // Rows are measured down from the top edge: SE sits 100 below it, BGM 200 and BACK 300,
        // each centred across the width.
        EXPECT_FLOAT_EQ(button->getPosition().y, menu->getContentSize().height - 100.0f * b.row);
        EXPECT_FLOAT_EQ(button->getPosition().x, menu->getContentSize().width / 2);
    }

    // The stop calls looked for below must come from opening the list, so earlier audio entries
    // are removed first. The pop count at the end of the test also starts from here.
    engine::Journal::shared().clear();
    // The real button is passed as sender because the menu has one handler for several buttons and
    // has to tell them apart by what is sent.
    menu->buttonOfAction(menu->getChildByTag(TestSoundCategorySelectLayer::TAG_BGM), engine::ControlEvent::TOUCH_UP_INSIDE);
    frame(3);
    EXPECT_EQ(scene->getRunningLayerId(), TestSoundScene::LAYER_RUN_BGM);
    auto* list = dynamic_cast<TestSoundLayer*>(scene->getCurrentContentsLayer());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);  // the music and BACK
    EXPECT_EQ(list->getItems()[0]->getLabel()->getString(), "[3]\ngacha");
    EXPECT_FALSE(engine::Journal::shared().find("audio", "stopAllEffects").empty());
    EXPECT_FALSE(engine::Journal::shared().find("audio", "stopMusic").empty());

    // The list's frames run the queue: a tile's music is taken from it and started.
    AudioManager* audio = AudioManager::sharedManager();
    const size_t queued = audio->queue().size();
    list->getItems()[0]->playBGM();
    ASSERT_EQ(audio->queue().size(), queued + 1);
    frame(3);
    // The queue is back at its earlier size although nothing here emptied it: stepping frames
    // while the list is running took the entry out.
    EXPECT_EQ(audio->queue().size(), queued);

    // BACK leads to the menu, whose BACK pops the scene.
    TestSoundItem* back = list->getItems()[1];
    // The touch is not claimed, yet it still triggers the way back; the change of layer shows only
    // after the next frames.
    EXPECT_FALSE(back->onTouchBegan(engine::Touch::create(1, back->convertToWorldSpace(engine::Vec2(5, 5)))));
    frame(3);
    EXPECT_EQ(scene->getRunningLayerId(), TestSoundScene::LAYER_RUN_MENU);
    // The menu is fetched again because the first one was replaced when the list opened, and its
    // old pointer must not be used any more.
    menu = dynamic_cast<TestSoundCategorySelectLayer*>(scene->getCurrentContentsLayer());
    ASSERT_NE(menu, nullptr);
    menu->buttonOfAction(menu->getChildByTag(TestSoundCategorySelectLayer::TAG_BACK), engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(engine::Journal::shared().find("director", "pop").size(), 1u);
}

// --- Framework tests

TEST_F(DeveloperScreenTest, SceneStackLevelsFollowPushReplaceAndPopToLevel) {
    auto* first = run<TestScene>(scene_def::TEST_SCENE);
    ASSERT_NE(first, nullptr);
    // A level of -1 marks a scene whose level has not been set. Scenes opened from this one count
    // on from the value set next, so the first push gives level 2.
    EXPECT_EQ(first->getLayer()->stackLevel(), -1);
    first->setStackLevel(1);
    EXPECT_EQ(title(first->getLayer()->getChildByTag(TestSceneLayer::TAG_LEVEL_LABEL)), "Stack Level - 1");

    auto press = [](TestSceneLayer* layer, int tag) {
        // A bare node carrying nothing but a tag serves as sender, which works because the handler
        // picks its action by the tag.
        engine::Node* item = engine::Node::create();
        item->setTag(tag);
        layer->callbackMenuAction(item);
    };
    press(first->getLayer(), TestSceneLayer::TAG_PUSH);
    // Thirty frames are one second here, enough for a half-second transition to end before the
    // running scene is read.
    frame(30);
    auto* second = dynamic_cast<TestScene*>(engine::Director::shared().runningScene());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getLayer()->stackLevel(), 2);
    press(second->getLayer(), TestSceneLayer::TAG_REPLACE);
    frame(30);
    auto* replaced = dynamic_cast<TestScene*>(engine::Director::shared().runningScene());
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, second);
    // Replacing swaps the scene object but keeps both the level and the stack depth at 2, while
    // each push adds one to the depth.
    EXPECT_EQ(replaced->getLayer()->stackLevel(), 2);
    EXPECT_EQ(engine::Director::shared().stackDepth(), 2u);
    press(replaced->getLayer(), TestSceneLayer::TAG_PUSH);
    frame(30);
    press(dynamic_cast<TestScene*>(engine::Director::shared().runningScene())->getLayer(), TestSceneLayer::TAG_PUSH);
    frame(30);
    EXPECT_EQ(engine::Director::shared().stackDepth(), 4u);
    // Two more pushes have brought the depth to 4, so popping to level 3 removes exactly one
    // scene.
    press(dynamic_cast<TestScene*>(engine::Director::shared().runningScene())->getLayer(),
          TestSceneLayer::TAG_POP_TO_LEVEL_3);
    frame(2);
    EXPECT_EQ(engine::Director::shared().stackDepth(), 3u);
}

TEST_F(DeveloperScreenTest, SceneStackPopsOneOrToTheRootWithItsTransitions) {
    auto* first = run<TestScene>(scene_def::TEST_SCENE);
    ASSERT_NE(first, nullptr);
    auto press = [](int tag) {
        auto* scene = dynamic_cast<TestScene*>(engine::Director::shared().runningScene());
        ASSERT_NE(scene, nullptr);
        // The menu is the last child added to the layer, and the item is looked up in it by tag.
        // Unlike the bare node in the previous test, this also shows that the menu really offers
        // the item.
        auto* item = dynamic_cast<engine::Node*>(scene->getLayer()->getChildren().back()->getChildByTag(tag));
        ASSERT_NE(item, nullptr) << "no item " << tag;
        scene->getLayer()->callbackMenuAction(item);
    };
    auto lastOf = [](const char* op) {
        // Only the newest entry of the given kind counts, joined as "name duration". With no entry
        // the answer is an empty text, which matches none of the expected values.
        const auto found = engine::Journal::shared().find("director", op);
        return found.empty() ? std::string() : found.back().field("transition") + " " + found.back().field("duration");
    };
    press(TestSceneLayer::TAG_PUSH);
    EXPECT_EQ(lastOf("push"), "slideInFromRight 0.5");
    frame(30);
    press(TestSceneLayer::TAG_REPLACE);
    EXPECT_EQ(lastOf("replace"), "fade 0.5");
    frame(30);
    press(TestSceneLayer::TAG_PUSH);
    frame(30);
    ASSERT_EQ(engine::Director::shared().stackDepth(), 3u);
    press(TestSceneLayer::TAG_POP);
    frame(2);
    EXPECT_EQ(engine::Director::shared().stackDepth(), 2u);
    // Both tags lead to the root. The first round starts at depth 2 and climbs to 4, the second
    // starts at 1 and climbs to 3; both must end at 1 with the original first scene still the same
    // object.
    for (int tag : {TestSceneLayer::TAG_POP_TO_ROOT, TestSceneLayer::TAG_BACK}) {
        press(TestSceneLayer::TAG_PUSH);
        frame(30);
        press(TestSceneLayer::TAG_PUSH);
        frame(30);
        press(tag);
        frame(2);
        EXPECT_EQ(engine::Director::shared().stackDepth(), 1u) << tag;
        EXPECT_EQ(engine::Director::shared().runningScene(), first) << tag;
    }
}

TEST_F(DeveloperScreenTest, FontListShowsEveryPlatformFontInItsOwnFaceUnscaled) {
    const char* kSupport = brisel::plugin::PlatformSupport::kClass;
    // The font list comes from the Java side, so the count and the names are faked before the
    // scene runs. The signatures must match the calls exactly: no argument and an int result here,
    // an int argument and a String result below.
    java->define(kSupport, "getFontCountMax", "()I", engine::JavaValue::ofInt(3));
    java->define(kSupport, "getFontNameWithIndex", "(I)Ljava/lang/String;", [](const engine::JavaArgs& args) {
        return engine::JavaValue::ofString("font" + std::to_string(args.at(0).asInt()));
    });
    auto* scene = run<TestFontScene>(scene_def::TEST_FONT_SCENE);
    ASSERT_NE(scene, nullptr);
    frame(2);
    EXPECT_EQ(scene->getRunningLayerId(), TestFontScene::LAYER_RUN_FONTS);
    auto* list = dynamic_cast<TestFontLayer*>(scene->getCurrentContentsLayer());
    ASSERT_NE(list, nullptr);
    std::vector<TestFontNameItem*> items;
    // The items sit somewhere below the layer, so the whole tree is walked with an explicit stack.
    // This visits siblings last to first, which is why the checks below take the row from the font
    // name and not from the position in the list.
    std::vector<const engine::Node*> pending{list};
    while (!pending.empty()) {
        const engine::Node* node = pending.back();
        pending.pop_back();
        for (engine::Node* child : node->getChildren()) {
            if (auto* item = dynamic_cast<TestFontNameItem*>(child)) items.push_back(item);
            pending.push_back(child);
        }
    }
    ASSERT_EQ(items.size(), 3u);
    const engine::Node* container = items[0]->getParent();
    EXPECT_FLOAT_EQ(container->getContentSize().height, 4 * 120.0f);  // one row more than the fonts
    for (TestFontNameItem* item : items) {
        // The last character is read as a digit, so "font2" gives row 2. This holds for up to ten
        // fonts.
        const int i = item->getFontName().back() - '0';
        SCOPED_TRACE(item->getFontName());
        // The container is 480 high, so the rows start at 480, 360 and 240. The anchor at the top
        // left makes each item hang down from its line, and the extra row leaves space below the
        // last one.
        EXPECT_FLOAT_EQ(item->getPosition().y, container->getContentSize().height - 120.0f * i);
        EXPECT_EQ(item->getAnchorPoint(), engine::Vec2(0, 1));
        ASSERT_EQ(item->getChildren().size(), 2u);
        auto* name = dynamic_cast<engine::TextLabel*>(item->getChildren()[0]);
        auto* sample = dynamic_cast<engine::TextLabel*>(item->getChildren()[1]);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(name->getString(), item->getFontName());
        EXPECT_EQ(name->getFontName(), item->getFontName());
        EXPECT_EQ(sample->getString(), "Test font name item");
        EXPECT_FLOAT_EQ(name->getFontSize(), 44);
        EXPECT_FLOAT_EQ(sample->getFontSize(), 44);
        EXPECT_EQ(name->getPosition(), engine::Vec2(0, 50));
        EXPECT_EQ(sample->getPosition(), engine::Vec2(320, 0));
    }
}

// Their fonts are sized for a 640-wide design and grow with a wider one.
TEST_F(DeveloperScreenTest, FrameworkScreensScaleTheirFontsWithTheDesignWidth) {
    engine::View* view = engine::View::create();
    view->setFrameSize(1280, 1920);
    view->setDesignResolution(1280, 1920, engine::ResolutionPolicy::ShowAll);
    // The view must be in place before the screens are created, because they choose their font
    // sizes while being built. At 1280 the design is twice as wide as 640, so a size of 48 here
    // corresponds to 24 there.
    engine::Director::shared().setView(view);

    TestSceneLayer* stack = TestSceneLayer::create();
    engine::RetainGuard keepStack(stack);
    auto* level = dynamic_cast<engine::TextLabel*>(stack->getChildByTag(TestSceneLayer::TAG_LEVEL_LABEL));
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->getFontSize(), 48);
    auto* push = dynamic_cast<engine::TextMenuItem*>(stack->getChildren().back()->getChildByTag(TestSceneLayer::TAG_PUSH));
    ASSERT_NE(push, nullptr);
    EXPECT_FLOAT_EQ(push->getFontSize(), 48);

    TestLayerLayer* numbered = TestLayerLayer::create();
    engine::RetainGuard keepNumbered(numbered);
    numbered->setup(1, engine::Size(100, 100));
    auto* number = dynamic_cast<engine::TextLabel*>(numbered->getChildren().back());
    ASSERT_NE(number, nullptr);
    EXPECT_FLOAT_EQ(number->getFontSize(), 64);

    TestLayerScene* layers = TestLayerScene::create();
    engine::RetainGuard keepLayers(layers);
    std::vector<float> sizes;
    // Child buttons that carry a text label as title contribute their size. Comparing the whole
    // list then checks the number of buttons and their sizes in one step.
    for (engine::Node* child : layers->getFooterLayer()->getChildren())
        if (auto* button = dynamic_cast<engine::Button*>(child))
            if (auto* title = dynamic_cast<engine::TextLabel*>(button->getTitleLabelForState(engine::Control::State::NORMAL)))
                sizes.push_back(title->getFontSize());
    EXPECT_EQ(sizes, (std::vector<float>{48, 48, 48}));
}

TEST_F(DeveloperScreenTest, LayerStackPushesSmallerReplacesSameAndKeepsTheLast) {
    auto* scene = run<TestLayerScene>(scene_def::TEST_LAYER_SCENE);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getLayerCounter(), 1);
    auto* first = dynamic_cast<TestLayerLayer*>(scene->getContentsLayerStack()->last());
    ASSERT_NE(first, nullptr);
    const engine::Size background = scene->getBackgroundLayer()->getContentSize();
    EXPECT_FLOAT_EQ(first->getContentSize().width, background.width * 0.95f);

    scene->touchUpPushButton(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    auto* second = dynamic_cast<TestLayerLayer*>(scene->getContentsLayerStack()->last());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getNumber(), 2);
    // Each pushed layer takes 95 percent of the one beneath it, so the second has 0.95 * 0.95 =
    // 0.9025 of the background's width.
    EXPECT_FLOAT_EQ(second->getContentSize().width, first->getContentSize().width * 0.95f);

    scene->touchUpReplaceButton(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(scene->getContentsLayerStack()->count(), 2u);
    auto* replaced = dynamic_cast<TestLayerLayer*>(scene->getContentsLayerStack()->last());
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, second);
    EXPECT_EQ(replaced->getNumber(), 2);
    // The replacement is measured against the layer below, not against the one it takes the place
    // of. Otherwise each replace would shrink the layer further, here to about 0.857 of the
    // background.
    EXPECT_FLOAT_EQ(replaced->getContentSize().width, first->getContentSize().width * 0.95f);

    scene->touchUpPopButton(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    // Two layers are on the stack, so the first pop removes one and the second has to be ignored.
    // The contents never become empty, and the counter stays at 1.
    scene->touchUpPopButton(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(scene->getLayerCounter(), 1);
    EXPECT_EQ(scene->getContentsLayerStack()->count(), 1u);
}

TEST_F(DeveloperScreenTest, MissingSceneFileLeavesTheSceneFileTestEmpty) {
    TestCCBuilderScene* empty = TestCCBuilderScene::create();
    engine::RetainGuard keepEmpty(empty);
    // The scene made without its file gives the number of children the framework itself adds. It
    // has to be created before the asset is provided, so that the second scene differs by the
    // loaded file alone.
    const size_t frameworkChildren = empty->getChildren().size();
    usePackagedAssets({TestCCBuilderScene::kFile});
    TestCCBuilderScene* loaded = TestCCBuilderScene::create();
    engine::RetainGuard keepLoaded(loaded);
    EXPECT_EQ(loaded->getChildren().size(), frameworkChildren + 1);
}

TEST_F(DeveloperScreenTest, SceneFileTestCarriesItsBackButtonWhichPops) {
    usePackagedAssets({TestCCBuilderScene::kFile});
    TestCCBuilderScene* scene = TestCCBuilderScene::create();
    engine::RetainGuard keep(scene);
    engine::Button* back = nullptr;
    // The button is a child of the loaded content and not of the scene, so the search goes one
    // level down.
    for (engine::Node* child : scene->getChildren())
        for (engine::Node* inner : child->getChildren())
            if (auto* button = dynamic_cast<engine::Button*>(inner)) back = button;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTitleForState(engine::Control::State::NORMAL), "Back");
    // The distance from the right edge follows the button's own width, so a different title or
    // font moves it as well.
    EXPECT_FLOAT_EQ(back->getPosition().x, VQScene::getVisibleSize().width - back->getContentSize().width);
    EXPECT_FLOAT_EQ(back->getPosition().y, 10);
    EXPECT_FALSE(back->getZoomOnTouchDown());
    engine::Journal::shared().clear();
    back->sendActionsForControlEvents(engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    EXPECT_EQ(engine::Journal::shared().find("director", "pop").size(), 1u);
}

TEST_F(DeveloperScreenTest, LoadingTestCountsToTenSecondsThenPops) {
    // The layer's labels and animation manager come from the scene file, so the assets have to be
    // provided before the scene is created.
    usePackagedAssets({TestLoadingScene::kFile, "images/common/empty.png"});
    SceneManager::sharedManager()->setFirst(scene_def::TITLE_SCENE);  // unregistered: nothing runs
    TestLoadingScene* scene = TestLoadingScene::create();
    ASSERT_NE(scene, nullptr);
    TestLoadingLayer* layer = scene->getLoadingLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getNowLoadLabel(), nullptr);
    ASSERT_NE(layer->getMaxLoadLabel(), nullptr);
    ASSERT_NE(layer->getAnimationManager(), nullptr);
    EXPECT_EQ(layer->getNowLoadLabel()->getString(), "0.0");
    EXPECT_EQ(layer->getMaxLoadLabel()->getString(), "10.0");
    // Elapsed time is passed in directly, so the limit is tested without stepping frames. The
    // result stays false below the maximum and turns true once it is reached.
    EXPECT_FALSE(layer->updateLoad(9.95f));
    EXPECT_EQ(layer->getNowLoadLabel()->getString(), "9.9");  // "%.1f" of 9.95f
    EXPECT_TRUE(layer->updateLoad(10.0f));  // exactly the maximum ends it
    EXPECT_EQ(layer->getLastTimelineIndex(), -1);

    int previous = layer->getLastTimelineIndex();
    // Twenty taps in a row check that the same timeline is never chosen twice running. The first
    // tap is compared with -1, the value before any timeline has been played.
    for (int tap = 0; tap < 20; ++tap) {
        layer->tappedSpace(nullptr);
        EXPECT_NE(layer->getLastTimelineIndex(), previous);
        EXPECT_EQ(layer->getAnimationManager()->runningTimelineName(),
                  TestLoadingLayer::timelineName(layer->getLastTimelineIndex()));
        previous = layer->getLastTimelineIndex();
    }
}

TEST_F(DeveloperScreenTest, LoadingTestPopsAfterTenSecondsOfFrames) {
    usePackagedAssets({TestLoadingScene::kFile, "images/common/empty.png"});
    // A scene is placed underneath first, so that the pop at the end has something to return to
    // and the test can recognise it.
    SceneManager::sharedManager()->setFirst(scene_def::TEST_SCENE);
    frame();
    SceneManager::sharedManager()->push(scene_def::TEST_LOADING_SCENE);
    frame(2);
    ASSERT_NE(dynamic_cast<TestLoadingScene*>(engine::Director::shared().runningScene()), nullptr);
    // At 30 frames a second, ten seconds are 300 frames. These 290 and the two before make 292, so
    // the loading scene must still run; the next 20 reach 312 and must have popped it.
    frame(30 * 10 - 10);
    EXPECT_NE(dynamic_cast<TestLoadingScene*>(engine::Director::shared().runningScene()), nullptr);
    frame(20);
    EXPECT_NE(dynamic_cast<TestScene*>(engine::Director::shared().runningScene()), nullptr);
}

}  // namespace

#endif  // VQ_DEV_TOOLS
