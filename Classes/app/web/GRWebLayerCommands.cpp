// The "native" URL commands of the web hub layer (the pages and the lifecycle are in
// GRWebLayer.cpp).
#include <algorithm>
#include <cstddef>

#include "app/sound/AudioManager.h"
#include "app/server/BattleHousekeeping.h"
#include "app/web/FeatureScenePaths.h"
#include "app/web/GRWebLayer.h"
#include "app/data/GameSettings.h"
#include "app/platform/Loading.h"
#include "app/platform/PlatformSupport.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/server/ServerBaseUrl.h"
#include "app/server/ServerReply.h"
#include "app/data/StringTranslator.h"
#include "app/screens/TitleMenuLayer.h"
#include "app/platform/TwitterHandlers.h"
#include "app/platform/TwitterSupport.h"
#include "app/framework/VQAlertLayer.h"
#include "app/sound/VQAudioEngine.h"
#include "app/server/VQHttpConnectionBattleStart.h"
#include "app/server/VQHttpConnectionMakedBattleData.h"
#include "app/server/VQHttpConnectionTutoBattleStart.h"
#include "app/web/WebPageRules.h"
#include "engine/bridge/WebView.h"
#include "engine/bridge/WebViewKit.h"

using brisel::plugin::PlatformSupport;

namespace {

// One row ties a command host to the member function that runs it, so a new command needs a row
// here and a handler of the same signature.
struct Command {
    const char* host;
    // The handler gets a reference to either the layer's own parser or the dispatcher's local one.
    // The local one dies when the dispatch returns, so a handler that needs a value later must
    // copy it, as handover does with its key.
    void (GRWebLayer::*run)(const VQUriParser& command);
    bool keepsParser;  // the command URL becomes the current parser before it runs
};

// Compared in this order; the first equal host runs and nothing else is compared.
const Command kCommands[] = {
    {"battle", &GRWebLayer::nativeBattle, true},
    {"tutobattle", &GRWebLayer::nativeTutoBattle, true},
    {"audio", &GRWebLayer::nativeAudio, false},
    {"top", &GRWebLayer::nativeTop, false},
    {"bgm", &GRWebLayer::nativeBgm, false},
    {"se", &GRWebLayer::nativeSe, false},
    {"push1", &GRWebLayer::nativePush1, false},
    {"handover", &GRWebLayer::nativeHandover, true},
    {"relogin", &GRWebLayer::nativeRelogin, false},
    {"lobi", &GRWebLayer::nativeLobi, false},
    {"mail", &GRWebLayer::nativeMail, false},
    {"init", &GRWebLayer::nativeInit, false},
    {"of", &GRWebLayer::nativeOfferwall, false},
    {"ofe", &GRWebLayer::nativeOfferwall, false},
    {"of2", &GRWebLayer::nativeAppDriver, false},
    {"gl", &GRWebLayer::nativeGlossomAds, false},
    {"browser", &GRWebLayer::nativeBrowser, false},
    {"vib", &GRWebLayer::nativeVibrate, false},
    {"twitter", &GRWebLayer::nativeTwitter, false},
    {"op", &GRWebLayer::nativeOpening, false},
    {"questresult", &GRWebLayer::nativeQuestResult, false},
    {"pvpresult", &GRWebLayer::nativePvPResult, false},
    {"deepresult", &GRWebLayer::nativeDeepResult, false},
    {"gacha", &GRWebLayer::nativeGacha, false},
    {"story", &GRWebLayer::nativeStory, false},
    {"pudding", &GRWebLayer::nativePudding, false},
    {"make", &GRWebLayer::nativeEquipMake, false},
    {"mix", &GRWebLayer::nativeUnitMix, false},
    {"evo", &GRWebLayer::nativeUnitEvolution, false},
    {"bm", &GRWebLayer::nativeBeginnerMission, false},
    {"eventop", &GRWebLayer::nativeEventOpening, false},
};
constexpr size_t kCommandCount = sizeof(kCommands) / sizeof(kCommands[0]);

// Hosts are copied out of kCommands, so the published list cannot differ from the table that
// dispatch compares against. Each call refills the same static array with the same literals; the
// caller owns nothing and must not free it.
const char* const* commandHostList() {
    static const char* hosts[kCommandCount];
    for (size_t i = 0; i < kCommandCount; ++i) hosts[i] = kCommands[i].host;
    return hosts;
}

// A volume from a page: the controller in percent, as a fraction kept within [0, 1], so a
// stored value never reads as a percentage at the next launch.
float volumeOf(const VQUriParser& command) {
    // Percent becomes a fraction before the clamp: "50" gives 0.5, "250" gives 1.0 and "-20" gives
    // 0.0. Text without a leading number reads as 0 and so means mute.
    return std::min(1.0f, std::max(0.0f, static_cast<float>(WebPageRules::leadingInt(command.controller())) / 100.0f));
}

SceneManager* scenes() { return SceneManager::sharedManager(); }

std::string text(const char* key) { return StringTranslator::sharedInstance()->getString(key); }

}  // namespace

