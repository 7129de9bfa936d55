#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/data/GameSettings.h"
#include "app/data/VQFileUtils.h"
#include "app/server/PostData.h"
#include "app/framework/CcbiReader.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleManagerFactory.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleLayer.h"
#include "battle_view/BattleScene.h"
#include "battle_view/BattleSkeletonStaging.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/sched/Clock.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

namespace battlescene {

inline std::string sourceDir() {
    const char* dir = std::getenv("VQ_SOURCE_DIR");
    return dir ? dir : ".";
}

// A battle JSON of the simulator's examples.
inline std::string example(const std::string& name) {
    return engine::Fixtures::readFile(sourceDir() + "/tools/battle-sim/examples/" + name);
}

// A value of the stored result body; empty when there is none.
inline std::string postValue(const std::string& key) {
    engine::PoolScope pool;
    PostData* post = PostData::createWithLoadData();
    auto* value = dynamic_cast<engine::StringValue*>(post->getPostDatas()->get(key));
    std::string text = value ? value->value() : std::string();
    delete post;
    return text;
}

// Where a battle scene leaves for: a plain scene that ends nothing.
class CatchScene : public VQScene {
public:
    static CatchScene* create() { return engine::createWith<CatchScene>(); }
};

// The battle scene over the game's own asset pack, stepped frame by frame with the game's
// view managers; the title and the web hub are catch scenes.
class BattleSceneTest : public EngineTest {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Files& files = engine::Files::shared();
        files.setAssetRoot(sourceDir() + "/assets/");
        files.setSearchPaths({VQFileUtils::writablePathForApp()});
        if (std::getenv("VQ_LOG_ECHO")) engine::Log::setEcho(true);
        engine::Clock::useManual(true);
        engine::Clock::set(1700000000.0);
        BattleManagerFactory::install(&factory);
        BattleSkeletonStaging::installShared();
        SceneManager* scenes = SceneManager::sharedManager();
        registerBattleScene(scenes);
        for (int id : {scene_def::TITLE_SCENE, scene_def::WEB_SCENE, scene_def::BATTLE_RESULT_SCENE}) {
            scenes->registerScene(id, [] { return static_cast<VQScene*>(CatchScene::create()); });
        }
    }
    void TearDown() override {
        {
            engine::PoolScope pool;
            engine::Director::shared().end();
            engine::Director::shared().step(0);
            BattleSystem::Destroy();
        }
        BattleManagerFactory::install(nullptr);
        EngineTest::TearDown();
    }

    // Scene 7 as the game registers it; tests of substituted roots register their own.
    virtual void registerBattleScene(SceneManager* scenes) { BattleScene::registerScenes(scenes); }

    // What the web hub does before it switches to the battle, then the switch.
    void startBattle(const std::string& json) {
        engine::PoolScope pool;
        ASSERT_TRUE(BattleSystem::sharedSystem()->getDataManager()->saveBattleDataWithString(json));
        GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 0);
        GameSettings::setBool(GameSettings::MAKED_BATTLE_DATA, true);
        SceneManager::sharedManager()->replace(scene_def::BATTLE_SCENE);
    }

    // One frame; the phase in force afterwards is recorded when it changed.
    void step(float dt = kFrame) {
        engine::PoolScope pool;
        engine::Clock::advance(dt);
        engine::Director::shared().step(dt);
        ++frames;
        if (BattleSystem* system = BattleSystem::existingSystem()) {
            int phase = system->getPhase();
            if (phases.empty() || phases.back() != phase) phases.push_back(phase);
        }
        if (onFrame) onFrame();
    }
    // Steps until the condition holds; false after maxFrames.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    bool stepUntilPhase(int phase, int maxFrames = 20000) {
        return stepUntil([phase] { return currentPhase() == phase; }, maxFrames);
    }
    static int currentPhase() {
        BattleSystem* system = BattleSystem::existingSystem();
        return system ? system->getPhase() : -1;
    }
    static VQScene* runningScene() { return dynamic_cast<VQScene*>(engine::Director::shared().runningScene()); }
    static BattleScene* battleScene() { return dynamic_cast<BattleScene*>(engine::Director::shared().runningScene()); }
    static BattleLayer* root() {
        BattleScene* scene = battleScene();
        return scene ? dynamic_cast<BattleLayer*>(scene->getCurrentContentsLayer()) : nullptr;
    }
    // The phases so far as text, for failure messages.
    std::string phaseList() const {
        std::string out;
        for (int p : phases) out += (out.empty() ? "" : ",") + std::to_string(p);
        return out;
    }
    bool passed(int phase) const {
        for (int p : phases) {
            if (p == phase) return true;
        }
        return false;
    }

    BattleViewManagerFactory factory;
    std::vector<int> phases;
    int frames = 0;
    std::function<void()> onFrame;
};

// A root of the same scene file whose class a test chooses.
template <class Root>
class SubstitutedBattleScene : public BattleScene {
public:
    static SubstitutedBattleScene* create() { return engine::createWith<SubstitutedBattleScene>(); }
    VQLayer* createBattleLayer() override {
        return CcbiReader::readRoot<Root>(BattleLayer::kCcbiFile, BattleLayer::kClassName,
                                          engine::NodeLoaderFor<Root>::loader());
    }
};

template <class Root>
void registerSubstitutedScene(SceneManager* scenes) {
    scenes->registerScene(scene_def::BATTLE_SCENE,
                          [] { return static_cast<VQScene*>(SubstitutedBattleScene<Root>::create()); });
}

}  // namespace battlescene
