/*
 * Runs the update as a chain in which each reply or download callback starts the next step:
 * registration or login, version list, archives, version report, finish button. The list passes
 * through DownloadScene, where startDownload() reads it back, and the versions gathered during the
 * download wait in fields until the server has accepted them. Replies go through isAnswered()
 * before their code is looked at, and a failed transfer offers a retry of the same step. Progress
 * is written to GameSettings after each file, so an interrupted download can go on later.
 */
#include "app/screens/DownloadLayer.h"

#include <cstdio>

#include "app/data/GameSettings.h"
#include "app/data/ResourcesManager.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQFileUtils.h"
#include "app/data/VQJSON.h"
#include "app/framework/CcbiReader.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQAlertLayer.h"
#include "app/platform/PlatformSupport.h"
#include "app/screens/DownloadCharacter.h"
#include "app/screens/DownloadScene.h"
#include "app/server/BattleHousekeeping.h"
#include "app/server/Download.h"
#include "app/server/ServerAccount.h"
#include "app/server/ServerAlerts.h"
#include "app/server/ServerBaseUrl.h"
#include "app/server/ServerReply.h"
#include "app/server/VQHttpConnectionLogin.h"
#include "app/server/VQHttpConnectionPreMember.h"
#include "app/server/VQHttpConnectionSendVersion.h"
#include "app/server/VQHttpConnectionVersion.h"
#include "app/sound/AudioManager.h"
#include "app/sound/VQAudioEngine.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/gfx/FrameCache.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random48.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextLabel.h"

namespace {

constexpr const char* kTag = "DownloadLayer";

void click() { VQAudioEngine::sharedInstance()->playEffect(ServerAlerts::kClickSound); }

void switchTo(int sceneId) { SceneManager::sharedManager()->replace(sceneId); }

// Matches anywhere in the text: "01.30.05" is held back, "01.31.00" is not, and neither is an
// empty string.
bool holdsSkippedVersion(const std::string& version) {
    return version.find("01.30.") != std::string::npos || version.find("01.40.") != std::string::npos;
}

// The letter is the size part of an archive URL. It follows the resource directory in use, and a
// directory not listed here gives an empty letter.
std::string sizeLetter() {
    const std::string& directory = ResourcesManager::sharedManager()->resourceDirectoryName();
    if (directory == "resources-small") return "s";
    if (directory == "resources-large") return "l";
    if (directory == "resources-xlarge") return "xl";
    return "";
}

// The holder is made on first use and never deleted, so it stays valid through program exit. The
// test reset is registered in the same one-time step and empties the creator again.
DownloadLayer::CharacterCreator& characterCreator() {
    static auto* creator = [] {
        auto* c = new DownloadLayer::CharacterCreator();
        engine::registerTestReset("DownloadLayer", [] { DownloadLayer::setCharacterCreator(nullptr); });
        return c;
    }();
    return *creator;
}

// The archive URLs of a version list in document order, or false when the list is unusable.
bool archiveUrls(VQJSON* list, std::vector<std::string>& urls) {
    if (!list) return false;
    std::string host = list->getStringByKey("host");
    if (host.empty()) host = SERVER_BASE_URL() + "data/";
    // The host comes from the server's list, so it is checked once here, before any URL is built
    // from it. A refused host makes the whole list unusable, not just single files.
    if (!ServerBaseUrl::isAllowedTransportUrl(host)) {
        engine::Log::error(kTag, "refused asset host of the version list");
        return false;
    }
    const std::string letter = sizeLetter();
    // A list without "versions" is still usable: it yields no URLs, and startDownload() then
    // treats the data as up to date.
    VQJSON* versions = list->getArrayByKey("versions");
    const size_t count = versions ? versions->getDataSize() : 0;
    // Each key under "versions" is a directory and its value an array of file names. With the
    // letter "l", the key "01.20.00" holding "a.zip" gives host + "01.20.00/l/a.zip". No slash is
    // put after the host, so it has to end in one.
    for (size_t i = 0; i < count; ++i) {
        const std::string directory = versions->getKeyNameByIndex(i)->value();
        VQJSON* names = versions->getJSONByIndex(i);
        const size_t files = names ? names->getDataSize() : 0;
        for (size_t j = 0; j < files; ++j) {
            const std::string name = names->getStringObjectByIndex(j)->value();
            if (!name.empty()) urls.push_back(host + directory + "/" + letter + "/" + name);
        }
    }
    return true;
}

}  // namespace