// The array has no terminating null, so the count is the only bound a caller has; a null count is
// accepted and simply not written.
const char* const* GRWebLayer::commandHosts(size_t* count) {
    if (count) *count = kCommandCount;
    return commandHostList();
}

// --- Dispatch

bool GRWebLayer::callbackFromNativeByUrlAccess(engine::WebView* /*view*/, const std::string& url,
                                               const std::string& method, const std::string& body) {
    // A handler may replace the scene that holds this layer, so the guard keeps the layer alive
    // until this call returns.
    engine::RetainGuard keep(this);
    std::unique_ptr<VQUriParser> command(VQUriParser::create(url.c_str(), method.c_str(), body.c_str()));
    const bool native = WebPageRules::isNativeScheme(command->scheme());
    // Commands are obeyed only while a server page is shown. The test comes before the click sound
    // and the table, so a refused command has no effect beyond the log entry.
    if (native && !isServerPageShown()) {
        WebPageRules::logRefused("native command from", pageOrigin_);
        return false;
    }
    // The host is copied because the parser may be moved into parser_ below.
    const std::string host = command->host();
    // The click answers a tap, for links as well as commands. It is left out while the loading
    // indicator is up, and for audio and relogin.
    if (!Loading::isShow() && host != "audio" && host != "relogin") playClickSound();

    if (native) {
        // A host without a row runs nothing and still ends in the return below.
        for (const Command& entry : kCommands) {
            if (host != entry.host) continue;
            if (entry.keepsParser) {
                // Ownership passes to the layer and the previous parser_ is destroyed. The local
                // pointer is null from here on, so the handler is given *parser_ and the loop ends
                // without touching command again.
                parser_ = std::move(command);
                (this->*entry.run)(*parser_);
            } else {
                (this->*entry.run)(*command);
            }
            break;
        }
        // A command URL is never loaded as a page.
        return false;
    }
    // Returning true lets the web view follow the link itself, which is done only for the game
    // server's host.
    if (WebPageRules::isServerHost(host)) {
        // The web view follows another scheme only to https.
        return ServerBaseUrl::isServerUrl(url) || WebPageRules::isHttpsUrl(url);
    }
    // Web links to other hosts open in the external browser, so the game page stays in the web
    // view. Other schemes are only logged, by scheme and host without the path.
    if (WebPageRules::isWebUrl(url))
        PlatformSupport::browser(url);
    else
        WebPageRules::logRefused("link", command->scheme() + "://" + host);
    return false;
}

// --- Battle start

void GRWebLayer::nativeBattle(const VQUriParser& /*command*/) { startBattle(BattleKind::NORMAL); }

void GRWebLayer::nativeTutoBattle(const VQUriParser& /*command*/) { startBattle(BattleKind::TUTORIAL); }

// Repeats the start request for the kind kept by startBattle, since the alert's callback carries
// no kind of its own.
void GRWebLayer::nativeBattleRetry(engine::Node* /*sender*/) { startBattle(battleKind_); }

// Both kinds of battle share one completion callback, so the kind is stored first: the callback
// reads battleKind_ to choose the next step, and a retry reads it to repeat the same request.
void GRWebLayer::startBattle(BattleKind kind) {
    battleKind_ = kind;
    Loading::show();
    setWebViewVisible(false);
    PlatformSupport::surfaceVisible();
    if (kind == BattleKind::TUTORIAL)
        VQHttpConnectionTutoBattleStart::createWithCallback(this, &GRWebLayer::onHttpRequestCompletedFromBattle)
            ->httpConnectStart();
    else
        VQHttpConnectionBattleStart::createWithCallback(this, &GRWebLayer::onHttpRequestCompletedFromBattle)
            ->httpConnectStart();
}

