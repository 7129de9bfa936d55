/*
 * Starts the app through its JNI entry points and checks what launch leaves in the engine's shared
 * objects, then sends it to the background and back. Launch reads its input from stored settings,
 * packaged files and the installed transport, so a test must put these in place before calling
 * nativeInit(). It takes effect once per environment, which is why the table tests tear down and
 * rebuild the environment for each row. The lifecycle tests launch in SetUp() and replace the web
 * scene with one whose layer records the calls it gets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/launch/AppDelegate.h"
#include "app/screens/AttentionScene.h"
#include "app/data/DebugSwitches.h"
#include "app/data/GameSettings.h"
#include "app/launch/LaunchEntryPoints.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/server/ServerBaseUrl.h"
#include "app/sound/VQAudioEngine.h"
#include "app/data/VQFileUtils.h"
#include "app/framework/VQLayer.h"
#include "app/framework/VQScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/director/View.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Random48.h"
#include "app/FakeBattleHousekeeping.h"
#include "support/EngineTest.h"

using engine::Director;

namespace {

// Calls the exported function as the Java renderer would, but with null for the JNI environment
// and class, so the launch path must not use either.
void nativeInit(int width, int height) {
    Java_com_halvex_grenmoorTales_PommelinRenderer_nativeInit(nullptr, nullptr, width, height);
}

// Does not launch by itself, which leaves each test free to store settings, write assets or set a
// transport first.
class LaunchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An account exists, so the attention scene sends nothing.
        GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "TOKEN");
    }
};

TEST_F(LaunchTest, TheLoadHookKeepsTheVmAndAnswersJni14) {
    // Just the address matters: it is stored and compared, never called through, so an int is
    // enough. 0x10004 is JNI_VERSION_1_4.
    int vm = 0;
    EXPECT_EQ(JNI_OnLoad(&vm, nullptr), 0x10004);
    EXPECT_EQ(engine::JavaBridge::shared().vm(), &vm);
}

// A frame size with the resource directory and scale it should select. In both rows the scale is
// the frame width over the design width of 640: 320 / 640 = 0.5 and 640 / 640 = 1.
struct FrameCase {
    int width, height;
    const char* directory;
    float contentScale;
};

TEST_F(LaunchTest, LaunchConfiguresTheEngineForTheFrameThenRunsSceneOne) {
    for (const FrameCase& c : {FrameCase{320, 480, "resources-small", 0.5f}, FrameCase{640, 960, "resources-large", 1.0f}}) {
        SCOPED_TRACE(c.width);
        // A second nativeInit() in the same environment would change nothing, so each row needs a
        // new one. The account setting is then stored again for the same reason as in SetUp().
        env.tearDown();
        env.setUp();
        GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "TOKEN");
        Director& director = Director::shared();
        // These three values differ from what launch should set, so the checks below fail if
        // launch leaves any of them alone.
        director.setDisplayStats(true);
        director.setAnimationInterval(1.0 / 60);
        engine::Random48::shared().seed(99);

        nativeInit(c.width, c.height);

        ASSERT_TRUE(director.hasView());
        EXPECT_EQ(director.view()->frameSize(), engine::Size(c.width, c.height));
        EXPECT_EQ(director.view()->designSize(), engine::Size(640, 960));
        EXPECT_EQ(director.view()->policy(), engine::ResolutionPolicy::ShowAll);
        EXPECT_FLOAT_EQ(director.contentScaleFactor(), c.contentScale);
        EXPECT_EQ(engine::Files::shared().searchPaths(), std::vector<std::string>{VQFileUtils::writablePathForApp()});
        EXPECT_EQ(engine::Files::shared().resolutionOrder(), (std::vector<std::string>{c.directory, ""}));
        EXPECT_FALSE(director.isDisplayingStats());
        EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 30);
        // A second generator seeded from the clock should reach the same state. The comparison
        // needs both seedings to read the same clock value.
        engine::Random48 fromClock;
        fromClock.seedFromClock();
        EXPECT_EQ(engine::Random48::shared().state(), fromClock.state());
        EXPECT_DOUBLE_EQ(engine::HttpClient::shared().timeoutForConnect(), 20);
        EXPECT_DOUBLE_EQ(engine::HttpClient::shared().timeoutForRead(), 10);
        // Launch requests the scene, and the step that follows makes it the running one.
        EXPECT_EQ(SceneManager::sharedManager()->lastRequestedSceneId(), scene_def::ATTENTION_SCENE);
        director.step();
        EXPECT_NE(dynamic_cast<AttentionScene*>(director.runningScene()), nullptr);
    }
}

TEST_F(LaunchTest, AReleaseBuildLaunchesWithNoDeveloperScene) {
    // Must come before nativeInit(), because launch is where the scenes are registered.
    DebugSwitches::simulateReleaseBuildForTests(true);
    nativeInit(640, 960);
    // Walks an inclusive range, so it covers the developer scenes as long as their ids stay
    // consecutive between these two. Creating an unregistered id gives null.
    for (int id = scene_def::DEBUG_SCENE; id <= scene_def::DEBUG_DL_SCENE; ++id) {
        EXPECT_FALSE(SceneManager::sharedManager()->isRegistered(id)) << id;
        EXPECT_EQ(SceneManager::sharedManager()->create(id), nullptr) << id;
    }
}

TEST_F(LaunchTest, ASecondNativeInitChangesNothing) {
    nativeInit(640, 960);
    engine::AppDelegate* delegate = engine::Application::shared().delegate();
    engine::View* view = Director::shared().view();
    Director::shared().step();
    engine::Scene* running = Director::shared().runningScene();
    // Serves as a marker: launch sets 1/30, so 1/60 surviving the second call shows that launch
    // did not run again. The different frame size below works the same way for the view.
    Director::shared().setAnimationInterval(1.0 / 60);

    nativeInit(320, 480);  // the activity recreated its surface
    EXPECT_EQ(engine::Application::shared().delegate(), delegate);
    EXPECT_EQ(Director::shared().view(), view);
    EXPECT_EQ(view->frameSize(), engine::Size(640, 960));
    EXPECT_DOUBLE_EQ(Director::shared().animationInterval(), 1.0 / 60) << "no second launch";
    Director::shared().step();
    EXPECT_EQ(Director::shared().runningScene(), running);
}

TEST_F(LaunchTest, HttpsIsVerifiedAgainstThePackagedCaBundle) {
    auto curl = std::make_shared<engine::CurlTransport>();
    // Installed before launch, since launch gives the CA file to the transport it finds. The test
    // keeps its own pointer to read the path back.
    engine::HttpClient::shared().setTransport(curl);
    const std::string bundle = env.writeAsset(AppDelegate::kCaBundle, "-----BEGIN CERTIFICATE-----\n");
    nativeInit(640, 960);
    EXPECT_EQ(curl->caFile(), bundle);
}

// Counts the error lines that name the CA bundle. The comparison yields a bool, which adds 1 for a
// match and 0 otherwise.
int caBundleErrors() {
    int n = 0;
    for (const engine::LogLine& line : engine::Log::lines())
        n += line.priority == engine::LogPriority::ERROR && line.text.find(AppDelegate::kCaBundle) != std::string::npos;
    return n;
}

// Downloaded archives unpack into "AppData/", which the search paths put before the pack.
TEST_F(LaunchTest, ADownloadedCaBundleNeverReplacesThePackagedOne) {
    // baseUrl null keeps the default server, and errors is the exact number of error lines
    // expected after launch and three frames.
    struct Case {
        const char* name;
        bool packaged;
        const char* baseUrl;
        const char* caFile;  // "packaged" or ""
        int errors;
    };
    // The packaged copy wins when both exist. A downloaded copy alone is not used: no CA file is
    // set and one error is logged. On the plain HTTP loopback server no bundle is needed, so its
    // absence logs nothing.
    const Case cases[] = {
        {"both copies", true, nullptr, "packaged", 0},
        {"only the downloaded copy", false, nullptr, "", 1},
        {"none, on the loopback server", false, "http://127.0.0.1:8080/", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.tearDown();
        env.setUp();
        GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "TOKEN");
        // Belongs between the rebuild, which would discard it, and nativeInit(), which decides
        // about the CA file.
        if (c.baseUrl) {
            ASSERT_TRUE(ServerBaseUrl::set(c.baseUrl));
        }
        auto curl = std::make_shared<engine::CurlTransport>();
        engine::HttpClient::shared().setTransport(curl);
        const std::string packaged = c.packaged ? env.writeAsset(AppDelegate::kCaBundle, "PACKAGED\n") : "";
        const std::string planted = VQFileUtils::writablePathForApp() + AppDelegate::kCaBundle;
        // writeWritable() takes a path relative to the writable root, so the root is cut off the
        // full path.
        env.writeWritable(planted.substr(env.writableRoot().size()), "PLANTED\n");

        nativeInit(640, 960);
        // Proves that an ordinary lookup finds the downloaded copy. Without this the next check
        // could pass just because the two copies never competed.
        ASSERT_EQ(engine::Files::shared().resolve(AppDelegate::kCaBundle), planted) << "the download shadows the pack";
        EXPECT_EQ(curl->caFile(), std::string(c.caFile) == "packaged" ? packaged : "");
        // Several frames run so that a message repeated per frame would push the count above the
        // expected 1.
        for (int i = 0; i < 3; ++i) Director::shared().step();
        EXPECT_EQ(caBundleErrors(), c.errors);
    }
}

struct VolumeCase {
    const char* stored;  // nullptr: nothing stored
    float expected;
};

// A value above 1 is divided by 100, so 50 gives 0.5 and 100 gives 1. Exactly 1 counts as a
// fraction, meaning full volume and not one percent. With nothing stored the volume is 1.
const VolumeCase kVolumes[] = {
    {nullptr, 1.0f},
    {"0.5", 0.5f},
    {"50", 0.5f},  // above 1 means percent
    {"1.0", 1.0f},
    {"100", 1.0f},
    {"0", 0.0f},
};

TEST_F(LaunchTest, StoredVolumesAreReadAsFractions) {
    for (const auto& c : kVolumes) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        env.tearDown();
        env.setUp();
        if (c.stored) {
            GameSettings::setFloat(GameSettings::BGM_VOLUME, std::stof(c.stored));
            GameSettings::setFloat(GameSettings::SE_VOLUME, std::stof(c.stored));
        }
        // Works before launch, as it needs the settings alone. After launch the audio engine must
        // report the same number both as its current and as its stored volume.
        EXPECT_FLOAT_EQ(AppDelegate::storedVolume(GameSettings::BGM_VOLUME), c.expected);
        nativeInit(640, 960);
        VQAudioEngine* audio = VQAudioEngine::sharedInstance();
        EXPECT_FLOAT_EQ(audio->getBgmVolume(), c.expected);
        EXPECT_FLOAT_EQ(audio->getEffectVolume(), c.expected);
        EXPECT_FLOAT_EQ(audio->storedBgmVolume(), c.expected);
        EXPECT_FLOAT_EQ(audio->storedEffectVolume(), c.expected);
    }
}

// --- Background and foreground

class RecordingLayer : public VQLayer {
public:
    static RecordingLayer* create() { return engine::createWith<RecordingLayer>(); }
    void suspend() override { ++suspends; }
    // Notes the state of the settings during the call, since the order of emptying, flushing and
    // handing over cannot be seen once the app call has returned.
    void handleOpenURL(const std::string& url) override {
        urls.push_back(url);
        settingDuringCall = GameSettings::getString(GameSettings::CALLBACK_URL);
        unflushedDuringCall = engine::Settings::shared().hasUnflushedChanges();
    }
    int suspends = 0;
    std::vector<std::string> urls;
    // This and the next field start with the values that make the checks fail, so a handler that
    // never ran cannot pass.
    std::string settingDuringCall = "unset";
    bool unflushedDuringCall = true;
};

class LifecycleTest : public LaunchTest {
protected:
    // The order matters: the fake and the volumes must be there before launch uses them, and the
    // web scene is registered after launch so that this factory is the one in force.
    void SetUp() override {
        LaunchTest::SetUp();
        battle.install();
        // 40 is read as a percentage and 0.25 as a fraction, which gives the 0.4 and 0.25 expected
        // after a return to the foreground.
        GameSettings::setFloat(GameSettings::BGM_VOLUME, 40);
        GameSettings::setFloat(GameSettings::SE_VOLUME, 0.25f);
        nativeInit(640, 960);
        // A plain scene with one contents layer stands in for the web hub.
        SceneManager::sharedManager()->registerScene(scene_def::WEB_SCENE, [this] {
            VQScene* scene = VQScene::create();
            layer = RecordingLayer::create();
            scene->pushContentsLayer(layer);
            return scene;
        });
        SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
        Director::shared().step();
        Director::shared().step();
        // The factory sets the pointer when the scene is created. A fatal failure in SetUp() keeps
        // the test body from running with a null layer.
        ASSERT_NE(layer, nullptr);
    }

    engine::Application& app() { return engine::Application::shared(); }

    FakeBattleHousekeeping battle;
    RecordingLayer* layer = nullptr;  // held by the running scene
};

// Both volumes drop to 0 in the background and come back from the stored values. The frame loop
// stops as well, so step() must not count a frame until the app returns.
TEST_F(LifecycleTest, BackgroundStopsTheLoopSuspendsQuickSavesAndSilences) {
    engine::AudioEngine::shared().playMusic("sounds/web/bgm/home.mp3", true);
    app().enterBackground();
    EXPECT_FALSE(Director::shared().isAnimating());
    EXPECT_EQ(layer->suspends, 1);
    EXPECT_EQ(battle.count("saveForSuspend"), 1);
    EXPECT_FLOAT_EQ(engine::AudioEngine::shared().musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::shared().effectsVolume(), 0.0f);
    const unsigned long long frames = Director::shared().frameCount();
    Director::shared().step();
    EXPECT_EQ(Director::shared().frameCount(), frames) << "no frames while in the background";

    app().enterForeground();
    EXPECT_TRUE(Director::shared().isAnimating());
    EXPECT_FLOAT_EQ(engine::AudioEngine::shared().musicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::shared().effectsVolume(), 0.25f);
    EXPECT_TRUE(layer->urls.empty()) << "no URL stored";
}

TEST_F(LifecycleTest, ForegroundHandsTheStoredUrlOverOnceAndEmptiesTheSettingFirst) {
    // The URL must arrive exactly as stored, with %2F still encoded.
    const std::string opened = "grenmoor://open?redirect=gacha%2Ftop";
    GameSettings::setString(GameSettings::CALLBACK_URL, opened);
    app().enterBackground();
    app().enterForeground();
    ASSERT_EQ(layer->urls, std::vector<std::string>{opened});
    EXPECT_EQ(layer->settingDuringCall, "") << "emptied before the scene sees the URL";
    EXPECT_EQ(GameSettings::getString(GameSettings::CALLBACK_URL), "");

    // A second round trip finds the setting empty, so the layer gets no further call.
    app().enterBackground();
    app().enterForeground();
    EXPECT_EQ(layer->urls.size(), 1u) << "handed over once";
}

// The activity stored the URL on disk; the process may end in the background right after.
TEST_F(LifecycleTest, TheEmptiedCallbackUrlIsOnDiskBeforeTheSceneActs) {
    const std::string opened = "grenmoor://open?redirect=gacha%2Ftop";
    // Puts the URL on disk and rereads it, so the app sees a value that it did not write itself in
    // this run.
    engine::Settings::shared().presetString(GameSettings::CALLBACK_URL, opened);
    engine::Settings::shared().reloadForTests();
    app().enterBackground();
    app().enterForeground();
    ASSERT_EQ(layer->urls, std::vector<std::string>{opened});
    EXPECT_FALSE(layer->unflushedDuringCall) << "flushed before the URL is handed on";

    engine::Settings::shared().reloadForTests();  // the next run
    EXPECT_EQ(GameSettings::getString(GameSettings::CALLBACK_URL), "");
    app().enterBackground();
    app().enterForeground();
    EXPECT_EQ(layer->urls.size(), 1u);
}

// Known loss: the scene manager hands events only to a game scene, and a transition is none.
TEST_F(LifecycleTest, AUrlArrivingDuringATransitionIsDropped) {
    SceneManager::sharedManager()->registerScene(scene_def::TITLE_SCENE, [] { return VQScene::create(); });
    // Half a second is longer than the single step below, so the transition is still the running
    // scene for the rest of the test.
    SceneManager::sharedManager()->replace(scene_def::TITLE_SCENE, scene_def::FADE_WHITE, 0.5f);
    Director::shared().step();
    ASSERT_NE(dynamic_cast<engine::Transition*>(Director::shared().runningScene()), nullptr);

    GameSettings::setString(GameSettings::CALLBACK_URL, "grenmoor://open?redirect=mypage%2Findex");
    app().enterBackground();
    EXPECT_EQ(layer->suspends, 0) << "the suspend is dropped too";
    EXPECT_EQ(battle.count("saveForSuspend"), 1) << "the quick save does not depend on the scene";
    app().enterForeground();
    EXPECT_TRUE(layer->urls.empty());
    // The setting is emptied although no layer received the URL, so a later return to the
    // foreground will not deliver it either.
    EXPECT_EQ(GameSettings::getString(GameSettings::CALLBACK_URL), "");
}

}  // namespace
