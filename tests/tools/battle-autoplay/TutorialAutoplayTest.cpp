/*
 * Plays the scripted tutorial battle from its scene entry to the web hub, with TutorialAutoplay
 * pressing what each step asks for, and checks the path it took. The fixture loads the battle
 * data, replaces the scene, then alternates one game frame with one autoplay step. The lines the
 * autoplay returns are gathered in a trace, which the tests read for step numbers and taps; the
 * stored post data shows the result. A hook after each step lets a test look at the stage in the
 * middle of the run. The last test needs no battle and checks how rules are parsed from words.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TutorialAutoplay.h"
#include "app/server/PostData.h"
#include "battle_view/BattleSceneSupport.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleTutoInfoLayer.h"
#include "battle_view/BattleTutoLayer.h"
#include "battle_view/BattleTutoScene.h"
#include "engine/core/Values.h"

using namespace battlescene;

namespace {

std::string tutorialBattle() {
    return engine::Fixtures::readFile(sourceDir() + "/tools/devserver/data/battles/tuto.json");
}

// Scene 8 on the packaged tutorial battle, played by the tutorial autoplay after every frame
// until the scene leaves.
class TutorialPlay : public BattleSceneTest {
protected:
    // Registers the tutorial's scenes in place of the ordinary battle's, so that the replace()
    // call in play() can find BATTLE_TUTO_SCENE.
    void registerBattleScene(SceneManager* scenes) override { BattleTutoScene::registerScenes(scenes); }

    void play(TutorialAutoplay::Mode mode, int maxFrames = 60000) {
        {
            // The pool scope closes before the first frame, so temporaries from loading the battle
            // do not live on through the run.
            engine::PoolScope pool;
            // The battle data must be saved before the scene is replaced. A failed assertion here
            // returns from play() only, and the calling test goes on to its own checks with an
            // empty trace.
            ASSERT_TRUE(BattleSystem::sharedSystem()->getDataManager()->saveBattleDataWithString(tutorialBattle()));
            SceneManager::sharedManager()->replace(scene_def::BATTLE_TUTO_SCENE);
        }
        // Until the stage win layer plays here, its end is requested as it would.
        onFrame = [] {
            // existingSystem() may be null before the scene has built its battle and after it has
            // left. Comparing the requested phase as well keeps the request from being filed again
            // while the first one is still pending.
            BattleSystem* system = BattleSystem::existingSystem();
            if (system && system->getPhase() == BattleSystem::PHASE_STAGE_WIN_RUN &&
                system->getRequestedPhase() == BattleSystem::PHASE_STAGE_WIN_RUN)
                system->changePhase(BattleSystem::PHASE_NEXT_STAGE);
        };
        TutorialAutoplay autoplay(mode);
        // The scene is not running during the first frames after replace(). Without this flag the
        // loop would take that wait for the scene having left and return at once.
        bool entered = false;
        for (int i = 0; i < maxFrames; ++i) {
            step();
            const bool running = TutorialAutoplay::isTutorialSceneRunning();
            if (entered && !running) return;
            entered = entered || running;
            for (const std::string& line : autoplay.step()) trace.push_back(line);
            if (afterStep) afterStep();
            // A failure of the autoplay ends the run early. Reaching maxFrames also returns
            // quietly, so the tests tell a full run from a broken one by the trace, the scene and
            // the posted values.
            if (!autoplay.failure().empty()) return;
        }
    }
    std::vector<int> stepsSeen() const {
        std::vector<int> steps;
        for (const std::string& line : trace) {
            // The prefix is 14 characters long, so "tutorial step 12" leaves "12" and gives 12.
            // std::stoi throws if no number follows.
            if (line.rfind("tutorial step ", 0) == 0) steps.push_back(std::stoi(line.substr(14)));
        }
        return steps;
    }
    size_t count(const std::string& line) const { return static_cast<size_t>(std::count(trace.begin(), trace.end(), line)); }
    static std::string posted(const char* key) {
        PostData* post = PostData::createWithLoadData();
        auto* value = post->getPostDatas()->getAs<engine::StringValue>(key);
        std::string text = value ? value->value() : "<none>";
        delete post;
        return text;
    }

    std::string dump() const {
        std::string text;
        for (const std::string& line : trace) text += line + "\n";
        text += "phases:";
        for (int p : phases) text += " " + std::to_string(p);
        return text;
    }

    std::vector<std::string> trace;
    // Runs after the autoplay's step, so it sees the state that step left behind. It may stay
    // empty; play() tests it before calling.
    std::function<void()> afterStep;
};

TEST_F(TutorialPlay, TheScriptedBattlePlaysEveryStepAndPostsItsResult) {
    play(TutorialAutoplay::PLAY);
    // A trace line with "stuck" in it fails the test first, with the whole trace printed, since
    // the step comparison below would say less about the cause.
    ASSERT_EQ(std::find_if(trace.begin(), trace.end(), [](const std::string& l) { return l.find("stuck") != std::string::npos; }),
              trace.end())
        << dump();
    std::vector<int> expected;
    // Steps 0 to 62, 63 in all, must appear in order and once each; a skipped or repeated step
    // breaks the comparison.
    for (int s = 0; s <= 62; ++s) expected.push_back(s);
    EXPECT_EQ(stepsSeen(), expected) << dump();
    for (const char* line : {"command panel 2 tag 1003", "command panel 3 tag 1003", "command panel 3 tag 1002",
                             "command panel 4 tag 1004", "command panel 1 tag 1003"}) {
        EXPECT_EQ(count(line), 1u) << line;
    }
    EXPECT_NE(dynamic_cast<CatchScene*>(runningScene()), nullptr);  // the web hub
    EXPECT_EQ(posted("result"), "1");
    EXPECT_EQ(posted("key"), "bk-tuto-template");
    EXPECT_EQ(posted("damage_comb"), "0");
    EXPECT_TRUE(GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG));  // the hub clears it
}

TEST_F(TutorialPlay, TheEnemiesStandOnTheStageWhenStepThreePauses) {
    std::vector<std::string> seen;
    afterStep = [&seen] {
        // Samples once, at the first frame where the step counter reads 4 and the stage exists.
        // Later frames are ignored, as the enemies may change by then.
        if (BattleTutoScene::_step != 4 || !seen.empty()) return;
        BattleTutoLayer* root = TutorialAutoplay::runningRoot();
        BattleStageLayer* stage = root ? root->getStageLayer() : nullptr;
        if (!stage) return;
        for (unsigned n : {7u, 8u, 9u}) {
            BattleCharacterLayer* enemy = stage->getCharacterLayerByNo(n);
            // Visibility alone is not enough: a skeleton with a vertical scale of 0 is flattened
            // to nothing, so it counts as hidden here.
            bool shown = enemy && enemy->isVisible() && enemy->getSkeletonLayer() &&
                         enemy->getSkeletonLayer()->getScaleY() > 0.0f;
            seen.push_back(std::to_string(n) + (shown ? " shown" : " hidden"));
        }
    };
    play(TutorialAutoplay::PLAY);
    // An empty list fails too, so a run that never reached the sampled moment cannot pass.
    EXPECT_EQ(seen, (std::vector<std::string>{"7 shown", "8 shown", "9 shown"}));
}

TEST_F(TutorialPlay, SkipEndsAtTheFirstLoopWithOnePost) {
    play(TutorialAutoplay::SKIP);
    EXPECT_EQ(count("tap tutorial-skip-all"), 1u);
    // Only step 0 may be announced: the skip has to be taken before the script moves on to step 1.
    EXPECT_EQ(stepsSeen(), std::vector<int>{0});
    EXPECT_NE(dynamic_cast<CatchScene*>(runningScene()), nullptr);
    EXPECT_EQ(posted("result"), "1");
}

TEST(TutorialAutoplayRules, RulesReadAsTheRoadFileWritesThem) {
    TutorialAutoplay::Rule rule;
    ASSERT_TRUE(TutorialAutoplay::ruleByWords({"command", "2", "1003"}, rule));
    EXPECT_EQ(rule.kind, TutorialAutoplay::Rule::COMMAND);
    EXPECT_EQ(rule.panel, 2);
    EXPECT_EQ(rule.tag, 1003);
    ASSERT_TRUE(TutorialAutoplay::ruleByWords({"wait"}, rule));
    EXPECT_EQ(rule.kind, TutorialAutoplay::Rule::WAIT);
    // The refused forms are a panel below and above the accepted range (0 and 7), a missing tag,
    // an unknown word, and a word too many after "tap".
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"command", "0", "1003"}, {"command", "7", "1"}, {"command", "2"}, {"jump"}, {"tap", "x"}}) {
        EXPECT_FALSE(TutorialAutoplay::ruleByWords(bad, rule)) << ::testing::PrintToString(bad);
    }
    const auto rules = TutorialAutoplay::defaultRules();
    EXPECT_EQ(rules.count(1), 0u);  // a step without a rule is a tap
    EXPECT_EQ(rules.at(55).kind, TutorialAutoplay::Rule::WAIT);
    EXPECT_EQ(rules.at(24).tag, 1004);
}

}  // namespace
