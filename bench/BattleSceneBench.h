/*
 * Sets up the engine's test environment so that battle scenes can be stepped at a fixed rate. The
 * constructor prepares files, clock and scene registry; start() then stores a battle and asks for
 * its scene, and frame() moves everything on. The static methods work on shared objects, so an
 * instance has to be alive while they are used.
 */
#pragma once

#include <functional>
#include <string>

#include "app/data/GameSettings.h"
#include "app/data/VQFileUtils.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleScene.h"
#include "battle_view/BattleSkeletonStaging.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/Files.h"
#include "engine/sched/Clock.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace bench {

// The game's battle scenes over the source asset pack, stepped frame by frame, with the
// title and the web hub caught.
class BattleSceneBench {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    // registerMore adds scenes beside the battle scene (the tutorial's).
    explicit BattleSceneBench(const std::function<void(SceneManager*)>& registerMore = {}) {
        env_.setUp();
        engine::Journal::shared().setEnabled(false);
        engine::Files::shared().setAssetRoot(VQ_SOURCE_ASSETS);
        engine::Files::shared().setSearchPaths({VQFileUtils::writablePathForApp()});
        // From here on time moves when frame() advances it, so a run does not depend on how fast
        // the machine is.
        engine::Clock::useManual(true);
        engine::Clock::set(1700000000.0);
        BattleViewManagerFactory::installShared();
        BattleSkeletonStaging::installShared();
        SceneManager* scenes = SceneManager::sharedManager();
        BattleScene::registerScenes(scenes);
        if (registerMore) registerMore(scenes);
        // Both ids lead to a bare scene, so a battle that leaves for either one lands on something
        // with no content of its own.
        for (int id : {scene_def::TITLE_SCENE, scene_def::WEB_SCENE}) {
            scenes->registerScene(id, [] { return static_cast<VQScene*>(CatchScene::create()); });
        }
    }
    ~BattleSceneBench() {
        {
            // The inner block closes this pool before tearDown(), so objects released late still
            // go while the environment is up.
            engine::PoolScope pool;
            engine::Director::shared().end();
            engine::Director::shared().step(0);
            BattleSystem::Destroy();
        }
        env_.tearDown();
    }
    BattleSceneBench(const BattleSceneBench&) = delete;
    BattleSceneBench& operator=(const BattleSceneBench&) = delete;

    // What the web hub does before it switches to the battle, then the switch (at the next frame).
    static void start(const std::string& json, int sceneId = scene_def::BATTLE_SCENE) {
        engine::PoolScope pool;
        // The battle data and both settings are written before replace(), so they are in place
        // when the scene starts.
        BattleSystem::sharedSystem()->getDataManager()->saveBattleDataWithString(json);
        GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 0);
        GameSettings::setBool(GameSettings::MAKED_BATTLE_DATA, true);
        SceneManager::sharedManager()->replace(sceneId);
    }
    static void frame() {
        engine::PoolScope pool;
        // The clock goes first, so code run by the step already sees the new time; both advance by
        // the same kFrame.
        engine::Clock::advance(kFrame);
        engine::Director::shared().step(kFrame);
    }
    static int phase() {
        // Asks for the existing system instead of sharedSystem(), because a query should not
        // create one; -1 means there is none.
        BattleSystem* system = BattleSystem::existingSystem();
        return system ? system->getPhase() : -1;
    }

private:
    class CatchScene : public VQScene {
    public:
        static CatchScene* create() { return engine::createWith<CatchScene>(); }
    };
    engine::EngineTestEnv env_;
};

}  // namespace bench