// Handles the start reply in stages: a failed transfer offers a retry, then the reply is stored,
// then its status is checked. Only after that does a tutorial enter its scene, while a normal
// battle sends a second request first.
void GRWebLayer::onHttpRequestCompletedFromBattle(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    engine::RetainGuard keep(this);
    ServerReply reply(response);
    // This return comes before the deletion below, so a failed transfer leaves the stored battle
    // untouched.
    if (reply.transferFailed()) {
        showRetryAlert(&GRWebLayer::nativeBattleRetry);
        Loading::dismiss();
        return;
    }
    // The new battle supersedes whatever was stored.
    BattleHousekeeping& battle = BattleHousekeeping::shared();
    // Old data must go before the save; in the reverse order deleteAll would remove the battle
    // just received.
    battle.ensureSystem();
    battle.deleteAll();
    battle.destroySystem();
    if (!battle.saveBattleDataWithString(reply.decodedText())) {
        // startBattle hid the web view, so it has to be shown again before the error page can be
        // seen.
        setWebViewVisible(true);
        loadURL(ServerBaseUrl::urlForPath("err/fatal"));
        return;
    }
    if (!reply.isAnswered()) {
        Loading::dismiss();
        showContactAlertToTitle();
        return;
    }
    const int code = reply.errorCode();
    // These three codes lead to the server's error page; any other code goes on to the battle
    // start.
    if (code == 100001 || code == 300001 || code == 300002) {
        // The page finishing dismisses the indicator.
        setWebViewVisible(true);
        loadURL(ServerBaseUrl::urlForPath("err/fatal"));
        return;
    }
    // A new battle starts with no continues used. The count is flushed before either path leaves
    // this layer.
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 0);
    GameSettings::flush();
    if (battleKind_ == BattleKind::TUTORIAL) {
        // The indicator stays shown into the battle.
        PlatformSupport::surfaceVisible();
        setWebViewVisible(false);
        scenes()->replace(scene_def::BATTLE_TUTO_SCENE);
        return;
    }
    // A normal battle enters its scene only after the server has answered this second request with
    // success.
    sendMakedBattleData();
}

void GRWebLayer::sendMakedBattleData() {
    VQHttpConnectionMakedBattleData::createWithCallback(this, &GRWebLayer::onHttpRequestCompletedFromMakedBattleData)
        ->httpConnectStart();
}

// Repeats only the second request. The battle data is already stored by then, and going through
// startBattle again would request a new battle and delete it.
void GRWebLayer::nativeMakedBattleDataRetry(engine::Node* /*sender*/) {
    Loading::show();
    setWebViewVisible(false);
    PlatformSupport::surfaceVisible();
    sendMakedBattleData();
}

// The battle scene is entered on CODE_SUCCESS alone. A failed transfer can be retried, while a
// missing answer or any other code leads to the contact alert and the title.
void GRWebLayer::onHttpRequestCompletedFromMakedBattleData(engine::HttpClient* /*client*/,
                                                           engine::HttpResponse* response) {
    engine::RetainGuard keep(this);
    ServerReply reply(response);
    if (reply.transferFailed()) {
        showRetryAlert(&GRWebLayer::nativeMakedBattleDataRetry);
        Loading::dismiss();
        return;
    }
    if (!reply.isAnswered() || reply.errorCode() != ServerReply::CODE_SUCCESS) {
        Loading::dismiss();
        showContactAlertToTitle();
        return;
    }
    // The flag is written and flushed before the scene changes, so it is already stored when the
    // battle begins.
    GameSettings::setBool(GameSettings::MAKED_BATTLE_DATA, true);
    GameSettings::flush();
    PlatformSupport::surfaceVisible();
    setWebViewVisible(false);
    scenes()->replace(scene_def::BATTLE_SCENE);
}

// --- Sound and settings

