#include "BattleSimulator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "SimLayerManager.h"
#include "app/data/VQFileUtils.h"
#include "app/data/GameSettings.h"
#include "app/server/PostData.h"
#include "app/data/SecretKeys.h"
#include "app/data/VQJSON.h"
#include "battle/ATManager.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLogics.h"
#include "battle/BattleManagerFactory.h"
#include "battle/BattlePartyStatus.h"
#include "battle/BattleRandom.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleSkeletonStaging.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "devtools/BattleDebugDataManager.h"
#include "battle/Character.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random48.h"
#include "engine/platform/Settings.h"
#include "engine/sched/Clock.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Journal.h"

using Phase = BattleSystem::Phase;

namespace {

// The wall clock the battle reads starts here and moves by the frame delta.
constexpr double kEpoch = 1700000000.0;

BattleSystem* battle() { return BattleSystem::sharedSystem(); }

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

}  // namespace

// The game's managers and action director, with a layer manager that counts and traces.
class BattleSimulator::Factory : public BattleViewManagerFactory {
public:
    BattleLayerManager* createLayerManager() override { return SimLayerManager::create(); }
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
    out += "},\"presentation\":[";
    for (size_t i = 0; i < presentation.size(); ++i) out += (i ? "," : "") + jsonText(presentation[i]);
    return out + "]}";
}

BattleSimulator::BattleSimulator(const Options& options)
    : options_(options), factory_(new Factory()) {
    std::string pattern = throwawayRoot() + "/battle-sim-XXXXXX";
    const char* made = mkdtemp(&pattern[0]);
    dataDir_ = made ? std::string(made) + "/" : std::string();
    engine::Files& files = engine::Files::shared();
    savedWritablePath_ = files.writablePath();
    if (!dataDir_.empty()) {
        // The battle reads the stored settings (debug switches among them) but writes only
        // into its own folder: the settings store follows the writable path.
        std::error_code ignored;
        std::filesystem::copy_file(savedWritablePath_ + engine::Settings::fileName(),
                                   dataDir_ + engine::Settings::fileName(), ignored);
        files.setWritablePath(dataDir_);
        // Removed at exit: its saves need not survive a crash, so they skip the flush to disk.
        files.setUnsyncedFolder(dataDir_);
    }
    savedAssetRoot_ = files.assetRoot();
    savedSearchPaths_ = files.searchPaths();
    files.setAssetRoot(options_.assetsDir.empty() ? std::string(BATTLESIM_DEFAULT_ASSETS) : options_.assetsDir);
    files.setSearchPaths({VQFileUtils::writablePathForApp()});
    engine::Journal::shared().setEnabled(false);
    engine::Clock::useManual(true);
    engine::Clock::set(kEpoch);
    engine::Scheduler::shared().setTimeScale(1.0f);
    BattleRandom::shared().seed(options_.seed);
    // The player-versus-player offence choice draws from its own stream, seeded for the run.
    engine::SystemRandom::shared().seed(options_.seed ^ 0x5eed);
    traceSink = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    creators_.trace = [this](const std::string& line) { trace(line); };
    BattleManagerFactory::install(factory_.get());
    BattleSkeletonStaging::installShared();
    {
        engine::PoolScope pool;
        root_ = HeadlessBattleLayer::create();
        chooser_ = BattleCommandChooser(options_.commandPolicy);
        root_->onFrame = [this](float dt) { frame(dt); };
        scene_ = engine::Scene::create();
        scene_->addChild(root_.get());
        engine::Director& director = engine::Director::shared();
        if (director.runningScene() || director.hasPendingChange()) {
            director.replaceScene(scene_.get());
        } else {
            director.runWithScene(scene_.get());
        }
    }
    startSystem();
}

