#include "app/launch/AppDelegate.h"

#include <algorithm>

#include "app/data/GameSettings.h"
#include "app/data/MultiResorutionManager.h"
#include "app/data/VQFileUtils.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/launch/GameScenes.h"
#include "app/server/BattleHousekeeping.h"
#include "app/server/ServerBaseUrl.h"
#include "app/sound/VQAudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random48.h"

namespace {
const char* const kTag = "AppDelegate";
}  // namespace

AppDelegate::AppDelegate(engine::View* view) {
    engine::assignRetained(view_, view);
    engine::Random48::shared().seedFromClock();
}

AppDelegate::~AppDelegate() { engine::safeRelease(view_); }

float AppDelegate::storedVolume(const char* settingKey) {
    float volume = GameSettings::getFloat(settingKey);
    return volume > 1.0f ? volume / 100.0f : volume;
}

std::string AppDelegate::packagedCaBundle() {
    const std::string root = engine::Files::shared().assetRoot();
    if (root.empty() || !engine::Files::isAbsolutePath(root)) return std::string();
    const std::string path = root + kCaBundle;
    return engine::Files::shared().exists(path) ? path : std::string();
}

// A device has no CA store libcurl can read; the app ships its own. It is taken from the
// packaged assets alone: downloaded archives unpack into the search paths, and a planted
// bundle there would decide whom every later transfer trusts.
void AppDelegate::useCaBundle(engine::HttpClient& http) {
    const std::string bundle = packagedCaBundle();
    if (bundle.empty()) {
        if (ServerBaseUrl::scheme() == "https")
            engine::Log::error(kTag, std::string("no packaged CA bundle \"") + kCaBundle +
                                         "\": https requests cannot be verified and will fail");
        return;
    }
    http.transport()->setCaFile(bundle);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    director.setView(view_);

    MultiResorutionManager* resolution = MultiResorutionManager::sharedManager();
    resolution->setupMultiResorutionParameters(engine::ResolutionPolicy::ShowAll);
    const engine::Size& group = resolution->resorutionGroupSize();
    const engine::Size& design = resolution->designSize();
    director.setContentScaleFactor(std::min(std::min(group.width / design.width, group.height / design.height),
                                            kMaxContentScale));

    // Downloaded files shadow packaged ones of the same name.
    engine::Files& files = engine::Files::shared();
    files.setSearchPaths({VQFileUtils::writablePathForApp()});
    files.setResolutionOrder({resolution->resourceDirectoryName(), ""});

    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);
    engine::Random48::shared().seedFromClock();

    VQAudioEngine* audio = VQAudioEngine::sharedInstance();
    audio->setBgmVolume(storedVolume(GameSettings::BGM_VOLUME), true);
    audio->setEffectVolume(storedVolume(GameSettings::SE_VOLUME), true);

    engine::HttpClient& http = engine::HttpClient::shared();
    http.setTimeoutForRead(kReadTimeoutSeconds);
    http.setTimeoutForConnect(kConnectTimeoutSeconds);
    useCaBundle(http);

    GameScenes::installSubsystems();
    GameScenes::registerAll();
    SceneManager::sharedManager()->setFirst(scene_def::ATTENTION_SCENE);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
    SceneManager::sharedManager()->suspend();
    BattleHousekeeping::shared().saveForSuspend();
    VQAudioEngine::sharedInstance()->suspend();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    VQAudioEngine::sharedInstance()->resume();
    const std::string url = GameSettings::getString(GameSettings::CALLBACK_URL);
    if (url.empty()) return;
    GameSettings::setString(GameSettings::CALLBACK_URL, "");
    // On disk before anyone acts on it: a process ended in the background would otherwise
    // find the URL again on the next run and hand it over a second time.
    GameSettings::flush();
    SceneManager::sharedManager()->handleOpenURL(url);
}

void AppDelegate::handleOpenURL(const char* url) {
    if (url) SceneManager::sharedManager()->handleOpenURL(url);
}