void GRWebLayer::nativeAudio(const VQUriParser& command) {
    // A nonzero number plays that mapping: controller "12" with action "loop" plays mapping 12
    // looped. Zero or text without a leading number means stop, and the action then selects
    // effects, music or, for anything else, both.
    const int number = WebPageRules::leadingInt(command.controller());
    AudioManager* audio = AudioManager::sharedManager();
    if (number != 0) {
        AUDIO_MAPPING_DATA request;
        request.mappingNo = number;
        request.loop = command.action() == "loop";
        audio->pushWithAudioMappingData(request);
        return;
    }
    if (command.action() == "se")
        audio->stopEffect();
    else if (command.action() == "bgm")
        audio->stopBgm();
    else
        audio->stopAll();
}

void GRWebLayer::nativeTop(const VQUriParser& /*command*/) {
    scenes()->replace(scene_def::TITLE_SCENE);
    Loading::dismiss();
}

void GRWebLayer::nativeBgm(const VQUriParser& command) {
    VQAudioEngine* engine = VQAudioEngine::sharedInstance();
    // The old volume must be read before the new one is set, as it decides whether the music has
    // to be restarted.
    const float before = engine->getBgmVolume();
    const float volume = volumeOf(command);
    engine->setBgmVolume(volume, true);
    // Going from 0 to 0.5 restarts the music, while 0.5 to 0.8 changes only the volume. The exact
    // comparison with zero works because volumeOf clamps "0" and negative values to exactly 0.0.
    if (volume == 0.0f)
        engine->stopBgm();
    else if (before == 0.0f)
        engine->restartSetBgm();
    GameSettings::setFloat(GameSettings::BGM_VOLUME, volume);
    GameSettings::flush();
}

void GRWebLayer::nativeSe(const VQUriParser& command) {
    const float volume = volumeOf(command);
    VQAudioEngine::sharedInstance()->setEffectVolume(volume, true);
    GameSettings::setFloat(GameSettings::SE_VOLUME, volume);
    GameSettings::flush();
}

void GRWebLayer::nativePush1(const VQUriParser& command) {
    // Only the exact text "0" turns the setting off; an empty controller turns it on.
    GameSettings::setBool(GameSettings::PUSH1, command.controller() != "0");
    GameSettings::flush();
}

// --- Account

void GRWebLayer::nativeHandover(const VQUriParser& command) {
    Loading::show();
    // The key is copied into the layer, decoded, because startHandover takes no argument.
    handKey_ = VQUriParser::urlToDecode(command.action());
    startHandover();
}

// Repeats the current page's request with the stored token added. The relogin row does not keep
// its parser, so parser_ still describes the page; if an earlier command such as battle replaced
// it, the host check refuses it.
void GRWebLayer::nativeRelogin(const VQUriParser& /*command*/) {
    Loading::show();
    // The token is sent only to the game server.
    if (!parser_ || !WebPageRules::isServerHost(parser_->scheme(), parser_->host())) {
        WebPageRules::logRefused("relogin on", parser_ ? parser_->scheme() + "://" + parser_->host() : "no page");
        Loading::dismiss();
        return;
    }
    std::string url = pageUrlOf(*parser_);
    const std::string token = GameSettings::getString(GameSettings::PRE_REQUEST_DATA);
    // A page reached by POST is repeated as POST with its original fields: body "a=1" becomes
    // "a=1&ldata=" plus the token, and an empty body gets no leading "&".
    if (parser_->method() == "POST") {
        std::string body = parser_->body();
        if (!body.empty()) body += "&";
        body += "ldata=" + token;
        loadURLWithPost(url, body);
        return;
    }
    // A page without a query gets "?ldata="; one with a query gets "&ldata=" so that its own
    // parameters stay intact.
    url += parser_->query().empty() ? "?" : "&";
    url += "ldata=" + token;
    loadURL(url);
}