BattleSimulator::~BattleSimulator() {
    {
        engine::PoolScope pool;
        battle()->getLayerManager()->setBattleLayer(nullptr);
        headlessStage().characters().clear();
        BattleSystem::Destroy();
        root_->onFrame = nullptr;
        root_->unscheduleAllCallbacks();
        root_->removeFromParent();
    }
    BattleManagerFactory::install(nullptr);
    engine::SystemRandom::shared().useSystemSource();
    engine::Scheduler::shared().setTimeScale(1.0f);
    engine::Files::shared().setWritablePath(savedWritablePath_);
    engine::Files::shared().setUnsyncedFolder("");
    engine::Files::shared().setAssetRoot(savedAssetRoot_);
    engine::Files::shared().setSearchPaths(savedSearchPaths_);
    if (!dataDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

void BattleSimulator::startSystem() {
    engine::PoolScope pool;
    if (root_) headlessStage().characters().clear();
    BattleSystem::Destroy();
    BattleSystem* s = battle();
    s->changeManagerToNormal();
    s->initSystem();
    s->getLayerManager()->setBattleLayer(root_.get());
    auto* layers = dynamic_cast<SimLayerManager*>(s->getLayerManager());
    if (!layers) return;
    layers->onActionCompleted = [this] { ++actions_; };
    if (options_.trace) layers->trace = [this](const std::string& line) { trace(line); };
}

bool BattleSimulator::load(const std::string& battleJSON, std::string* refusal) {
    engine::PoolScope pool;
    BattleDataManager* data = battle()->getDataManager();
    if (!data->saveBattleDataWithString(battleJSON)) {
        if (refusal) {
            VQJSON* json = VQJSON::createWithJSONString(battleJSON);
            std::string reason = json ? BattleDataManager::refusalOfBattleJSON(*json) : "the text is not JSON";
            *refusal = reason.empty() ? "the battle data could not be stored" : reason;
        }
        return false;
    }
    GameSettings::setBool(GameSettings::MAKED_BATTLE_DATA, true);
    begin();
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
    BattleSystem* s = battle();
    s->changeManagerToDebug();
    auto* store = dynamic_cast<BattleDebugDataManager*>(s->getDataManager());
    if (!store) {
        if (problem) *problem = "no test battle store in this build";
        return false;
    }
    store->setDebugType(BattleDebugDataManager::DEBUG_TYPE_BATTLE);
    store->setLoadPaths(paths);
    begin();
    return true;
#else
    (void)caseId;
    if (problem) *problem = "--case needs a development build";
    return false;
#endif
}

void BattleSimulator::begin() {
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 0);
    BattleSystem* s = battle();
    switch (options_.speed) {
        case Speed::Normal: s->playOnNormal(); break;
        case Speed::Fast: s->playOnFast(); break;
        case Speed::Slow: s->playOnSlow(); break;
        case Speed::Unset: break;
    }
    s->changePhase(Phase::PHASE_BATTLE_INIT);
}

void BattleSimulator::trace(const std::string& line) const {
    if (options_.trace && traceSink) traceSink(line);
}

bool BattleSimulator::step() {
    if (finished_) return false;
    if (frames_ >= options_.maxFrames) {
        finished_ = true;
        return false;
    }
    engine::PoolScope pool;
    engine::Clock::advance(options_.dt);
    // Actions, scheduled updates (the root's frame) and timers run in the game's order.
    engine::Director::shared().step(options_.dt);
    ++frames_;
    chooseCommand();
    BattleSystem* s = battle();
    if (s->getRequestedPhase() == Phase::PHASE_GOTO_WEB || s->getPhase() == Phase::PHASE_GOTO_WEB) finished_ = true;
    if (s->getPhase() == Phase::PHASE_GOTO_TITLE) {
        // The result could not be stored: the battle stays resumable and is not decided.
        outcome_ = "unfinished";
        finished_ = true;
    }
    return !finished_;
}

void BattleSimulator::frame(float scaledDt) {
    BattleSystem* s = battle();
    int phase = s->updateSystem(scaledDt);
    if (phase != lastPhase_) {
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
                if (endReason_ == "none") endReason_ = data->getGiveUpFlag() ? "gave up" : "party defeated";
                break;
            case Phase::PHASE_DRAW_INIT: outcome_ = "draw"; break;
            default: break;
        }
        lastPhase_ = phase;
    }
    answerAsViews(phase);
    if (ticksStage(phase)) headlessStage().characters().tick(scaledDt);
}

// The phases whose presentation handler runs the stage's per-frame step.
bool BattleSimulator::ticksStage(int phase) const {
    switch (phase) {
        case 6: case 7: case 9: case 11: case 13: case 14: case 15: case 16: case 18:
        case 21: case 22: case 23: case 24: case 25: case 33: case 34: case 38: case 42:
        case 53: case 54: case 55: case 56: case 57: case 58: case 61: case 62: case 64: case 71: case 72:
            return true;
        case Phase::PHASE_BATTLE_RUN: return !battle()->getATManager()->isStop();
        default: return false;
    }
}