// --- Pure parts

DownloadLayer::Gauge DownloadLayer::gaugeFor(size_t files, unsigned finished, float percent) {
    // The current file counts as a fraction of one file: with 4 files, 1 finished and 50 percent,
    // the fill is (0.5 + 1) / 4 = 0.375, shown as "37.50%" and "1 / 4". An empty list skips the
    // division and stays full.
    float fill = 1.0f;
    if (files > 0) {
        fill = (percent / 100.0f + static_cast<float>(finished)) / static_cast<float>(files);
        // The sum can pass the end when the last file is counted as finished while its percentage
        // still stands at 100: (1 + 4) / 4 = 1.25 becomes 1.
        if (fill > 1.0f) fill = 1.0f;
        if (fill < 0.0f) fill = 0.0f;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", fill * 100.0f);
    // Keeps the text within the list too: 5 finished of 4 reads "4 / 4".
    const unsigned shownFinished = files > 0 && finished > files ? static_cast<unsigned>(files) : finished;
    return Gauge{fill, text, std::to_string(shownFinished) + " / " + std::to_string(files)};
}

std::string DownloadLayer::listHash(const std::vector<std::string>& urls) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 1099511628211ull;
    };
    for (const std::string& url : urls) {
        for (unsigned char c : url) mix(c);
        // The line feed marks where a URL ends. Without it the lists "ab", "c" and "a", "bc" would
        // feed the same bytes and share one resume point.
        mix('\n');
    }
    // Sixteen digits and the closing zero byte.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// --- Creation

DownloadLayer* DownloadLayer::create() { return engine::createWith<DownloadLayer>(); }

// The scene file is read first, so the gauge, labels and unit node are bound before the first step
// runs. That step starts here, before the layer has entered the stage, so it must not count on
// anything onEnter() sets up.
DownloadLayer* DownloadLayer::createFromCcbi() {
    auto* layer = CcbiReader::readRoot<DownloadLayer>(kCcbiFile, kClassName, DownloadLayerLoader::loader());
    if (!layer) return nullptr;
    engine::TimelinePlayer* manager = engine::TimelinePlayer::of(layer);
    layer->setCcbAnimationManager(manager);
    if (manager) manager->setDelegate(layer);
    if (!GameSettings::getString(GameSettings::PRE_REQUEST_DATA).empty())
        layer->startDownload();
    else
        layer->startPreMember();
    return layer;
}

bool DownloadLayer::init() { return VQLayer::init(); }

// Releases what was retained through assignRetained() or in startDownload(). The timeline player
// is missing here because the layer holds it without a reference of its own.
DownloadLayer::~DownloadLayer() {
    engine::safeRelease(download_);
    engine::safeRelease(currentAlert_);
    engine::safeRelease(gaugeBar_);
    engine::safeRelease(gaugePer_);
    engine::safeRelease(gaugeByFiles_);
    engine::safeRelease(tipsText_);
    engine::safeRelease(unitNode_);
}

void DownloadLayer::setCharacterCreator(CharacterCreator creator) { characterCreator() = std::move(creator); }

// A copy in the user's writable directory wins over the one the resource search finds, so
// downloaded master data replaces the shipped data. The record is not retained here; a caller that
// keeps it has to do so.
engine::RefDict* DownloadLayer::getCharacterMasterDataByID(const std::string& id) const {
    std::string path = VQFileUtils::writablePathForUser() + kCharacterMasterFile;
    engine::Files& files = engine::Files::shared();
    if (!files.exists(path)) path = files.resolve(kCharacterMasterFile);
    if (path.empty() || !files.exists(path)) return nullptr;
    engine::RefDict* master = SaveDataManager::create()->loadPlistFromAppDirectory(path);
    return master ? master->getAs<engine::RefDict>(id) : nullptr;
}

