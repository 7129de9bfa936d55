#include <benchmark/benchmark.h>

#include <string>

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

constexpr float kFrame = 1.0f / 30.0f;
constexpr long kSeed = 1;
// A step whose phase-20 gate looks at the boss each frame and lets the battle run.
constexpr int kRunningStep = 52;

const std::string& tutorialBattle() {
    static const std::string text =
        engine::Fixtures::readFile(std::string(VQ_SOURCE_DIR) + "/tools/devserver/data/battles/tuto.json");
    return text;
}

class CatchScene : public VQScene {
public:
    static CatchScene* create() { return engine::createWith<CatchScene>(); }
};

// Scenes 7 and 8 over the source asset pack, the title and web hub caught.
class FrameBench {
public:
    FrameBench() {
        env_.setUp();
        engine::Journal::shared().setEnabled(false);
        engine::Files::shared().setAssetRoot(VQ_SOURCE_ASSETS);
        engine::Files::shared().setSearchPaths({VQFileUtils::writablePathForApp()});
        engine::Clock::useManual(true);
        engine::Clock::set(1700000000.0);
        BattleViewManagerFactory::installShared();
        BattleSkeletonStaging::installShared();
        SceneManager* scenes = SceneManager::sharedManager();
        BattleScene::registerScenes(scenes);
        BattleTutoScene::registerScenes(scenes);
        for (int id : {scene_def::TITLE_SCENE, scene_def::WEB_SCENE}) {
            scenes->registerScene(id, [] { return static_cast<VQScene*>(CatchScene::create()); });
        }
    }
    ~FrameBench() {
        {
            engine::PoolScope pool;
            engine::Director::shared().end();
            engine::Director::shared().step(0);
            BattleSystem::Destroy();
        }
        env_.tearDown();
    }

    // The scene of the id on the tutorial battle, seeded, run to phase 20; false when it
    // does not get there.
    static bool startInBattleRun(int sceneId) {
        {
            engine::PoolScope pool;
            BattleSystem::sharedSystem()->getDataManager()->saveBattleDataWithString(tutorialBattle());
            GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 0);
            GameSettings::setBool(GameSettings::MAKED_BATTLE_DATA, true);
            SceneManager::sharedManager()->replace(sceneId);
        }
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
    static void frame() {
        engine::PoolScope pool;
        engine::Clock::advance(kFrame);
        engine::Director::shared().step(kFrame);
    }
    static int phase() {
        BattleSystem* system = BattleSystem::existingSystem();
        return system ? system->getPhase() : -1;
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

private:
    engine::EngineTestEnv env_;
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