HeadlessStage& BattleSimulator::headlessStage() const { return *static_cast<HeadlessStage*>(root_->getStageLayer()); }

BattlePartyStatusLayer& BattleSimulator::partyStatus() const { return *root_->partyStatusLayer(); }

void BattleSimulator::chooseCommand() {
    BattleCommandChooser::Tap tap;
    if (!chooser_.chooseAndTap(&tap)) return;
    char line[96];
    std::snprintf(line, sizeof line, "tap unit=%u slot=%d at (%.0f, %.0f)", tap.unit, tap.slot, tap.point.x,
                  tap.point.y);
    trace(line);
}

void BattleSimulator::answerAsViews(int phase) {
    BattleSystem* s = battle();
    BattleDataManager* data = s->getDataManager();
    BattleLayerManager* layers = s->getLayerManager();
    BattleStageData* stage = data->getStageData();
    switch (phase) {
        case Phase::PHASE_BATTLE_INIT_START: s->changePhase(Phase::PHASE_BATTLE_INIT_RUN); break;
        case Phase::PHASE_BATTLE_INIT_RUN:
            if (data->getDataSettingPhase() == 3) {
                // Where the real root builds its layers.
                headlessStage().characters().build(root_.get());
                s->changePhase(Phase::PHASE_BATTLE_INIT_FINISH);
            }
            break;
        case Phase::PHASE_FIRST_CHANGE_UNIT_INIT:
        case Phase::PHASE_BATTLE_CHANGE_UNIT_INIT:
            headlessStage().characters().changeBattleUnit();
            partyStatus().updateUnitStatusLayerForChangeUnit();
            partyStatus().enterBattleStatusLayers();
            break;
        case Phase::PHASE_BATTLE_INIT_FINISH: s->changePhase(Phase::PHASE_SETUP_STAGE); break;
        case Phase::PHASE_SETUP_STAGE: layers->setupForEnemiesByStageNum(data->getRunningBattleDataIndex()); break;
        case Phase::PHASE_ENTER_STAGE_UNITS_INIT:
        case Phase::PHASE_ENTER_STAGE_ENEMIES_INIT: layers->resetPlayingDirectionKeys(); break;
        case Phase::PHASE_PVP_STAGE_INFO_INIT:
            layers->startMovieOfPVPStageInfo();
            layers->resetPlayingDirectionKeys();
            break;
        case Phase::PHASE_STAGE_INFO_INIT: layers->startMovieOfStageInfo(); break;
        case Phase::PHASE_RESURRECTION_INIT: layers->setupForBeforeResurrection(); break;
        case Phase::PHASE_FIRST_CHANGE_UNIT_RUN:
            if (!layers->isPlayingDirections() && partyStatus().isFinishedEnterBattleStatusLayers()) {
                s->changePhase(Phase::PHASE_PARTY_STATUS_INIT);
            }
            break;
        case Phase::PHASE_PARTY_STATUS_INIT: {
            BattlePartyStatus* status = stage->getPartyStatus();
            s->changePhase(status && status->isEnabledData() ? Phase::PHASE_PARTY_STATUS_RUN
                                                             : Phase::PHASE_STAGE_INFO_INIT);
            break;
        }
        case Phase::PHASE_TALK_RUN: s->changePhase(Phase::PHASE_BATTLE_START_INIT); break;
        case Phase::PHASE_BATTLE_START_INIT:
            partyStatus().setupForBattleStart();
            partyStatus().updateUnitStatusLayers();
            break;
        case Phase::PHASE_BATTLE_RECOVER_DROP_COLLECT_INIT:
            // The stage view flies the healed items away: the ledger and each collector's list empty.
            partyStatus().updateUnitStatusLayers();
            data->clearDropItem();
            for (engine::RefObject* o : engine::each(data->getAllCharactersOfStage())) {
                static_cast<BattleCharacter*>(o)->clearAppliedDropItems();
            }
            break;
        case Phase::PHASE_END_TALK_RUN: s->changePhase(Phase::PHASE_BATTLE_DEAD_INIT); break;
        case Phase::PHASE_BATTLE_DEAD_INIT: partyStatus().dropoutBattleStatusLayers(); break;
        case Phase::PHASE_BATTLE_DEAD_RUN:
            if (partyStatus().isFinishedDropoutBattleStatusLayers()) s->changePhase(Phase::PHASE_BATTLE_DROP_COLLECT_INIT);
            break;
        case Phase::PHASE_BATTLE_DROP_COLLECT_INIT: collectWaveRewards(); break;
        case Phase::PHASE_BATTLE_CHANGE_UNIT_RUN:
            if (layers->isPlayingDirections() || !partyStatus().isFinishedEnterBattleStatusLayers()) break;
            headlessStage().characters().changeBattleUnitForAfter();
            s->getATManager()->finishAction();
            s->changePhase(Phase::PHASE_BATTLE_RUN);
            break;
        case Phase::PHASE_STAGE_WIN_RUN: s->changePhase(Phase::PHASE_NEXT_STAGE); break;
        case Phase::PHASE_NEXT_STAGE:
            partyStatus().setupForNextStage();
            partyStatus().updateUnitStatusLayers();
            break;
        case Phase::PHASE_BATTLE_END_INIT: partyStatus().setupForBattleEnd(); break;
        case Phase::PHASE_CLEAR_INIT:
        case Phase::PHASE_GAME_OVER_INIT: partyStatus().setupForBeforeResult(); break;
        case Phase::PHASE_CLEAR:
            s->changePhase(stage->isSetBattleAfterEffect() ? Phase::PHASE_BATTLE_AFTER_EFFECT_INIT
                                                           : Phase::PHASE_GOTO_WEB);
            break;
        case Phase::PHASE_CONTINUE:
            if (options_.continues == Continue::Always &&
                (options_.maxContinues < 0 || continues_ < options_.maxContinues)) {
                stage->setAmount(stage->getAmount() - 100);
                GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT,
                                         GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT) + 1);
                GameSettings::flush();
                ++continues_;
                s->changePhase(Phase::PHASE_RESURRECTION_INIT);
            } else {
                data->setGiveUpFlag(true);
                s->changePhase(Phase::PHASE_GAME_OVER_INIT);
            }
            break;
        case Phase::PHASE_GAME_OVER:
        case Phase::PHASE_BATTLE_AFTER_EFFECT_RUN: s->changePhase(Phase::PHASE_GOTO_WEB); break;
        case Phase::PHASE_RESURRECTION:
            if (partyStatus().isFinishedEnterBattleStatusLayers()) s->changePhase(Phase::PHASE_BATTLE_START_INIT);
            break;
        default: break;
    }
}

