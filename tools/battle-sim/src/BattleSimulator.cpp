#include "BattleSimulator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "SimLayerManager.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "app/data/VQFileUtils.h"
#include "app/data/GameSettings.h"
#include "app/server/Base64.h"
#include "app/server/PostData.h"
#include "app/server/ServerBaseUrl.h"
#include "app/data/SecretKeys.h"
#include "app/data/VQJSON.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleManagerFactory.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleCharacterDropItemLayer.h"
#include "battle/BattleStageData.h"
#include "battle_view/BattleScene.h"
#include "battle_view/BattleSkeletonStaging.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "devtools/BattleDebugDataManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/node/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random48.h"
#include "engine/platform/Settings.h"
#include "engine/sched/Clock.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Journal.h"
#include "engine/testing/ScriptedTransport.h"

using Phase = BattleSystem::Phase;

namespace {

// The wall clock the battle reads starts here and moves by the frame delta.
constexpr double kEpoch = 1700000000.0;

BattleSystem* battle() { return BattleSystem::sharedSystem(); }

// A scene change takes effect on the next frame; a battle scene that has not come by then
// never will.
constexpr long kFramesToBattleScene = 30;

// The scenes the battle leaves for: the web hub and the title.
constexpr int kCatchScenes[] = {scene_def::TITLE_SCENE, scene_def::WEB_SCENE};

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// Where the data folder goes: memory when the machine offers it (the saves are many small
// files renamed over each other, which a disk file system makes slow), else the temporary folder.
std::string throwawayRoot() {
    if (::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? std::string(tmp) : std::string("/tmp");
}

// Removes the folder name (in the folder open as parent) and all it holds, links as links.
// It ends every simulator process: one open and one listing per folder and one unlink per
// entry, a sixth quicker than std::filesystem::remove_all on a battle's folder.
void removeTree(int parent, const char* name) {
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        ::unlinkat(parent, name, 0);
        return;
    }
    if (DIR* dir = ::fdopendir(fd)) {
        while (const dirent* entry = ::readdir(dir)) {
            const char* n = entry->d_name;
            if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
            if (entry->d_type == DT_DIR || (::unlinkat(fd, n, 0) != 0 && errno == EISDIR)) removeTree(fd, n);
        }
        ::closedir(dir);
    } else {
        ::close(fd);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

#ifdef VQ_DEV_TOOLS
// A boss case as the boss case test plays it: the battle scene on the test battles' store,
// which sets the battle up from the case's files with the normal set-up.
class CaseBattleScene : public BattleScene {
public:
    static CaseBattleScene* create(const std::vector<std::string>& paths) {
        auto* scene = new CaseBattleScene();
        scene->paths_ = paths;
        if (!scene->init()) {
            scene->release();
            return nullptr;
        }
        return engine::autoreleased(scene);
    }
    bool init() override {
        if (!BattleScene::init()) return false;
        BattleSystem::sharedSystem()->changeManagerToDebug();
        auto* store = dynamic_cast<BattleDebugDataManager*>(BattleSystem::sharedSystem()->getDataManager());
        if (!store) return false;
        store->setDebugType(BattleDebugDataManager::DEBUG_TYPE_BATTLE);
        store->setLoadPaths(paths_);
        return true;
    }

private:
    std::vector<std::string> paths_;
};
#endif

}  // namespace

// The game's managers and action director, with a layer manager that counts and traces.
class BattleSimulator::Factory : public BattleViewManagerFactory {
public:
    BattleLayerManager* createLayerManager() override { return SimLayerManager::create(); }
};

// Where the battle leaves for (the web hub, or the title when its result could not be
// stored): a plain scene whose coming ends the run.
class BattleSimulator::CatchScene : public VQScene {
public:
    static CatchScene* create() { return engine::createWith<CatchScene>(); }
};

std::string BattleSimulator::Outcome::toJSON() const {
    std::string out = "{\"outcome\":" + jsonText(outcome) + ",\"end_reason\":" + jsonText(endReason) +
                      ",\"frames\":" + std::to_string(frames) + ",\"waves_cleared\":" + std::to_string(wavesCleared) +
                      ",\"actions\":" + std::to_string(actions) + ",\"continues\":" + std::to_string(continues) +
                      ",\"post\":{";
    for (size_t i = 0; i < post.size(); ++i) {
        if (i) out += ",";
        out += jsonText(post[i].first) + ":" + jsonText(SecretKeys::shown(post[i].first, post[i].second));
    }
    out += "},\"collected\":{\"coins\":" + std::to_string(collectedCoins) +
           ",\"mana\":" + std::to_string(collectedMana) + ",\"boxes\":" + std::to_string(collectedBoxes);
    out += "},\"presentation\":[";
    for (size_t i = 0; i < presentation.size(); ++i) out += (i ? "," : "") + jsonText(presentation[i]);
    return out + "]}";
}

BattleSimulator::BattleSimulator(const Options& options)
    : options_(options), factory_(new Factory()), autoplay_(options.commandPolicy) {
    std::string pattern = throwawayRoot() + "/battle-sim-XXXXXX";
    const char* made = mkdtemp(&pattern[0]);
    dataDir_ = made ? std::string(made) + "/" : std::string();
    engine::Files& files = engine::Files::shared();
    savedWritablePath_ = files.writablePath();
    if (!dataDir_.empty()) {
        // Nothing outside the process reads the folder: it is held in memory (the folder on
        // the disk stays, empty, for anything that still goes there, and goes at exit).
        files.setMemoryFolder(dataDir_);
        // Removed at exit: its saves need not survive a crash, so they skip the flush to disk.
        files.setUnsyncedFolder(dataDir_);
        // The battle reads the stored settings (debug switches among them) but writes only
        // into its own folder: the settings store follows the writable path.
        std::string settings;
        if (files.readFileAt(savedWritablePath_ + engine::Settings::fileName(), settings))
            files.writeFileAt(dataDir_ + engine::Settings::fileName(), settings, 0600, engine::Files::kApplyMode);
        files.setWritablePath(dataDir_);
    }
    savedAssetRoot_ = files.assetRoot();
    savedSearchPaths_ = files.searchPaths();
    // The file layer never resolves against the working directory, so a root given relative
    // to it is made absolute here; a resolved path must resolve to itself again.
    std::string assets = options_.assetsDir.empty() ? std::string(BATTLESIM_DEFAULT_ASSETS) : options_.assetsDir;
    if (!assets.empty() && assets.front() != '/') {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(assets, error);
        if (!error) assets = absolute.string();
    }
    files.setAssetRoot(assets);
    // Nor does the packaged asset pack change during a run: what was read of it once is kept.
    files.setAssetPackFixed(true);
    // The asset pack stays as it is for the run: sounds and pictures it does not ship are
    // looked up once (the file layer forgets a miss when it writes a file that answers it).
    files.setMissesCached(true);
    // Nothing but the battle writes the staging folders of the throwaway data folder: a
    // file staged again from the same unchanged source is left as it is.
    VQFileUtils::setRepeatedCopiesSkipped(true);
    files.setSearchPaths({VQFileUtils::writablePathForApp()});
    engine::Journal::shared().setEnabled(false);
    engine::Clock::useManual(true);
    engine::Clock::set(kEpoch);
    engine::Scheduler::shared().setTimeScale(1.0f);
    traceSink = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    // Without --trace no line is built at all (phases and taps come on many frames).
    if (options_.trace) creators_.trace = [this](const std::string& line) { trace(line); };
    if (options_.trace) {
        BattleCharacterDropItemLayer::setDropObserver([this](unsigned dropper, int type, int value, int sprites) {
            char line[96];
            std::snprintf(line, sizeof line, "drop enemy=%u type=%d value=%d sprites=%d", dropper, type, value, sprites);
            trace(line);
        });
    }
    BattleManagerFactory::install(factory_.get());
    BattleSkeletonStaging::installShared();
    // The continue screen is answered by the player; its request by a scripted server.
    autoplay_.setContinueChoice(options_.continues == Continue::Always && options_.maxContinues != 0
                                    ? ContinueAutoplay::HEAL
                                    : ContinueAutoplay::SURRENDER);
    server_ = std::make_shared<engine::ScriptedTransport>();
    server_->on(engine::HttpMethod::Post, ServerBaseUrl::urlForPath("vvv/con"),
                engine::ScriptedReply::respond(
                    200, base64EncodeText("{\"error_cd\":" + std::to_string(options_.continueCode) + "}")));
    savedTransport_ = engine::HttpClient::shared().transport();
    engine::HttpClient::shared().setTransport(server_);
    SceneManager* scenes = SceneManager::sharedManager();
    BattleScene::registerScenes(scenes);
    for (int id : kCatchScenes) scenes->registerScene(id, [] { return static_cast<VQScene*>(CatchScene::create()); });
    engine::PoolScope pool;
    // A neutral scene until the battle's: the battle scene replaces it as it replaces the web hub.
    engine::Scene* start = engine::Scene::create();
    engine::Director& director = engine::Director::shared();
    if (director.runningScene() || director.hasPendingChange()) {
        director.replaceScene(start);
    } else {
        director.runWithScene(start);
    }
    director.step(0.0f);
}

BattleSimulator::~BattleSimulator() {
    {
        engine::PoolScope pool;
        // The battle scene's exit destroys its battle system.
        engine::Director& director = engine::Director::shared();
        director.replaceScene(engine::Scene::create());
        director.step(0.0f);
        BattleSystem::Destroy();
    }
    SceneManager* scenes = SceneManager::sharedManager();
    scenes->unregisterScene(scene_def::BATTLE_SCENE);
    for (int id : kCatchScenes) scenes->unregisterScene(id);
    BattleCharacterDropItemLayer::setDropObserver(nullptr);
    engine::HttpClient::shared().waitIdle();
    engine::HttpClient::shared().setTransport(savedTransport_);
    BattleManagerFactory::install(nullptr);
    engine::SystemRandom::shared().useSystemSource();
    engine::Scheduler::shared().setTimeScale(1.0f);
    engine::Files::shared().setMissesCached(false);
    engine::Files::shared().setAssetPackFixed(false);
    VQFileUtils::setRepeatedCopiesSkipped(false);
    engine::Files::shared().setWritablePath(savedWritablePath_);
    engine::Files::shared().setUnsyncedFolder("");
    engine::Files::shared().setAssetRoot(savedAssetRoot_);
    engine::Files::shared().setSearchPaths(savedSearchPaths_);
    removeDataDirectory();
}

void BattleSimulator::removeDataDirectory() {
    finished_ = true;
    if (dataDir_.empty()) return;
    engine::Files& files = engine::Files::shared();
    if (files.memoryFolder() == dataDir_) files.setMemoryFolder("");
    removeTree(AT_FDCWD, dataDir_.c_str());
    dataDir_.clear();
}

bool BattleSimulator::load(const std::string& battleJSON, std::string* refusal) {
    engine::PoolScope pool;
    // As the web hub stores a new battle: a fresh system, the store, and the system gone
    // again before the battle scene makes its own.
    BattleSystem::Destroy();
    BattleSystem* s = battle();
    s->changeManagerToNormal();
    s->initSystem();
    BattleDataManager* data = s->getDataManager();
    if (!data->saveBattleDataWithString(battleJSON)) {
        if (refusal) {
            VQJSON* json = VQJSON::createWithJSONString(battleJSON);
            std::string reason = json ? BattleDataManager::refusalOfBattleJSON(*json) : "the text is not JSON";
            *refusal = reason.empty() ? "the battle data could not be stored" : reason;
        }
        BattleSystem::Destroy();
        return false;
    }
    BattleSystem::Destroy();
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 0);
    GameSettings::setBool(GameSettings::MAKED_BATTLE_DATA, true);
    GameSettings::flush();
    SceneManager::sharedManager()->replace(scene_def::BATTLE_SCENE);
    return true;
}

bool BattleSimulator::loadCase(int caseId, std::string* problem) {
#ifdef VQ_DEV_TOOLS
    engine::PoolScope pool;
    static const char* const kRoles[] = {"stage", "command", "units", "battles"};
    std::vector<std::string> paths = BattleDebugDataManager::bossCasePaths(caseId);
    engine::Files& files = engine::Files::shared();
    for (size_t i = 0; i < paths.size(); ++i) {
        if (files.exists(paths[i])) continue;
        if (problem) *problem = "case " + std::to_string(caseId) + ": no " + kRoles[i] + " file " + paths[i];
        return false;
    }
    // As the case list does: the command file by its full path, the store resolves the others.
    paths[1] = files.resolve(paths[1]);
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 0);
    GameSettings::flush();
    SceneManager* scenes = SceneManager::sharedManager();
    scenes->registerScene(scene_def::BATTLE_SCENE,
                          [paths] { return static_cast<VQScene*>(CaseBattleScene::create(paths)); });
    scenes->replace(scene_def::BATTLE_SCENE);
    return true;
#else
    (void)caseId;
    if (problem) *problem = "--case needs a development build";
    return false;
#endif
}