// Puts volumes, push setting and data versions back to their starting values, and clears the
// account values, cookies and stored battle before going to the title. Settings not named here,
// such as the mailer count, keep their values.
void GRWebLayer::nativeInit(const VQUriParser& command) {
    GameSettings::setFloat(GameSettings::BGM_VOLUME, 1.0f);
    GameSettings::setFloat(GameSettings::SE_VOLUME, 1.0f);
    GameSettings::setBool(GameSettings::PUSH1, true);
    GameSettings::setString(GameSettings::DATA_VERSION, "0.0.0");
    GameSettings::setString(GameSettings::GACHA_VERSION, "0.0.0");
    GameSettings::setString(GameSettings::EVENT_VERSION, "0.0.0");
    GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 0);
    for (const char* key : {GameSettings::PRE_REQUEST_DATA, GameSettings::USER_DATA, GameSettings::NUM_KEY,
                            GameSettings::STR_KEY, GameSettings::USER_ID})
        GameSettings::setString(key, "");
    engine::WebViewKit::shared().deleteAllCookies();
    GameSettings::flush();
    BattleHousekeeping::shared().deleteAll();
    // nativeTop ignores its argument; the command is passed only to fit the signature.
    nativeTop(command);
}

// Any controller other than "inquiry" does nothing. The mailer gets the count from before this
// opening: with 3 stored, it receives 3 and 4 is saved.
void GRWebLayer::nativeMail(const VQUriParser& command) {
    if (command.controller() != "inquiry") return;
    const int count = GameSettings::getInteger(GameSettings::MAILER_OPEN_COUNT);
    // The build's one support address, the title menu's too.
    PlatformSupport::openMailer(TitleMenuLayer::supportMailAddress(), count,
                                GameSettings::getString(GameSettings::USER_ID),
                                GameSettings::getString(GameSettings::DATA_VERSION));
    GameSettings::setInteger(GameSettings::MAILER_OPEN_COUNT, count + 1);
    GameSettings::flush();
}

// --- Outside the game

void GRWebLayer::nativeLobi(const VQUriParser& /*command*/) {}

void GRWebLayer::nativeOfferwall(const VQUriParser& /*command*/) {}

// Opens nothing; taking down the loading indicator is the whole effect, and the gl command below
// does the same.
void GRWebLayer::nativeAppDriver(const VQUriParser& /*command*/) { Loading::dismiss(); }

void GRWebLayer::nativeGlossomAds(const VQUriParser& /*command*/) { Loading::dismiss(); }

void GRWebLayer::nativeBrowser(const VQUriParser& command) {
    // The check runs on the decoded address, the same text that is handed to the browser. The
    // indicator is dismissed whether or not it was accepted.
    const std::string url = VQUriParser::urlToDecode(command.controller());
    if (WebPageRules::isWebUrl(url))
        PlatformSupport::browser(url);
    else
        WebPageRules::logRefused("browser URL", url);
    Loading::dismiss();
}

void GRWebLayer::nativeVibrate(const VQUriParser& command) {
    const int milliseconds = WebPageRules::leadingInt(command.controller());
    // Zero, negative and non-numeric durations are ignored.
    if (milliseconds > 0) PlatformSupport::vibrate(milliseconds);
}

void GRWebLayer::nativeTwitter(const VQUriParser& /*command*/) {
    Loading::dismiss();
    // The handler is registered before the login starts, so a result cannot arrive with nobody
    // listening. Both result callbacks remove it again.
    brisel::plugin::TwitterHandlers::addHandler(this);
    brisel::plugin::TwitterSupport::login();
}

void GRWebLayer::successTweet(const std::string& message) {
    brisel::plugin::TwitterHandlers::removeHandler(this);
    // The message is sent unchanged as the POST body.
    loadURLWithPost(ServerBaseUrl::urlForPath("sns/tw_callback"), message);
}

void GRWebLayer::failedTweet(int code) {
    brisel::plugin::TwitterHandlers::removeHandler(this);
    // The alert is built later, from the scheduler's callback, not inside the handler call; the
    // code is captured by value for that.
    scheduleOnce("failedTweet", [this, code](float) { showTweetFailure(code); });
}