// The stage layer's count of what the fallen enemies leave: silver coins, mana and boxes.
void BattleSimulator::collectWaveRewards() {
    BattleDataManager* data = battle()->getDataManager();
    BattleStageData* stage = data->getStageData();
    int wave = data->getRunningBattleDataIndex();
    for (engine::RefObject* o : engine::each(data->getEnemiesOfStage())) {
        auto* enemy = static_cast<BattleCharacter*>(o);
        unsigned key = static_cast<unsigned>(wave) * 100u + enemy->getCharacterNumber();
        if (enemy->isAlive() || std::find(rewardedEnemies_.begin(), rewardedEnemies_.end(), key) != rewardedEnemies_.end()) {
            continue;
        }
        rewardedEnemies_.push_back(key);
        Character* record = enemy->getCharacterData();
        stage->setSilverCoinNum(stage->getSilverCoinNum() + record->getPoint());
        stage->setManaNum(stage->getManaNum() + record->getMana());
        // A box is an enemy that carries an item, whatever its drop type.
        if (record->getDropItemID() != 0) {
            stage->countupGetTresureBox(1, record->getDropItemRare());
            stage->setTresureNum(stage->getTresureNum() + 1);
        }
    }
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
    battle()->saveForSuspend();
}

void BattleSimulator::resume() {
    startSystem();
    engine::PoolScope pool;
    battle()->changePhase(Phase::PHASE_BATTLE_INIT);
    lastPhase_ = 0;
    finished_ = false;
}

int BattleSimulator::phase() const { return battle()->getPhase(); }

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