void BattleSimulator::trace(const std::string& line) const {
    if (options_.trace && traceSink) traceSink(line);
}

void BattleSimulator::traceTap(const BattleAutoplay::Tap& tap) const {
    if (tap.kind == BattleAutoplay::Tap::COMMAND) {
        char line[96];
        std::snprintf(line, sizeof line, "tap unit=%u slot=%d at (%.0f, %.0f)", tap.command.unit, tap.command.slot,
                      tap.point.x, tap.point.y);
        trace(line);
    } else if (tap.kind == BattleAutoplay::Tap::OVERLAY) {
        trace("tap overlay " + tap.overlay);
    } else if (tap.kind == BattleAutoplay::Tap::CONTINUE || tap.kind == BattleAutoplay::Tap::PAUSE) {
        char line[96];
        std::snprintf(line, sizeof line, "tap %s at (%.0f, %.0f)", tap.control.c_str(), tap.point.x, tap.point.y);
        trace(line);
    }
}

bool BattleSimulator::step() {
    if (finished_) return false;
    if (frames_ >= options_.maxFrames) {
        finished_ = true;
        return false;
    }
    engine::PoolScope pool;
    engine::Clock::advance(options_.dt);
    // A reply is delivered on the frame after its request went out, never on whichever
    // frame the worker happens to finish.
    engine::HttpClient::shared().waitIdle();
    engine::Director& director = engine::Director::shared();
    director.step(options_.dt);
    engine::Scene* running = director.runningScene();
    if (!battleRunning_ && BattleAutoplay::isBattleSceneRunning()) {
        battleRunning_ = true;
        // Right after the frame on which the battle scene came to run, as the host does.
        BattleAutoplay::seedBattle(options_.seed);
        BattleSystem* s = battle();
        switch (options_.speed) {
            case Speed::Normal: s->playOnNormal(); break;
            case Speed::Fast: s->playOnFast(); break;
            case Speed::Slow: s->playOnSlow(); break;
            case Speed::Unset: break;
        }
    }
    if (battleRunning_) {
        ++frames_;
    } else if (++framesBeforeBattle_ > kFramesToBattleScene) {
        // The battle scene never came: nothing will play.
        finished_ = true;
        return false;
    }
    hookLayerManager();

    const BattleAutoplay::Tap tap = autoplay_.step();
    if (options_.trace) traceTap(tap);
    observePhase();
    observeCounters();

    // The exact type (a cast per frame cost more than the check): nothing derives from it.
    if (running && typeid(*running) == typeid(CatchScene)) {
        finished_ = true;
        if (lastPhase_ == BattleSystem::PHASE_GOTO_TITLE) {
            // The result could not be stored: the battle stays resumable and is not decided.
            outcome_ = "unfinished";
        }
    }
    return !finished_;
}

