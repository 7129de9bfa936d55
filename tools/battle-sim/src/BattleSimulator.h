#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class HttpTransport;
class ScriptedTransport;
}  // namespace engine

#include "BattleAutoplay.h"
#include "BattleCommandChooser.h"
#include "TracingDirectionCreators.h"

// Computes one battle from a battle JSON without drawing, by running the game: the battle
// scene (7) with its root layer, phase handlers and every layer they build, frame by frame
// through the engine at a fixed delta, with the shared battle autoplay tapping as a player
// does. Every draw and every clock read of the battle goes through the seeded generator and a
// manual clock, so the same seed, file and options give the same battle, draw for draw the
// one the host plays. The battle writes only into a temporary data directory of its own,
// removed when the simulator goes. One simulator at a time.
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
        // With Continue::Always, the continues bought before the player surrenders; -1 for no end.
        int maxContinues = -1;
        // The "error_cd" the simulated server answers "vvv/con" with.
        int continueCode = 100000;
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
        // The header counters as the stage record last held them.
        int collectedCoins = 0;
        int collectedMana = 0;
        int collectedBoxes = 0;
        std::vector<std::string> presentation{"game"};  // who played the battle: the game's own scene
        // The battle "key" and other secrets of the body are shown masked.
        std::string toJSON() const;
    };

    explicit BattleSimulator(const Options& options);
    ~BattleSimulator();
    BattleSimulator(const BattleSimulator&) = delete;
    BattleSimulator& operator=(const BattleSimulator&) = delete;

    // Stores the battle JSON as the web hub does and replaces the scene by the battle scene;
    // false (with the data store's reason) when the store refuses it.
    bool load(const std::string& battleJSON, std::string* refusal = nullptr);
    // The boss case of the id (development builds only): the battle scene on the test
    // battles' store, which sets the battle up from the case's four packaged files under the
    // asset root. False, with the reason (the first missing file), when it cannot start.
    bool loadCase(int caseId, std::string* problem = nullptr);
    // One frame of the game, then the autoplay's tap. False once the battle has left for the
    // web hub or the title, or the frame limit is reached.
    bool step();
    // Frames until the end; the outcome.
    Outcome run();
    Outcome outcome() const;

    // The application going to the background (the quick save), and a new battle scene
    // resuming from the saves as the title's resume does.
    void suspend();
    void resume();

    // The battle phase in force; the last one seen once the battle scene has gone.
    int phase() const;
    bool finished() const { return finished_; }
    const std::string& dataDirectory() const { return dataDir_; }
    // Removes the data directory now, for a process that ends right after without destroying
    // the simulator (the battle scene and the memory go with the process). The simulator
    // plays no further frame, and outcome() has no result body any more: take it first.
    void removeDataDirectory();
    // HP, MP, wait, turn and effect counts of every character of the stage, one line each.
    std::string stateSnapshot() const;
    // Trace lines go here (standard error by default).
    std::function<void(const std::string&)> traceSink;

private:
    class Factory;
    class CatchScene;
    // After each frame: the phase for the trace and the outcome.
    void observePhase();
    void hookLayerManager();
    // The stage record's counters, traced as they change.
    void observeCounters();
    void trace(const std::string& line) const;
    void traceTap(const BattleAutoplay::Tap& tap) const;

    Options options_;
    std::string dataDir_;
    std::unique_ptr<Factory> factory_;
    TracingDirectionCreators creators_;
    BattleAutoplay autoplay_;
    bool battleRunning_ = false;  // the battle scene has come to run
    const void* hookedManager_ = nullptr;
    const void* seenManager_ = nullptr;  // the layer manager of the last frame, hooked or not
    long frames_ = 0;  // from the battle scene's first frame
    long framesBeforeBattle_ = 0;
    int lastPhase_ = 0;
    bool finished_ = false;
    int actions_ = 0;
    int wavesCleared_ = 0;
    int continues_ = 0;
    int coins_ = 0;
    int mana_ = 0;
    int boxes_ = 0;
    std::string endReason_ = "none";
    std::string outcome_ = "unfinished";
    // The server of the continue request: "vvv/con" answers continueCode.
    std::shared_ptr<engine::ScriptedTransport> server_;
    std::shared_ptr<engine::HttpTransport> savedTransport_;
    std::string savedWritablePath_;
    std::string savedAssetRoot_;
    std::vector<std::string> savedSearchPaths_;
};
