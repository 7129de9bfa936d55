#include <benchmark/benchmark.h>

#include <string>

#include "BattleSceneBench.h"
#include "BenchFixtures.h"
#include "app/data/GameSettings.h"
#include "app/data/VQFileUtils.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleRandom.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleScene.h"
#include "battle_view/BattleSkeletonStaging.h"
#include "battle_view/BattleTutoLayer.h"
#include "battle_view/BattleTutoScene.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/Files.h"
#include "engine/sched/Clock.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"

namespace {

constexpr long kSeed = 1;
// A step whose phase-20 gate looks at the boss each frame and lets the battle run.
constexpr int kRunningStep = 52;

const std::string& tutorialBattle() {
    static const std::string text =
        engine::Fixtures::readFile(std::string(VQ_SOURCE_DIR) + "/tools/devserver/data/battles/tuto.json");
    return text;
}

// Scenes 7 and 8 over the source asset pack, the title and web hub caught.
class FrameBench : public bench::BattleSceneBench {
public:
    FrameBench() : BattleSceneBench(BattleTutoScene::registerScenes) {}

    // The scene of the id on the tutorial battle, seeded, run to phase 20; false when it
    // does not get there.
    static bool startInBattleRun(int sceneId) {
        start(tutorialBattle(), sceneId);
        frame();
        BattleRandom::shared().seed(kSeed);
        bool bannerEnded = false;
        for (int i = 0; i < 20000 && phase() != BattleSystem::PHASE_BATTLE_RUN; ++i) {
            // The tutorial's own banner waits for its third step: the step's action, at once.
            if (!bannerEnded && sceneId == scene_def::BATTLE_TUTO_SCENE &&
                phase() == BattleSystem::PHASE_STAGE_INFO_RUN) {
                if (BattleTutoLayer* root = tutorialRoot()) root->updateStageInfoAfter();
                BattleTutoScene::_step = kRunningStep;
                bannerEnded = true;
            }
            frame();
        }
        return phase() == BattleSystem::PHASE_BATTLE_RUN;
    }
    static BattleTutoLayer* tutorialRoot() {
        auto* scene = dynamic_cast<VQScene*>(engine::Director::shared().runningScene());
        return scene ? dynamic_cast<BattleTutoLayer*>(scene->getCurrentContentsLayer()) : nullptr;
    }
    // Frames of phase 20 that stay in it: nobody comes to act.
    static void runFrames(benchmark::State& state) {
        BattleSystem* system = BattleSystem::existingSystem();
        engine::RefArray* characters = system->getDataManager()->getAllCharactersOfStage();
        characters->retain();
        for (auto _ : state) {
            bench::holdGauges(characters);
            system->changePhase(BattleSystem::PHASE_BATTLE_RUN);
            frame();
        }
        characters->release();
    }
};

// One frame of the tutorial root in phase 20: its step gate (the boss's HP looked up), the
// model step and the root's handlers.
void BM_TutorialRootBattleRunFrame(benchmark::State& state) {
    FrameBench bench;
    if (!FrameBench::startInBattleRun(scene_def::BATTLE_TUTO_SCENE)) {
        state.SkipWithError("the tutorial did not reach phase 20");
        return;
    }
    FrameBench::runFrames(state);
}
BENCHMARK(BM_TutorialRootBattleRunFrame)->Unit(benchmark::kMicrosecond);

// The same battle JSON and seed under the normal root, for comparison.
void BM_NormalRootBattleRunFrame(benchmark::State& state) {
    FrameBench bench;
    if (!FrameBench::startInBattleRun(scene_def::BATTLE_SCENE)) {
        state.SkipWithError("the battle did not reach phase 20");
        return;
    }
    FrameBench::runFrames(state);
}
BENCHMARK(BM_NormalRootBattleRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