// --- Registration, login and the version check

void DownloadLayer::startPreMember() {
    VQHttpConnectionPreMember::createWithCallback(this, &DownloadLayer::onHttpRequestCompletedFromPreMember)
        ->httpConnectStart();
}

void DownloadLayer::preMemberToRetry(engine::Node*) { startPreMember(); }

void DownloadLayer::onHttpRequestCompletedFromPreMember(engine::HttpClient*, engine::HttpResponse* response) {
    const ServerReply reply(response);
    if (answerAccountReply(reply, VQNodeCallback(this, &DownloadLayer::preMemberToRetry))) {
        // The account is stored before the list request starts, so it is already in place for that
        // request and for the next launch.
        ServerAccount::storeAccount(reply);
        httpDownloadList();
    }
}

void DownloadLayer::startLogin() {
    VQHttpConnectionLogin::createWithCallback(this, &DownloadLayer::onHttpRequestCompletedFromLogin)
        ->httpConnectStart();
}

void DownloadLayer::loginToRetry(engine::Node*) { startLogin(); }

void DownloadLayer::onHttpRequestCompletedFromLogin(engine::HttpClient*, engine::HttpResponse* response) {
    const ServerReply reply(response);
    if (answerAccountReply(reply, VQNodeCallback(this, &DownloadLayer::loginToRetry))) httpDownloadList();
}

// Tells two failures apart. When the transfer itself failed, the same request may work next time,
// so OK repeats it; a reply that arrived without a usable code leads back to the title instead.
// After true the caller may read errorCode().
bool DownloadLayer::isAnswered(const ServerReply& reply, const VQNodeCallback& retry) {
    if (reply.transferFailed()) {
        showAlert(ServerAlerts::showRetry(this, retry));
        return false;
    }
    if (!reply.isAnswered() || !reply.hasErrorCode()) {
        showAlert(ServerAlerts::showContact(this, VQNodeCallback(this, &DownloadLayer::toTitle)));
        return false;
    }
    return true;
}

bool DownloadLayer::answerAccountReply(const ServerReply& reply, const VQNodeCallback& retry) {
    if (!isAnswered(reply, retry)) return false;
    switch (reply.errorCode()) {
        // For registration and login this code simply means success, despite its name.
        case ServerReply::CODE_NOTHING_TO_DOWNLOAD:
            return true;
        case ServerReply::CODE_APP_UPDATE_REQUIRED:
            showAlert(ServerAlerts::showStore(this, VQNodeCallback(this, &DownloadLayer::openStore)));
            break;
        case ServerReply::CODE_MAINTENANCE:
            // No alert is handed to showAlert() here, so currentAlert_ keeps its former value.
            ServerAlerts::showMaintenance(reply);
            break;
        default:
            showAlert(ServerAlerts::showContact(this, VQNodeCallback(this, &DownloadLayer::toTitle)));
            break;
    }
    return false;
}

void DownloadLayer::httpDownloadList() {
    VQHttpConnectionVersion::createWithCallback(this, &DownloadLayer::onHttpDownloadList)->httpConnectStart();
}

void DownloadLayer::httpDownloadListRetry(engine::Node*) { httpDownloadList(); }