void BattleSimulator::hookLayerManager() {
    BattleSystem* s = BattleSystem::existingSystem();
    BattleLayerManager* manager = s ? s->getLayerManager() : nullptr;
    // The same manager as on the last frame: nothing to cast.
    if (!manager || manager == seenManager_) return;
    seenManager_ = manager;
    auto* layers = dynamic_cast<SimLayerManager*>(manager);
    if (!layers || layers == hookedManager_) return;
    hookedManager_ = layers;
    layers->onActionCompleted = [this] { ++actions_; };
    if (options_.trace) layers->trace = [this](const std::string& line) { trace(line); };
}

void BattleSimulator::observeCounters() {
    BattleSystem* s = BattleSystem::existingSystem();
    BattleDataManager* data = s ? s->getDataManager() : nullptr;
    BattleStageData* record = data ? data->getStageData() : nullptr;
    if (!record) return;
    const std::pair<const char*, int*> counters[] = {{"coins", &coins_}, {"mana", &mana_}, {"boxes", &boxes_}};
    const int now[] = {record->getSilverCoinNum(), record->getManaNum(), record->getTresureNum()};
    for (size_t i = 0; i < 3; ++i) {
        if (now[i] == *counters[i].second) continue;
        if (options_.trace)
            trace(std::string("counter ") + counters[i].first + " " + std::to_string(*counters[i].second) + " -> " +
                  std::to_string(now[i]));
        *counters[i].second = now[i];
    }
}