void GRWebLayer::showTweetFailure(int code) {
    setWebViewVisible(false);
    Loading::dismiss();
    using Handler = void (GRWebLayer::*)(engine::Node*);
    struct Choice {
        const char* message;
        const char* okCaption;
        Handler ok;
        const char* secondCaption;  // null: one button
    };
    // Codes outside 1 to 5 keep this choice: one button without a handler. Code 1, by contrast,
    // gets two buttons, the first opening the store and the second closing the alert.
    Choice choice{"GRWebLayer_005", "GRWebLayer_006", nullptr, nullptr};
    switch (code) {
    case 1: choice = {"GRWebLayer_007", "GRWebLayer_008", &GRWebLayer::openStoreToTwitter, "GRWebLayer_009"}; break;
    case 2: choice = {"GRWebLayer_012", "GRWebLayer_011", &GRWebLayer::close, nullptr}; break;
    case 3: choice = {"GRWebLayer_013", "GRWebLayer_008", &GRWebLayer::openStoreToTwitter, "GRWebLayer_009"}; break;
    case 4: choice = {"ConnectionError_Retry", "GRWebLayer_006", &GRWebLayer::retryHttpConnection, nullptr}; break;
    case 5: choice = {"GRWebLayer_010", "GRWebLayer_011", &GRWebLayer::close, nullptr}; break;
    default: break;
    }
    // The second handler exists only together with a second caption, so a one-button alert has
    // neither.
    Handler second = choice.secondCaption ? &GRWebLayer::close : nullptr;
    VQAlertLayer* alert = VQAlertLayer::create(text(choice.message), this, choice.ok, second);
    if (!alert) return;
    alert->setButtonStringToYes(text(choice.okCaption));
    if (choice.secondCaption) alert->setButtonStringToNo(text(choice.secondCaption));
    addChild(alert);
}

void GRWebLayer::openStoreToTwitter(engine::Node* /*sender*/) {
    PlatformSupport::openStore("333903271");
    // The failure alert hid the web view, so it is shown again here.
    setWebViewVisible(true);
}

// --- Feature scenes

void GRWebLayer::featureHandOver(const VQUriParser& command, int sceneId) {
    // The scene posts the path to the game server: it must stay a path there.
    const std::string path = VQUriParser::urlToDecode(command.controller());
    // The path is checked after decoding, so escaped characters are judged as what they stand for.
    // A refused path leaves both the stored path and the current scene as they were.
    if (!ServerBaseUrl::isSafeServerPath(path)) {
        WebPageRules::logRefused("scene path", path);
        return;
    }
    // The path is stored before the scene is replaced, so the new scene can find it from its
    // start.
    FeatureScenePaths::forScene(sceneId) = path;
    scenes()->replace(sceneId);
}

void GRWebLayer::nativeOpening(const VQUriParser& c) { featureHandOver(c, scene_def::OPENING_SCENE); }
// Quest, PvP and deep results share one scene and so one stored path; the latest command
// overwrites the earlier one.
void GRWebLayer::nativeQuestResult(const VQUriParser& c) { featureHandOver(c, scene_def::BATTLE_RESULT_SCENE); }
void GRWebLayer::nativePvPResult(const VQUriParser& c) { featureHandOver(c, scene_def::BATTLE_RESULT_SCENE); }
void GRWebLayer::nativeDeepResult(const VQUriParser& c) { featureHandOver(c, scene_def::BATTLE_RESULT_SCENE); }
void GRWebLayer::nativeGacha(const VQUriParser& c) { featureHandOver(c, scene_def::GACHA_SCENE); }
void GRWebLayer::nativeStory(const VQUriParser& c) { featureHandOver(c, scene_def::SPEAK_SCENE); }
void GRWebLayer::nativePudding(const VQUriParser& c) { featureHandOver(c, scene_def::EQUIP_REFINE_SCENE); }
void GRWebLayer::nativeEquipMake(const VQUriParser& c) { featureHandOver(c, scene_def::EQUIP_MAKE_SCENE); }
void GRWebLayer::nativeUnitMix(const VQUriParser& c) { featureHandOver(c, scene_def::UNIT_MIX_SCENE); }
void GRWebLayer::nativeUnitEvolution(const VQUriParser& c) { featureHandOver(c, scene_def::UNIT_EVOLUTION_SCENE); }
void GRWebLayer::nativeBeginnerMission(const VQUriParser& c) { featureHandOver(c, scene_def::BEGINNER_MISSION_SCENE); }
void GRWebLayer::nativeEventOpening(const VQUriParser& c) { featureHandOver(c, scene_def::EVENT_SUMMARY_SCENE); }