void DownloadLayer::onHttpDownloadList(engine::HttpClient*, engine::HttpResponse* response) {
    const ServerReply reply(response);
    if (!isAnswered(reply, VQNodeCallback(this, &DownloadLayer::httpDownloadListRetry))) return;
    switch (reply.errorCode()) {
        case ServerReply::CODE_DOWNLOAD_LIST:
            // Has to come before startDownload(), which takes no argument and fetches the list
            // from DownloadScene.
            DownloadScene::setDownloadList(reply.createJson());
            startDownload();
            break;
        case ServerReply::CODE_NOTHING_TO_DOWNLOAD:
            leaveUpToDate();
            break;
        case ServerReply::CODE_MAINTENANCE:
            ServerAlerts::showMaintenance(reply);
            break;
        default:
            // Shows the code itself, and OK asks for the list again without repeating the
            // registration.
            showAlert(ServerAlerts::showCode(this, reply.errorCode(),
                                             VQNodeCallback(this, &DownloadLayer::httpDownloadListRetry)));
            break;
    }
}

// The order of the tests decides: an unfinished tutorial battle goes before a saved battle, and
// the web hub is left when neither exists. The timeline is detached first so that it cannot call a
// layer that is being replaced.
void DownloadLayer::leaveUpToDate() {
    detachTimeline();
    if (GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG)) {
        click();
        switchTo(scene_def::BATTLE_TUTO_SCENE);
    } else if (BattleHousekeeping::shared().isSaveData()) {
        click();
        switchTo(scene_def::BATTLE_SCENE);
    } else {
        switchTo(scene_def::WEB_SCENE);
    }
}

// --- The download

void DownloadLayer::startDownload() {
    VQJSON* list = DownloadScene::getDownloadList();
    std::vector<std::string> urls;
    if (!archiveUrls(list, urls)) {
        showAlert(ServerAlerts::showContact(this, VQNodeCallback(this, &DownloadLayer::toTitle)));
        return;
    }
    // A repeated start drops the former download and builds a new one, so no files or counts carry
    // over inside the object.
    engine::safeRelease(download_);
    download_ = Download::create();
    download_->retain();
    // Kept apart from the versions to report; onDownloadFinish() takes them over only when all
    // archives have arrived.
    listEventVersion_ = list->getStringByKey("versions_event", "0.0.0");
    listGachaVersion_ = list->getStringByKey("versions_gacha", "0.0.0");
    download_->setDownloadFiles(urls);
    download_->setCompleteFileDownloadCallBack(this, &DownloadLayer::onDownloadCompleteFile);
    download_->setFinishCallBack(this, &DownloadLayer::onDownloadFinish);
    download_->setFailureCallBack(this, &DownloadLayer::onDownloadFailed);

    // The stored count is the resume point of this list only.
    listHash_ = listHash(urls);
    // With 7 stored and the same hash the download goes on after 7 files; with another hash, or a
    // stored value of zero or less, it begins at 0. Without the hash, a count from an old list
    // would skip files of a new one.
    const int stored = GameSettings::getInteger(GameSettings::DATA_DL_FINISH_COUNT);
    const bool sameList = GameSettings::getString(GameSettings::DATA_DL_LIST_HASH) == listHash_;
    download_->setFinishDownloadCount(sameList && stored > 0 ? static_cast<unsigned>(stored) : 0u);

    if (download_->execDownload() == 0) {
        // Nothing to fetch: a full gauge, then on as if the data were up to date.
        updateGauge();
        leaveUpToDate();
        return;
    }
    // The flag keeps a second start from scheduling the update twice; onDownloadFinish() clears
    // it.
    if (!gaugeScheduled_) {
        gaugeScheduled_ = true;
        scheduleUpdate();
    }
    updateGauge();
}

void DownloadLayer::update(float) { updateGauge(); }