void BattleSimulator::observePhase() {
    BattleSystem* s = BattleSystem::existingSystem();
    if (!s) return;
    const int phase = s->getPhase();
    if (phase == lastPhase_) return;
    if (options_.trace)
        trace("phase " + std::to_string(lastPhase_) + " -> " + std::to_string(phase) + " " +
              BattleSystem::getPhaseString(phase));
    BattleDataManager* data = s->getDataManager();
    switch (phase) {
        case Phase::PHASE_BATTLE_END_BY_TURN: endReason_ = "turn limit"; break;
        case Phase::PHASE_BATTLE_END_BY_WAIT: endReason_ = "wait limit"; break;
        case Phase::PHASE_BATTLE_END_BY_TIME: endReason_ = "time limit"; break;
        case Phase::PHASE_STAGE_WIN_INIT: ++wavesCleared_; break;
        case Phase::PHASE_CLEAR_INIT:
            outcome_ = "clear";
            if (endReason_ == "none") {
                endReason_ = "enemies defeated";
                ++wavesCleared_;
            }
            break;
        case Phase::PHASE_GAME_OVER_INIT:
            outcome_ = "gameover";
            if (endReason_ == "none") endReason_ = data && data->getGiveUpFlag() ? "gave up" : "party defeated";
            break;
        case Phase::PHASE_DRAW_INIT: outcome_ = "draw"; break;
        case Phase::PHASE_RESURRECTION_INIT:
            ++continues_;
            // The player buys continues up to the limit, then surrenders.
            if (options_.maxContinues >= 0 && continues_ >= options_.maxContinues)
                autoplay_.setContinueChoice(ContinueAutoplay::SURRENDER);
            break;
        default: break;
    }
    lastPhase_ = phase;
}

