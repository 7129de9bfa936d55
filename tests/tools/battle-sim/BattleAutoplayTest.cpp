// The shared battle autoplay as the simulator and the host use it: one tap a frame at most,
// the end overlay tapped at the screen's middle once per second of game time, and nothing
// tapped outside the battle scene or while touches are off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleAutoplay.h"
#include "BattleSimulator.h"
#include "battle/BattleSystem.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

namespace {

std::string example(const std::string& name) {
    return engine::Fixtures::readFile(std::string(BATTLESIM_EXAMPLES_DIR) + "/" + name);
}

class BattleAutoplayTest : public EngineTest {};

// The tap lines of one frame. A frame without taps gets no entry, so the taps list holds at least
// one line and front() can be read.
struct FrameTaps {
    long frame;
    std::vector<std::string> taps;
};

// The taps of each frame of a whole battle.
std::vector<FrameTaps> tapsOf(const std::string& battle) {
    BattleSimulator::Options options;
    // A fixed seed makes both battles repeatable, and trace must be on because the taps are read
    // from the trace lines.
    options.seed = 7;
    options.trace = true;
    BattleSimulator sim(options);
    std::vector<FrameTaps> frames;
    long frame = 0;
    // Lines of one frame are grouped by comparing with the last entry. Two taps during frame 12
    // would give one entry with two lines, which the test's size check then catches. The counter
    // moves on after step() returns, so lines written while loading count as frame 0.
    sim.traceSink = [&](const std::string& line) {
        if (line.rfind("tap ", 0) != 0) return;
        if (frames.empty() || frames.back().frame != frame) frames.push_back({frame, {}});
        frames.back().taps.push_back(line);
    };
    EXPECT_TRUE(sim.load(battle));
    while (sim.step()) ++frame;
    return frames;
}

}  // namespace

TEST_F(BattleAutoplayTest, TapsOnceAFrameAtMostAndTheEndOverlayOncePerSecond) {
    for (const char* battle : {"one_wave.json", "weak_party.json"}) {
        SCOPED_TRACE(battle);
        const std::vector<FrameTaps> frames = tapsOf(example(battle));
        ASSERT_FALSE(frames.empty());
        std::vector<long> overlayFrames;
        for (const FrameTaps& f : frames) {
            // Entries exist only for frames with a tap, so a size of 1 means no frame had two.
            EXPECT_EQ(f.taps.size(), 1u) << f.taps.front();
            if (f.taps.front().rfind("tap overlay ", 0) == 0) {
                overlayFrames.push_back(f.frame);
                // The one-wave battle is won and the weak party loses, so each must show its own
                // kind of end overlay.
                EXPECT_NE(f.taps.front().find(std::string(battle) == "one_wave.json" ? "BattleClearLayerForCCB"
                                                                                        : "BattleGameOverLayerForCCB"),
                          std::string::npos)
                    << f.taps.front();
            } else {
                EXPECT_TRUE(overlayFrames.empty()) << "no command tap once the overlay shows: " << f.taps.front();
            }
        }
        ASSERT_GE(overlayFrames.size(), 2u) << "early taps are refused, so the overlay is tapped again";
        // At 30 frames to the second, overlay taps on frames 900 and 930 are just far enough
        // apart, while 900 and 929 would fail.
        for (size_t i = 1; i < overlayFrames.size(); ++i)
            EXPECT_GE(overlayFrames[i] - overlayFrames[i - 1], 30) << "one second of game time apart";
    }
}

TEST_F(BattleAutoplayTest, NothingIsTappedOutsideTheBattleSceneOrWithTouchesOff) {
    BattleSimulator::Options options;
    options.seed = 7;
    BattleSimulator sim(options);
    BattleAutoplay autoplay;
    EXPECT_FALSE(BattleAutoplay::isBattleSceneRunning());
    EXPECT_EQ(autoplay.step().kind, BattleAutoplay::Tap::NONE);
    ASSERT_TRUE(sim.load(example("one_wave.json")));
    // Stops at the first frame where units may act. If the battle ended before that, the assertion
    // below would fail, since its scene would no longer be running.
    while (sim.step() && sim.phase() != BattleSystem::PHASE_BATTLE_RUN) {
    }
    ASSERT_TRUE(BattleAutoplay::isBattleSceneRunning());
    // The dispatcher is shared by the whole process, so the switch is turned back on at the end;
    // otherwise later tests in this program would get no touches.
    engine::TouchDispatcher::shared().setDispatchEnabled(false);
    for (int i = 0; i < 300 && sim.phase() != BattleSystem::PHASE_CLEAR; ++i) {
        EXPECT_EQ(autoplay.step().kind, BattleAutoplay::Tap::NONE);
        // The director is stepped directly, not through sim.step(), so the frames advance while
        // this test's own autoplay is the one being asked.
        engine::Director::shared().step(1.0f / 30.0f);
    }
    engine::TouchDispatcher::shared().setDispatchEnabled(true);
}