// Reads the state anew on each call, so it can be called at any time. Without a download the
// counts are zero, which gaugeFor() turns into a full gauge.
void DownloadLayer::updateGauge() {
    const size_t files = download_ ? download_->getDownloadFiles().size() : 0;
    const unsigned finished = download_ ? download_->getNumFinishDownloadFiles() : 0;
    const float percent = download_ ? download_->getProgressForDataPer() : 0.0f;
    const Gauge gauge = gaugeFor(files, finished, percent);
    if (gaugeBar_) {
        engine::Rect rect = fullGaugeRect_;
        rect.size.width = fullGaugeRect_.size.width * gauge.fill;
        gaugeBar_->setTextureRect(rect);
    }
    // This runs every frame, so a label is set only when its text has changed.
    if (gaugePer_ && gaugePer_->getString() != gauge.percentText) gaugePer_->setString(gauge.percentText);
    if (gaugeByFiles_ && gaugeByFiles_->getString() != gauge.filesText) gaugeByFiles_->setString(gauge.filesText);
    // The runner's x follows the fill across the unit node: 0.375 of a width of 400 puts it at
    // 150. Its y stays as it was.
    if (unitNode_)
        if (engine::Node* runner = unitNode_->getChildByTag(kCharacterTag))
            runner->setPosition(engine::Vec2(gauge.fill * unitNode_->getContentSize().width, runner->getPosition().y));
}

// The last finished file decides the data version, so the order of the list matters. A file of a
// skipped version leaves the earlier value standing but still counts as finished.
void DownloadLayer::onDownloadCompleteFile(engine::StringValue* url) {
    const std::string version = Download::getVersionFromUrl(url ? url->value() : std::string());
    if (!holdsSkippedVersion(version)) dataVersion_ = version;
    // Count and hash are written together and flushed per file. If the app ends now, the next
    // start finds a count that matches its list.
    GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT,
                             static_cast<int>(download_->getNumFinishDownloadFiles()));
    GameSettings::setString(GameSettings::DATA_DL_LIST_HASH, listHash_);
    GameSettings::flush();
}

void DownloadLayer::onDownloadFinish() {
    // Empty when no file gave a version, for instance when only skipped ones were fetched. The
    // stored version is then reported again, and a stored "01.30.02" is replaced by "01.19.01",
    // since a skipped version is not to be reported.
    if (dataVersion_.empty()) {
        dataVersion_ = GameSettings::getString(GameSettings::DATA_VERSION);
        if (holdsSkippedVersion(dataVersion_)) dataVersion_ = "01.19.01";
    }
    gachaVersion_ = listGachaVersion_;
    eventVersion_ = listEventVersion_;
    updateGauge();
    if (gaugeScheduled_) {
        gaugeScheduled_ = false;
        unscheduleUpdate();
    }
    // Waits until the archives have arrived, so that the sounds are prepared from the new files.
    VQAudioEngine::sharedInstance()->initializePreSoundFiles();
    startSendVersion();
}

// The update stays scheduled, so the gauge moves again as soon as the retry makes progress.
void DownloadLayer::onDownloadFailed() {
    updateGauge();
    showAlert(ServerAlerts::showRetry(this, VQNodeCallback(this, &DownloadLayer::downloadToRetry)));
}

void DownloadLayer::downloadToRetry(engine::Node*) {
    // Goes on with the same object, which keeps its file list and callbacks; startDownload() would
    // build everything again.
    if (download_) download_->retry();
}

// --- The version report

void DownloadLayer::startSendVersion() {
    // Takes the versions from the fields, so a retry reports the same values as the first attempt.
    VQHttpConnectionSendVersion* request =
        VQHttpConnectionSendVersion::createWithCallback(this, &DownloadLayer::onHttpRequestCompletedFromSendVersion);
    request->setDataVersion(dataVersion_);
    request->setGachaVersion(gachaVersion_);
    request->setEventVersion(eventVersion_);
    request->httpConnectStart();
}

void DownloadLayer::sendVersionToRetry(engine::Node*) { startSendVersion(); }