BattleSimulator::Outcome BattleSimulator::run() {
    while (step()) {
    }
    return outcome();
}

BattleSimulator::Outcome BattleSimulator::outcome() const {
    Outcome o;
    o.outcome = outcome_;
    o.endReason = outcome_ == "unfinished" ? "none" : endReason_;
    o.frames = frames_;
    o.wavesCleared = wavesCleared_;
    o.actions = actions_;
    o.continues = continues_;
    o.collectedCoins = coins_;
    o.collectedMana = mana_;
    o.collectedBoxes = boxes_;
    if (outcome_ != "unfinished") {
        engine::PoolScope pool;
        PostData* post = PostData::create();
        post->loadData();
        for (const auto& entry : *post->getPostDatas()) {
            auto* text = dynamic_cast<engine::StringValue*>(entry.second);
            o.post.emplace_back(entry.first, text ? text->value() : std::string());
        }
        delete post;
    }
    return o;
}

void BattleSimulator::suspend() {
    engine::PoolScope pool;
    if (BattleSystem* s = BattleSystem::existingSystem()) s->saveForSuspend();
}

void BattleSimulator::resume() {
    engine::PoolScope pool;
    // The process is gone and the title starts the battle scene again from the saves.
    engine::Director& director = engine::Director::shared();
    director.replaceScene(engine::Scene::create());
    director.step(0.0f);
    BattleSystem::Destroy();
    SceneManager::sharedManager()->replace(scene_def::BATTLE_SCENE);
    battleRunning_ = false;
    framesBeforeBattle_ = 0;
    hookedManager_ = nullptr;
    seenManager_ = nullptr;
    lastPhase_ = 0;
    finished_ = false;
}

int BattleSimulator::phase() const {
    BattleSystem* s = BattleSystem::existingSystem();
    return s ? s->getPhase() : lastPhase_;
}

std::string BattleSimulator::stateSnapshot() const {
    engine::PoolScope pool;
    BattleDataManager* data = battle()->getDataManager();
    std::string text = "wave " + std::to_string(data->getRunningBattleDataIndex()) + "\n";
    for (engine::RefObject* o : engine::each(data->getAllCharactersOfStage())) {
        auto* c = static_cast<BattleCharacter*>(o);
        char line[160];
        std::snprintf(line, sizeof line, "%u hp %d/%d mp %.3f wait %.3f turn %d buffs %zu ailments %zu\n",
                      c->getCharacterNumber(), c->getHP(), c->getHPMax(), c->getMP(), c->getWait(), c->getElapsedTurn(),
                      c->getBuffEffects()->count(), c->getAbnormalEffects()->count());
        text += line;
    }
    return text;
}
