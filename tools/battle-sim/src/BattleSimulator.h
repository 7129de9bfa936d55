#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BattleCommandChooser.h"
#include "HeadlessBattleLayer.h"
#include "TracingDirectionCreators.h"
#include "engine/core/Guard.h"

namespace engine {
class Scene;
}

// Computes one battle from a battle JSON without drawing: the real battle system, data
// store, clock, rules, end monitor and action director run frame by frame through the
// engine at a fixed delta, with a headless root layer whose stand-ins do to the model what
// the real layers do, without drawing. Every draw and every clock
// read of the battle goes through the seeded generator and a manual clock, so the same seed,
// file and options give the same battle. The battle writes only into a temporary data
// directory of its own, removed when the simulator goes. One simulator at a time.
class BattleSimulator {
public:
    enum class Speed { Unset, Normal, Fast, Slow };
    enum class Continue { Never, Always };

    struct Options {
        long seed = 1;
        float dt = 1.0f / 30.0f;  // seconds per frame, before the play speed
        Speed speed = Speed::Unset;
        long maxFrames = 200000;
        Continue continues = Continue::Never;
        // With Continue::Always, the continues granted before the player gives up; -1 for no end.
        int maxContinues = -1;
        BattleCommandChooser::Policy commandPolicy = BattleCommandChooser::POLICY_HIGHEST;
        // The asset root (direction files, skeletons); empty for the source assets/.
        std::string assetsDir;
        bool trace = false;
    };

    struct Outcome {
        std::string outcome = "unfinished";  // "clear", "gameover", "draw" or "unfinished"
        std::string endReason = "none";
        long frames = 0;
        int wavesCleared = 0;
        int actions = 0;
        int continues = 0;
        std::vector<std::pair<std::string, std::string>> post;  // the result body, in order
        std::vector<std::string> presentation{"director", "character-layers", "effects", "party-status"};  // who played the actions
        // The battle "key" and other secrets of the body are shown masked.
        std::string toJSON() const;
    };

    explicit BattleSimulator(const Options& options);
    ~BattleSimulator();
    BattleSimulator(const BattleSimulator&) = delete;
    BattleSimulator& operator=(const BattleSimulator&) = delete;

    // Stores the battle JSON as the web hub does and requests the first phase; false (with
    // the data store's reason) when the store refuses it.
    bool load(const std::string& battleJSON, std::string* refusal = nullptr);
    // The boss case of the id (development builds only): the test battles' store sets the
    // battle up from the case's four packaged files under the asset root. False, with the
    // reason (the first missing file), when it cannot start.
    bool loadCase(int caseId, std::string* problem = nullptr);
    // One frame: the model step, then the views' answers. False once the battle has handed
    // back to the web hub or the frame limit is reached.
    bool step();
    // Frames until the end; the outcome.
    Outcome run();
    Outcome outcome() const;

    // The application going to the background (the quick save), and a fresh battle system
    // resuming from the saves as the title's resume does.
    void suspend();
    void resume();

    int phase() const;
    bool finished() const { return finished_; }
    const std::string& dataDirectory() const { return dataDir_; }
    // HP, MP, wait, turn and effect counts of every character of the stage, one line each.
    std::string stateSnapshot() const;
    // Trace lines go here (standard error by default).
    std::function<void(const std::string&)> traceSink;

private:
    class Factory;
    void startSystem();
    void begin();
    void frame(float scaledDt);
    void answerAsViews(int phase);
    bool ticksStage(int phase) const;
    HeadlessStage& headlessStage() const;
    void collectWaveRewards();
    // Between frames: the player's one tap on a command button, when one is wanted.
    void chooseCommand();
    BattlePartyStatusLayer& partyStatus() const;
    void trace(const std::string& line) const;

    Options options_;
    std::string dataDir_;
    std::unique_ptr<Factory> factory_;
    TracingDirectionCreators creators_;
    engine::RefPtr<HeadlessBattleLayer> root_;
    engine::RefPtr<engine::Scene> scene_;
    BattleCommandChooser chooser_;
    long frames_ = 0;
    int lastPhase_ = 0;
    bool finished_ = false;
    int actions_ = 0;
    int wavesCleared_ = 0;
    int continues_ = 0;
    std::string endReason_ = "none";
    std::string outcome_ = "unfinished";
    std::vector<unsigned> rewardedEnemies_;
    std::string savedWritablePath_;
    std::string savedAssetRoot_;
    std::vector<std::string> savedSearchPaths_;
};