void DownloadLayer::onHttpRequestCompletedFromSendVersion(engine::HttpClient*, engine::HttpResponse* response) {
    const ServerReply reply(response);
    if (!isAnswered(reply, VQNodeCallback(this, &DownloadLayer::sendVersionToRetry))) return;
    switch (reply.errorCode()) {
        case ServerReply::CODE_SUCCESS:
            // The versions become the stored ones only after the server has accepted them; until
            // then a restart still sees the old ones. The count goes back to 0 in the same flush,
            // so a later download cannot resume from this one, even with an equal hash.
            GameSettings::setString(GameSettings::DATA_VERSION, dataVersion_);
            GameSettings::setString(GameSettings::GACHA_VERSION, gachaVersion_);
            GameSettings::setString(GameSettings::EVENT_VERSION, eventVersion_);
            GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 0);
            GameSettings::flush();
            versionReported_ = true;
            if (DownloadCharacter* runner = character()) runner->changeSkeleton("attack.json");
            brisel::plugin::PlatformSupport::tokenRegister();
            // A scene file without this timeline, or without a player, is accepted; the report
            // counts as done either way.
            if (animationManager_ && animationManager_->hasTimeline(kFinishTimeline))
                animationManager_->runTimeline(kFinishTimeline);
            break;
        case 999992:
            showAlert(ServerAlerts::showContact(this, VQNodeCallback(this, &DownloadLayer::toTitle), true));
            break;
        case ServerReply::CODE_APP_UPDATE_REQUIRED:
            showAlert(ServerAlerts::showStore(this, VQNodeCallback(this, &DownloadLayer::openStore)));
            break;
        case ServerReply::CODE_MAINTENANCE:
            ServerAlerts::showMaintenance(reply);
            break;
        default:
            showAlert(ServerAlerts::showContact(this, VQNodeCallback(this, &DownloadLayer::toTitle)));
            break;
    }
}

// --- Leaving

void DownloadLayer::openStore(engine::Node*) { ServerAlerts::openStoreAndRestart(); }

void DownloadLayer::toTitle(engine::Node*) {
    detachTimeline();
    ServerAlerts::backToTitle();
}

// Clears only the delegate and keeps the player, so a second call changes nothing. The finish
// button relies on this: it detaches here, and leaveUpToDate() detaches again.
void DownloadLayer::detachTimeline() {
    if (animationManager_) animationManager_->setDelegate(nullptr);
}

void DownloadLayer::onPressButtonToFinishOk(engine::RefObject*, engine::ControlEvent) {
    // A refused press is dropped before anything changes, so repeated taps do not replace the
    // scene more than once.
    if (!finishGuard_.accept()) return;
    detachTimeline();
    leaveUpToDate();
}

// --- Tips and the running character

void DownloadLayer::changeTips() {
    engine::RefDict* tips = ResourcesManager::loadPlist(kTipsFile);
    if (!tips || !tipsText_) return;
    // One number is drawn over all groups together, so a tip's chance does not depend on the size
    // of its group. Entries that are no arrays are left out of both passes, which keeps the total
    // and the running sum in step.
    size_t total = 0;
    for (const auto& group : *tips)
        if (auto* list = dynamic_cast<engine::RefArray*>(group.second)) total += list->count();
    // Also keeps the remainder below from dividing by zero.
    if (total == 0) return;
    const size_t k = static_cast<size_t>(engine::Random48::shared().nextRaw31()) % total;
    size_t sum = 0;
    for (const auto& group : *tips) {
        auto* list = dynamic_cast<engine::RefArray*>(group.second);
        if (!list) continue;
        sum += list->count();
        // The first group whose running sum passes k holds the tip, counted from its end. For
        // groups of 3 and 2 and k = 3, the sum 3 is not enough, 5 is, and the index is 5 - 3 - 1 =
        // 1; k = 0 gives the last tip of the first group.
        if (sum > k) {
            auto* tip = list->atAs<engine::StringValue>(sum - k - 1);
            tipsText_->setString(tip ? tip->value() : std::string());
            return;
        }
    }
}

// Finds the character by tag instead of keeping a pointer, so nothing dangles when the node goes
// away. It works only when the tagged node is itself a DownloadCharacter.
DownloadCharacter* DownloadLayer::character() const {
    return unitNode_ ? dynamic_cast<DownloadCharacter*>(unitNode_->getChildByTag(kCharacterTag)) : nullptr;
}

