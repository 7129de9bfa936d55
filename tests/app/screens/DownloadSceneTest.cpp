/*
 * Takes the download layer through registration, version check, archive download, version report
 * and the finish button, using scripted server replies and a local archive server. A test enters
 * this chain where it needs to: freshDevice() begins at registration, keepList() hands over a
 * finished version list, and some call startLogin() or startSendVersion() directly. Downloads run
 * on worker threads, so complete runs are polled in real time with runUntil(), while reply tests
 * need only a few frames. Table tests reset the scene manager between rows where the last
 * requested scene is compared, because settings and singletons are shared. Each run leaves its
 * progress in the settings as a count and a hash of the list, which the resume tests rely on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ArchiveServer.h"
#include "app/FakeBattleHousekeeping.h"
#include "app/SceneTestSupport.h"
#include "app/ZipFixture.h"
#include "app/data/VQFileUtils.h"
#include "app/data/VQJSON.h"
#include "app/screens/DownloadCharacter.h"
#include "app/screens/DownloadLayer.h"
#include "app/screens/DownloadScene.h"
#include "app/screens/MaintenanceScene.h"
#include "app/server/Download.h"
#include "app/platform/PlatformSupport.h"
#include "app/sound/AudioManager.h"
#include "app/sound/VQAudioEngine.h"
#include "engine/platform/Files.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Random48.h"
#include "engine/platform/Threads.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/ui/Control.h"

namespace fs = std::filesystem;

namespace {

// A character that notes the skeletons it was asked for.
class FakeCharacter : public engine::Node, public DownloadCharacter {
public:
    static FakeCharacter* create() { return engine::createWith<FakeCharacter>(); }
    // The fake is its own node, so a test can compare the child found in the layer with the object
    // it created.
    engine::Node* characterNode() override { return this; }
    // Repeats are kept and the order is that of the calls, so the whole sequence can be compared.
    void changeSkeleton(const std::string& name) override { skeletons.push_back(name); }
    std::vector<std::string> skeletons;
};

// Joins the scene fixture with a battle fake and an archive server. The server is a member, not
// part of SetUp(), so its address and request total survive a TearDown() and SetUp() within one
// test.
class DownloadSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        battle = std::make_unique<FakeBattleHousekeeping>();
        battle->install();
        // The layout, images and tips are the packaged ones, so the tests depend on the names and
        // tags in the real layout file.
        usePackagedAssets({"ccbi/download/DownloadLayer.ccbi", "images/download/gauge.png",
                           "images/download/gauge_bg.png", "texts/tips.plist"});
        // The alert checks compare messages with these keys, so a text left out here would make
        // them fail.
        writeTexts({"ConnectionError_Retry", "ConnectionError_Retry_Contact", "Alert_LatestVersion",
                    "Alert_MoveToStore", "VQAlertLayer_001", "VQAlertLayer_002"});
        java->define(kActivity, "sGcmRegister", "()V");
        java->define(brisel::plugin::PlatformSupport::kClass, "openStore", "(Ljava/lang/String;)V");
        DownloadScene::registerScenes(SceneManager::sharedManager());
        // Downloaded files are found first, as the launch step sets it.
        engine::Files::shared().setSearchPaths({VQFileUtils::writablePathForApp()});
        Download::Timing fast;
        // Waits of 10 ms and a low-speed limit of one second keep tests with failing downloads
        // short.
        fast.retryWaits = {0.01, 0.01, 0.01, 0.01};
        fast.lowSpeedSeconds = 1;
        Download::setTiming(fast);
    }
    void TearDown() override {
        // The order matters: ending the director and running a frame lets the layer go, then the
        // workers get up to five seconds to finish, and only then are the battle fake and the base
        // fixture taken down.
        engine::Director::shared().end();
        frame();
        EXPECT_TRUE(engine::Threads::waitForWorkers(5));
        battle.reset();
        SceneTest::TearDown();
    }

    // base_01 and base_02 of 01.20.03, and one archive of a skipped version 01.30.01.
    void serveArchives() {
        // One file serves for all three archives: each writeZip() overwrites it, so its bytes are
        // read before the next call.
        const std::string file = env.writableRoot() + "fixture.zip";
        // An entry with a leading slash and a bare directory entry; both must end up below the
        // app's data folder.
        writeZip(file, {{"/images/character_skin/base/10011.png", "png"}, {"dir/", ""}});
        archives.put("01.20.03/l/base_01.zip", ArchiveServer::Route::of(readWholeFile(file)));
        writeZip(file, {{"ccbi/tutorial/BattleTutoLayer.ccbi", "{}"}});
        archives.put("01.20.03/l/base_02.zip", ArchiveServer::Route::of(readWholeFile(file)));
        // Number 9001 exists only in this downloaded table, so finding it later proves that the
        // table was read again after the download.
        writeZip(file, {{"sounds/mapping.plist",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                         "<key>9001</key><string>sounds/web/se/downloaded.mp3</string></dict></plist>"}});
        archives.put("01.30.01/l/extra.zip", ArchiveServer::Route::of(readWholeFile(file)));
    }
    // The host is joined directly with the version folder, so it must end in a slash. The two
    // versions hold three files in total, which is where the "3 / 3" of the gauge comes from.
    std::string versionList(const std::string& host) const {
        return R"({"error_cd":1,"host":")" + host +
               R"(","versions":{"01.20.03":["base_01.zip","base_02.zip"],"01.30.01":["extra.zip"]},)"
               R"("versions_gacha":"01.02.00","versions_event":"01.00.04"})";
    }
    // Stands in for a version check that has already been answered: a layer created afterwards
    // goes straight to the download.
    void keepList(const std::string& json) { DownloadScene::setDownloadList(VQJSON::createWithJSONString(json)); }

    // A device without a token: registration, then the version check.
    void freshDevice(const std::string& checkReply) {
        // The layer registers first because of this setting, and only a registration with code 0
        // leads to the version check answered below.
        GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "");
        answer("entry/pre_entry", R"({"error_cd":0,"user_data":"U","num_key":"N","str_key":"S","member_id":"M"})");
        answer("ver/cf", checkReply);
    }

    DownloadLayer* start() {
        SceneManager::sharedManager()->setFirst(scene_def::DOWNLOAD_SCENE);
        frame(1);
        return layer();
    }
    // Null while another scene is running or when the stack holds anything but exactly one layer,
    // so callers check the result before using it.
    DownloadLayer* layer() const {
        auto* scene = dynamic_cast<DownloadScene*>(engine::Director::shared().runningScene());
        return scene && scene->getContentsLayerStack()->count() == 1
                   ? scene->getContentsLayerStack()->atAs<DownloadLayer>(0)
                   : nullptr;
    }
    // Frames in real time until the condition holds.
    template <class Condition>
    bool runUntil(Condition done, double seconds = 20) {
        // Real time is needed because the archives arrive on worker threads that do not follow the
        // frames. The steady clock keeps the limit independent of changes to the system time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more after the limit, in case the last frame or sleep brought the condition
        // about.
        return done();
    }
    bool reported() {
        // The report being sent is not the end: two more frames let its reply be handled, so the
        // settings and the finish timeline are up to date when the test goes on.
        return runUntil([this] { return sendsTo("ver/vdu") > 0; }) && (frame(2), true);
    }
    std::string appData() const { return VQFileUtils::writablePathForApp(); }
    void pressFinish(DownloadLayer* shown) {
        auto* button = dynamic_cast<engine::Control*>(shown->getChildByTag(1));
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(button, nullptr);
        // Sent as a control event rather than by calling the handler, so the connection made by
        // the layout is tested too.
        button->sendActionsForControlEvents(engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    }

    std::unique_ptr<FakeBattleHousekeeping> battle;
    ArchiveServer archives;
};

TEST_F(DownloadSceneTest, AFreshDeviceRegistersDownloadsReportsAndGoesOn) {
    serveArchives();
    freshDevice(versionList(archives.base()));
    answer("ver/vdu", R"({"error_cd":100000})");
    DownloadLayer* shown = start();
    // Null would mean that the scene did not come up with its single layer, and nothing below
    // could be read.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(battle->count("setupAttackTypeConfigs"), 1);
    ASSERT_TRUE(reported());

    // The raw registration reply is the token; the members are the account.
    EXPECT_EQ(GameSettings::getString(GameSettings::PRE_REQUEST_DATA),
              encoded(R"({"error_cd":0,"user_data":"U","num_key":"N","str_key":"S","member_id":"M"})"));
    EXPECT_EQ(GameSettings::getString(GameSettings::USER_ID), "M");
    // Every archive unpacked below "AppData/", in order.
    EXPECT_EQ(readWholeFile(appData() + "images/character_skin/base/10011.png"), "png");
    EXPECT_TRUE(fs::is_directory(appData() + "dir"));
    EXPECT_TRUE(VQFileUtils::isDownloadFilesExist());
    EXPECT_FALSE(fs::exists(appData() + Download::kArchiveName));
    EXPECT_EQ(shown->getGaugePer()->getString(), "100.00%");
    EXPECT_EQ(shown->getGaugeByDownloadFiles()->getString(), "3 / 3");
    // The skipped 01.30 directory does not become the data version.
    const engine::RecordedHttpRequest report = sentTo("ver/vdu");
    EXPECT_NE(report.body.find("&ver=01.20.03&ver_gacha=01.02.00&ver_event=01.00.04"), std::string::npos)
        << report.body;
    EXPECT_EQ(GameSettings::getString(GameSettings::DATA_VERSION), "01.20.03");
    EXPECT_EQ(GameSettings::getString(GameSettings::GACHA_VERSION), "01.02.00");
    EXPECT_EQ(GameSettings::getString(GameSettings::EVENT_VERSION), "01.00.04");
    EXPECT_EQ(GameSettings::getInteger(GameSettings::DATA_DL_FINISH_COUNT), 0);
    EXPECT_EQ(shown->getCcbAnimationManager()->runningTimelineName(), DownloadLayer::kFinishTimeline);

    // The finish button goes to the web hub without a click; a second press is ignored.
    SceneManager::sharedManager()->registerScene(scene_def::WEB_SCENE, [] { return VQScene::create(); });
    const int before = clicks();
    pressFinish(shown);
    pressFinish(shown);
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
    EXPECT_EQ(clicks(), before);
    // The animation manager must not call back into a layer that is about to leave.
    EXPECT_EQ(shown->getCcbAnimationManager()->delegate(), nullptr);

    // Leaving reads the downloaded sound table and lets touches go.
    engine::RetainGuard keep(shown);
    frame(2);
    EXPECT_EQ(AudioManager::sharedManager()->getFilenameWithMappingNo(9001), "sounds/web/se/downloaded.mp3");
    EXPECT_FALSE(engine::TouchDispatcher::shared().isRegistered(shown));
}

// The tutorial flag is asked first and wins even when a battle is saved, then the saved battle,
// then the web hub. Only the two battle targets make a click sound, hence the zero in the last
// row.
TEST_F(DownloadSceneTest, TheFinishButtonPrefersTheTutorialThenAResumedBattle) {
    const struct {
        bool tutorial, saved;
        int scene;
        int clicks;
    } cases[] = {{true, true, scene_def::BATTLE_TUTO_SCENE, 1}, {false, true, scene_def::BATTLE_SCENE, 1},
                 {false, false, scene_def::WEB_SCENE, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, c.tutorial);
        battle->saveData = c.saved;
        // Each row needs a new layer, since one that was already pressed ignores further presses.
        // No layout is loaded because the handler is called directly.
        DownloadLayer* shown = DownloadLayer::create();
        const int before = clicks();
        shown->onPressButtonToFinishOk(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
        EXPECT_EQ(lastSceneRequest(), c.scene);
        EXPECT_EQ(clicks() - before, c.clicks);
    }
}

// The fill is (finished + percent / 100) / files, so 4 files with 1 finished and the next at 50
// percent give 1.5 / 4 = 0.375. It is capped at 1: with 3 of 3 finished and 100 percent left over
// from the last file the sum would be 4 / 3. A finished count above the number of files is shown
// as that number.
TEST_F(DownloadSceneTest, GaugeIsAFunctionOfFilesFinishedAndPercent) {
    const struct {
        size_t files;
        unsigned finished;
        float percent;
        float fill;
        const char* percentText;
        const char* filesText;
    } cases[] = {
        {0, 0, 0, 1.0f, "100.00%", "0 / 0"},  // no files: full, not a division by zero
        {4, 1, 50, 0.375f, "37.50%", "1 / 4"},
        {3, 3, 100, 1.0f, "100.00%", "3 / 3"},
        {12, 3, 0, 0.25f, "25.00%", "3 / 12"},
        {2, 5, 100, 1.0f, "100.00%", "2 / 2"},
    };
    for (const auto& c : cases) {
        const DownloadLayer::Gauge g = DownloadLayer::gaugeFor(c.files, c.finished, c.percent);
        EXPECT_FLOAT_EQ(g.fill, c.fill);
        EXPECT_EQ(g.percentText, c.percentText);
        EXPECT_EQ(g.filesText, c.filesText);
    }
}

// With 2 of 3 files stored as finished, a matching hash leaves one archive to fetch. A different
// or absent hash makes the count worthless, and all three are fetched again.
TEST_F(DownloadSceneTest, TheStoredCountResumesOnlyTheListItBelongsTo) {
    serveArchives();
    const std::string list = versionList(archives.base());
    answer("ver/vdu", R"({"error_cd":100000})");
    const std::string base = archives.base();
    // The hash is taken over the full addresses in download order, so this list must follow the
    // order of versions and files in the version list.
    const std::vector<std::string> urls = {base + "01.20.03/l/base_01.zip", base + "01.20.03/l/base_02.zip",
                                           base + "01.30.01/l/extra.zip"};
    const struct {
        const char* label;
        std::string hash;
        int fetched;
    } cases[] = {{"same list", DownloadLayer::listHash(urls), 1},
                 {"another list", DownloadLayer::listHash({urls[0]}), 3},
                 {"no hash", "", 3}};
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (!first) {
            // Runs the fixture by hand between rows, so that files and settings of the previous
            // row cannot influence the next. The routes and the reply have to be set again
            // afterwards; the list stays usable because the archive server keeps its address.
            TearDown();
            SetUp();
            serveArchives();
            answer("ver/vdu", R"({"error_cd":100000})");
        }
        first = false;
        // The server's total runs on across rows, so only the difference counts.
        const int before = archives.totalRequests();
        keepList(list);
        GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 2);
        GameSettings::setString(GameSettings::DATA_DL_LIST_HASH, c.hash);
        ASSERT_NE(start(), nullptr);
        ASSERT_TRUE(reported());
        EXPECT_EQ(archives.totalRequests() - before, c.fetched);
        // The run stores the hash of its own list, replacing one that belonged to another.
        EXPECT_EQ(GameSettings::getString(GameSettings::DATA_DL_LIST_HASH), DownloadLayer::listHash(urls));
    }
    // Even an empty list gives a hash of the full 16 characters.
    EXPECT_EQ(DownloadLayer::listHash({}).size(), 16u);
}

TEST_F(DownloadSceneTest, AnInterruptedRunKeepsItsCountFileByFile) {
    serveArchives();
    // Only the third archive fails. The first two are unpacked and counted, so the stored count
    // must stop at 2 rather than fall back to 0.
    ArchiveServer::Route broken;
    broken.status = 500;
    archives.put("01.30.01/l/extra.zip", broken);
    keepList(versionList(archives.base()));
    DownloadLayer* shown = start();
    ASSERT_NE(shown, nullptr);
    // The alert is the sign that the download gave up; until then the layer is still working on
    // the file.
    ASSERT_TRUE(runUntil([&] { return !alertsIn(shown).empty(); }));
    EXPECT_EQ(GameSettings::getInteger(GameSettings::DATA_DL_FINISH_COUNT), 2);
    EXPECT_EQ(messageOf(alertsIn(shown)[0]), "ConnectionError_Retry");
    EXPECT_EQ(shown->getGaugeByDownloadFiles()->getString(), "2 / 3");

    // The alert's OK takes up the same file again.
    serveArchives();
    answer("ver/vdu", R"({"error_cd":100000})");
    pressOk(alertsIn(shown)[0]);
    ASSERT_TRUE(reported());
    // The count goes back to 0 after a complete run, or the next list would begin in the middle.
    EXPECT_EQ(GameSettings::getInteger(GameSettings::DATA_DL_FINISH_COUNT), 0);
}

// With no files there is no worker to wait for: the gauge is full and the next scene is requested
// within the single frame of start().
TEST_F(DownloadSceneTest, AListWithoutFilesFillsTheGaugeAndGoesOn) {
    keepList(R"({"error_cd":1,"versions":{"01.20.03":[]}})");
    DownloadLayer* shown = start();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getGaugePer()->getString(), "100.00%");
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
}

TEST_F(DownloadSceneTest, AnAssetHostTheTransportRuleRefusesMakesTheListUnusable) {
    // Plain http to a foreign host and a scheme other than http are both refused, while the local
    // archive server of the other tests is accepted.
    for (const char* host : {"http://assets.example.com/data/", "ftp://127.0.0.1/"}) {
        SCOPED_TRACE(host);
        keepList(versionList(host));
        DownloadLayer* shown = DownloadLayer::createFromCcbi();
        ASSERT_NE(shown, nullptr);
        // The address is checked while the layer is built, so no download object exists and the
        // alert is already there without running a frame.
        EXPECT_EQ(shown->getDownload(), nullptr);
        auto alerts = alertsIn(shown);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(messageOf(alerts[0]), "ConnectionError_Retry_Contact");
        pressOk(alerts[0]);
        EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
    }
}

// Without a host the address is the server's base, "data/", the version, the size letter and the
// file name. The letter depends on the frame: "l" in the fixture's frame, "s" at 320 by 480.
TEST_F(DownloadSceneTest, AListWithoutHostComesFromTheServersDataFolder) {
    keepList(R"({"error_cd":1,"versions":{"01.20.03":["base_01.zip"]}})");
    DownloadLayer* shown = DownloadLayer::createFromCcbi();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->getDownload(), nullptr);
    EXPECT_EQ(shown->getDownload()->getDownloadFiles(),
              (std::vector<std::string>{ServerBaseUrl::get() + "data/01.20.03/l/base_01.zip"}));
    // A small frame takes the small archives.
    useFrame(320, 480);
    // The addresses are put together when a layer is created, so the new frame size needs a new
    // layer.
    DownloadLayer* small = DownloadLayer::createFromCcbi();
    EXPECT_EQ(small->getDownload()->getDownloadFiles(),
              (std::vector<std::string>{ServerBaseUrl::get() + "data/01.20.03/s/base_01.zip"}));
}

// Shared by the registration and version report tables. The form with "!" is understood only by
// the registration test; the report test knows JSON and failed transfers.
struct ReplyCase {
    const char* label;
    const char* reply;  // JSON, or "!" + raw body, or "" for a failed transfer
    int scene;          // requested scene; 0 for none
    const char* alert;  // "" for none
};

TEST_F(DownloadSceneTest, RegistrationRepliesFollowTheConvention) {
    // The store message is the store name followed by a text, twice, with nothing in between,
    // which is why the expected string runs together.
    const ReplyCase cases[] = {
        {"store", R"({"error_cd":999996})", 0,
         "Google PlayStoreAlert_LatestVersionGoogle PlayStoreAlert_MoveToStore"},
        {"maintenance", R"({"error_cd":999998,"message":"m"})", scene_def::MAINTENANCE_SCENE, ""},
        {"other code", R"({"error_cd":7})", 0, "ConnectionError_Retry_Contact"},
        {"unreadable", "!???", 0, "ConnectionError_Retry_Contact"},
        {"failed transfer", "", 0, "ConnectionError_Retry"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Puts the last requested scene back to 0, so that a row expecting no scene is not misled
        // by the row before.
        SceneManager::sharedManager()->resetForTests();
        GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "");
        // The first character picks the kind of reply: none for a failed transfer, "!" for a raw
        // body whose mark is skipped by the + 1, anything else for JSON.
        if (!*c.reply)
            failTransfer("entry/pre_entry");
        else if (*c.reply == '!')
            answerRaw("entry/pre_entry", c.reply + 1);
        else
            answer("entry/pre_entry", c.reply);
        DownloadLayer* shown = DownloadLayer::createFromCcbi();
        // No scene holds this layer, so the guard keeps it alive through the frames.
        engine::RetainGuard keep(shown);
        frame(2);
        EXPECT_EQ(lastSceneRequest(), c.scene ? c.scene : 0);
        auto alerts = alertsIn(shown);
        ASSERT_EQ(alerts.size(), *c.alert ? 1u : 0u);
        if (alerts.empty()) continue;
        EXPECT_EQ(messageOf(alerts[0]), c.alert);
        // The layer must remember the alert it is showing, not merely have added it as a child.
        EXPECT_EQ(shown->getCurrentAlert(), alerts[0]);
        // A refused registration must not be stored as the device's token.
        EXPECT_TRUE(GameSettings::getString(GameSettings::PRE_REQUEST_DATA).empty());
    }
    // The maintenance reply is handed over through the scene class itself, so its message can
    // still be read after the layer of that row is gone.
    ASSERT_NE(MaintenanceScene::getDownloadJsonList(), nullptr);
    EXPECT_EQ(MaintenanceScene::getDownloadJsonList()->getStringByKey("message"), "m");
}

TEST_F(DownloadSceneTest, RegistrationStoreAlertOpensTheStoreAndStartsAgain) {
    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "");
    answer("entry/pre_entry", R"({"error_cd":999996})");
    DownloadLayer* shown = DownloadLayer::createFromCcbi();
    engine::RetainGuard keep(shown);
    frame(2);
    ASSERT_EQ(alertsIn(shown).size(), 1u);
    pressOk(alertsIn(shown)[0]);
    // The launch begins again at the attention scene, not at the title as after a contact alert.
    EXPECT_EQ(lastSceneRequest(), scene_def::ATTENTION_SCENE);
}

TEST_F(DownloadSceneTest, LoginGoesOnToTheVersionCheck) {
    answer("entry/login_member", R"({"error_cd":0})");
    answer("ver/cf", R"({"error_cd":0})");
    DownloadLayer* shown = DownloadLayer::create();
    engine::RetainGuard keep(shown);
    // Called directly, because the layer's own start takes the registration path or the kept list
    // in the other tests.
    shown->startLogin();
    // Two requests follow one another here, login and then version check, so more frames are
    // needed than for a single reply.
    frame(4);
    // rfind with position 0 tests for a prefix: the body has to begin with the stored token,
    // whatever comes after it.
    EXPECT_EQ(sentTo("entry/login_member").body.rfind(std::string("ldata=") + kToken, 0), 0u);
    EXPECT_EQ(sendsTo("ver/cf"), 1);
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
}

// Code 0 means nothing to download, and the next scene is chosen in the same order as for the
// finish button. Code 999996 does not bring up the store alert here, unlike in registration and
// report: it is shown as a number in a retry alert. A reply without a code ends in the contact
// alert.
TEST_F(DownloadSceneTest, VersionCheckRepliesOfTheDownloadScene) {
    const struct {
        const char* label;
        const char* reply;
        bool tutorial, saved;
        int scene;
        const char* alert;
    } cases[] = {
        {"up to date", R"({"error_cd":0})", false, false, scene_def::WEB_SCENE, ""},
        {"resumable", R"({"error_cd":0})", false, true, scene_def::BATTLE_SCENE, ""},
        {"tutorial", R"({"error_cd":0})", true, true, scene_def::BATTLE_TUTO_SCENE, ""},
        {"maintenance", R"({"error_cd":999998})", false, false, scene_def::MAINTENANCE_SCENE, ""},
        {"store code", R"({"error_cd":999996})", false, false, 0, "ConnectionError_Retry\n \nerror:999996"},
        {"no code", R"({"versions":{}})", false, false, 0, "ConnectionError_Retry_Contact"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SceneManager::sharedManager()->resetForTests();
        // Set up again for each row, since the registration of the row before has stored its
        // token.
        freshDevice(c.reply);
        GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, c.tutorial);
        battle->saveData = c.saved;
        DownloadLayer* shown = DownloadLayer::createFromCcbi();
        engine::RetainGuard keep(shown);
        frame(4);
        EXPECT_EQ(lastSceneRequest(), c.scene);
        auto alerts = alertsIn(shown);
        ASSERT_EQ(alerts.size(), *c.alert ? 1u : 0u);
        if (alerts.empty()) continue;
        EXPECT_EQ(messageOf(alerts[0]), c.alert);
        // The code alert asks again; the contact alert goes back to the title.
        const int checks = sendsTo("ver/cf");
        pressOk(alerts[0]);
        frame(2);
        // Compared as a string, since two char pointers would be compared by address.
        if (c.label == std::string("store code"))
            EXPECT_EQ(sendsTo("ver/cf"), checks + 1);
        else
            EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
    }
}

TEST_F(DownloadSceneTest, VersionReportRepliesFollowTheConvention) {
    const ReplyCase cases[] = {
        {"contact, default caption", R"({"error_cd":999992})", 0, "ConnectionError_Retry_Contact"},
        {"store", R"({"error_cd":999996})", 0,
         "Google PlayStoreAlert_LatestVersionGoogle PlayStoreAlert_MoveToStore"},
        {"maintenance", R"({"error_cd":999998})", scene_def::MAINTENANCE_SCENE, ""},
        {"other code", R"({"error_cd":4})", 0, "ConnectionError_Retry_Contact"},
        {"failed transfer", "", 0, "ConnectionError_Retry"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.label);
        SceneManager::sharedManager()->resetForTests();
        if (*c.reply)
            answer("ver/vdu", c.reply);
        else
            failTransfer("ver/vdu");
        DownloadLayer* shown = DownloadLayer::create();
        engine::RetainGuard keep(shown);
        // Starts at the report, so neither a list nor a download is needed.
        shown->startSendVersion();
        frame(2);
        EXPECT_EQ(lastSceneRequest(), c.scene);
        // The data version is stored only after the server has accepted the report; in all of
        // these rows it keeps its starting value.
        EXPECT_EQ(GameSettings::getString(GameSettings::DATA_VERSION), "0.0.0");
        auto alerts = alertsIn(shown);
        ASSERT_EQ(alerts.size(), *c.alert ? 1u : 0u);
        if (alerts.empty()) continue;
        EXPECT_EQ(messageOf(alerts[0]), c.alert);
        if (c.label == std::string("contact, default caption")) {
            auto* caption =
                dynamic_cast<engine::TextLabel*>(alerts[0]->getOkItem()->getChildByTag(VQAlertLayer::CAPTION_TAG));
            // Passes when the button has no text label at all; only a label reading "O K" is
            // refused.
            EXPECT_TRUE(!caption || caption->getString() != "O K");
        }
        // Only the failed transfer is followed further: its OK must send the same report again,
        // and exactly once.
        if (!*c.reply) {
            const int reports = sendsTo("ver/vdu");
            answer("ver/vdu", R"({"error_cd":100000})");
            pressOk(alerts[0]);
            frame(2);
            EXPECT_EQ(sendsTo("ver/vdu"), reports + 1);
        }
    }
}

TEST_F(DownloadSceneTest, TipsAreDrawnUniformlyAndEveryTouchChangesThem) {
    DownloadLayer* shown = DownloadLayer::create();
    engine::RetainGuard keep(shown);
    // create() loads no layout, so the label is assigned by hand in the way the layout reader
    // would do it.
    EXPECT_TRUE(shown->onAssignCCBMemberVariable(shown, "_ccbTipsText", engine::TextLabel::create("", "Helvetica", 20)));
    // Five tips: "battle" has three, "town" two, in the file's order; k = r mod 5.
    const struct {
        long raw;
        const char* starts;
    } draws[] = {{0, "Tip: fire"}, {1, "Tip: commands"}, {2, "Tip: a unit"}, {3, "Tip: daily"}, {9, "Tip: fuse"}};
    for (const auto& d : draws) {
        // Fixes the next random number, so each tip can be foretold: a raw 9 gives 9 mod 5 = 4,
        // the last of the five tips.
        engine::Random48::shared().script(d.raw);
        shown->changeTips();
        EXPECT_EQ(shown->getTipsText()->getString().rfind(d.starts, 0), 0u) << d.raw << " " << shown->getTipsText()->getString();
    }
    // A tap shows another tip and is claimed without swallowing.
    engine::Random48::shared().script(3);
    EXPECT_TRUE(shown->onTouchBegan(nullptr));
    EXPECT_EQ(shown->getTipsText()->getString().rfind("Tip: daily", 0), 0u);

    // A tips file without tips leaves the label as it is.
    env.writeAsset("texts/tips.plist",
                   "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><array/></dict></plist>");
    // Without the purge the tips read earlier could still come from the cache, and the empty file
    // would go untested.
    engine::Files::shared().purgeCache();
    shown->changeTips();
    EXPECT_EQ(shown->getTipsText()->getString().rfind("Tip: daily", 0), 0u);
}

TEST_F(DownloadSceneTest, TheRunningCharacterComesFromTheInstalledCreator) {
    // The layer looks up one fixed record of this file; the key used here has to match it, as the
    // next test shows with another key.
    env.writeAsset(DownloadLayer::kCharacterMasterFile,
                   "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>40063</key><dict>"
                   "<key>name</key><string>runner</string></dict></dict></plist>");
    FakeCharacter* made = nullptr;
    std::string masterName;
    DownloadLayer::setCharacterCreator([&](engine::RefDict* master) -> DownloadCharacter* {
        // Reading the name proves that the creator is given the record itself and not the whole
        // table.
        masterName = master->getAs<engine::StringValue>("name")->value();
        made = FakeCharacter::create();
        return made;
    });
    serveArchives();
    keepList(versionList(archives.base()));
    answer("ver/vdu", R"({"error_cd":100000})");
    DownloadLayer* shown = start();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(masterName, "runner");
    EXPECT_EQ(shown->getUnitNode()->getChildByTag(DownloadLayer::kCharacterTag), made);
    ASSERT_TRUE(reported());
    // The character starts with the base skeleton and changes to the attack one by the time the
    // run is done.
    EXPECT_EQ(made->skeletons, (std::vector<std::string>{"base.json", "attack.json"}));
    // After a full download the character has arrived at the right-hand end of its node.
    EXPECT_FLOAT_EQ(made->getPosition().x, shown->getUnitNode()->getContentSize().width);
}

// Each round takes away one of the two conditions: first a creator is installed but the record has
// another key, then the record is there but no creator is. The counter shows that the creator is
// not even called without a record.
TEST_F(DownloadSceneTest, NoCreatorOrNoRecordMeansNoCharacter) {
    int made = 0;
    for (bool withRecord : {false, true}) {
        SCOPED_TRACE(withRecord);
        env.writeAsset(DownloadLayer::kCharacterMasterFile,
                       std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>") +
                           (withRecord ? "40063" : "10001") + "</key><dict/></dict></plist>");
        // The file changes between the rounds, so the cached copy has to go.
        engine::Files::shared().purgeCache();
        if (withRecord) {
            DownloadLayer::setCharacterCreator(nullptr);
        } else {
            DownloadLayer::setCharacterCreator([&made](engine::RefDict*) -> DownloadCharacter* {
                ++made;
                return nullptr;
            });
        }
        keepList(R"({"error_cd":1,"host":"https://cdn.example/","versions":{"01.20.03":["a.zip"]}})");
        DownloadLayer* shown = DownloadLayer::createFromCcbi();
        engine::RetainGuard keep(shown);
        // The layer belongs to no scene, so entering and leaving are called by hand and must stay
        // paired.
        shown->onEnter();
        EXPECT_EQ(shown->getUnitNode()->getChildByTag(DownloadLayer::kCharacterTag), nullptr);
        shown->onExit();
    }
    EXPECT_EQ(made, 0);
}

TEST_F(DownloadSceneTest, EnteringStartsTheMusicEmptiesTheGaugeAndListensToTouches) {
    // The host is a reserved example name, so no file can finish and the gauge is still at zero
    // width when it is measured.
    keepList(R"({"error_cd":1,"host":"https://cdn.example/","versions":{"01.20.03":["a.zip"]}})");
    DownloadLayer* shown = start();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(VQAudioEngine::sharedInstance()->bgmFilePath(), DownloadLayer::kMusic);
    EXPECT_TRUE(engine::TouchDispatcher::shared().isRegistered(shown));
    EXPECT_EQ(shown->getGaugeBar()->getTextureRect().size.width, 0.0f);
    EXPECT_FALSE(shown->getTipsText()->getString().empty());
}

}  // namespace