void DownloadLayer::addCharacter() {
    // An existing character ends the call, so entering the stage again adds no second one. Without
    // a creator the screen works on with no character.
    if (!unitNode_ || !characterCreator() || character()) return;
    engine::RefDict* master = getCharacterMasterDataByID(kCharacterId);
    if (!master) return;
    DownloadCharacter* runner = characterCreator()(master);
    engine::Node* node = runner ? runner->characterNode() : nullptr;
    if (!node) return;
    node->setTag(kCharacterTag);
    unitNode_->addChild(node);
    runner->changeSkeleton("base.json");
}

// A touch anywhere brings another tip, and true claims the touch.
bool DownloadLayer::onTouchBegan(engine::Touch*) {
    changeTips();
    return true;
}

void DownloadLayer::onEnter() {
    VQLayer::onEnter();
    // Paired with removeHandler() in onExit(), which keeps the dispatcher from calling a layer
    // that has left the stage.
    engine::TouchDispatcher::shared().addTargetedHandler(this, 0, false);
    VQAudioEngine* audio = VQAudioEngine::sharedInstance();
    audio->setBgmChangeFilePath(kMusic);
    audio->playSetBgm();
    addCharacter();
    if (gaugeBar_) {
        fullGaugeRect_ = gaugeBar_->getTextureRect();
        engine::Rect empty = fullGaugeRect_;
        empty.size.width = 0;
        gaugeBar_->setTextureRect(empty);
    }
    changeTips();
}

void DownloadLayer::onExit() {
    AudioManager::sharedManager()->init();
    engine::TouchDispatcher::shared().removeHandler(this);
    // Frames, textures, fonts and file look-ups are all dropped, so the next scene loads them anew
    // and cannot meet entries cached before the download.
    engine::FrameCache::shared().removeAllFrames();
    engine::TextureCache::shared().removeAllTextures();
    engine::FontCache::shared().purge();
    engine::Files::shared().purgeCache();
    VQLayer::onExit();
}

// Only keeps the alert, which ServerAlerts has already made; the one held before is released.
void DownloadLayer::showAlert(VQAlertLayer* alert) { engine::assignRetained(currentAlert_, alert); }

// --- Scene file

engine::MenuCallback DownloadLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) {
    return {};
}

engine::ControlCallback DownloadLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressButtonToFinishOk") return engine::ControlCallback(this, &DownloadLayer::onPressButtonToFinishOk);
    return {};
}

bool DownloadLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    if (name == "_ccbGaugeBar") {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        SOFT_ASSERT(sprite, name + " is no sprite");
        engine::assignRetained(gaugeBar_, sprite);
        return true;
    }
    // Picks the address of the matching field, so the three labels share one check and one retain.
    engine::TextLabel** label = name == "_ccbGaugePer"                ? &gaugePer_
                                : name == "_ccbGaugeByDownloadFiles" ? &gaugeByFiles_
                                : name == "_ccbTipsText"             ? &tipsText_
                                                                     : nullptr;
    if (label) {
        auto* text = dynamic_cast<engine::TextLabel*>(node);
        SOFT_ASSERT(text, name + " is no text label");
        engine::assignRetained(*label, text);
        return true;
    }
    if (name == "_ccbUnitNode") {
        SOFT_ASSERT(node, name + " is no node");
        engine::assignRetained(unitNode_, node);
        return true;
    }
    // An unknown name is reported as not taken.
    return false;
}

void DownloadLayer::completedAnimationSequenceNamed(const std::string& name) {
    completedAnimationSequenceNamed(name, this);
}

// Nothing waits for the end of a timeline; the layer is left through the finish button.
void DownloadLayer::completedAnimationSequenceNamed(const std::string&, engine::Node*) {}

DownloadLayerLoader* DownloadLayerLoader::loader() { return engine::autoreleased(new DownloadLayerLoader()); }

// Goes through create(), so the node the reader receives has already run init().
engine::Node* DownloadLayerLoader::createNode() { return DownloadLayer::create(); }
