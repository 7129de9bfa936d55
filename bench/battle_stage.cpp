#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleRandom.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleATLayer.h"
#include "battle_view/BattleComboLayer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "BenchFixtures.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Fixtures.h"
#include "battle_view/BattleBGLayer.h"
#include "battle_view/BattleDropItemLayer.h"
#include "battle_view/ScrolledTextureLayer.h"
#include "engine/core/Guard.h"
#include "engine/director/Director.h"
#include "engine/gfx/Texture.h"
#include "engine/node/Scene.h"
#include "engine/testing/Journal.h"
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "battle/BattleLayerManager.h"
#include "battle/BattleLayerViews.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleCharacterMotionCreator.h"
#include "battle_view/BattleStageLayer.h"
#include "engine/platform/Files.h"

using namespace engine;

namespace {

// One frame of five enemies' flying drops: 400 coins, 5000 mana and a box each (155
// sprites), scattered again whenever a batch has landed.
void BM_FrameFiveEnemiesFlyingDrops(benchmark::State& state) {
    Journal::shared().setEnabled(false);
    Director& director = Director::shared();
    director.resetForTests();
    BattleRandom::shared().seed(3);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.step();
    std::vector<RefPtr<BattleDropItemLayer>> batches;
    size_t sprites = 0;
    for (int enemy = 0; enemy < 5; ++enemy) {
        const Vec2 at(360.0f + 50.0f * enemy, 300.0f);
        const std::pair<int, int> drops[] = {{3, 400}, {4, 5000}, {5, 1}};
        for (const auto& d : drops) {
            RefPtr<BattleDropItemLayer> batch(BattleDropItemLayer::createWithDropItemType(d.first));
            batch->setDropItemNum(d.second, scene, 100);
            batch->playMovementDrop(0, at);
            sprites += batch->getItems()->count();
            batches.push_back(batch);
        }
    }
    for (auto _ : state) {
        director.step(1.0f / 30);
        for (auto& batch : batches) {
            if (batch->isFinishedDropOfAllItems()) batch->playMovementDrop(0, Vec2(400, 300));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sprites));
    state.counters["sprites"] = static_cast<double>(sprites);
    batches.clear();
    director.end();
    director.step();
    Journal::shared().setEnabled(true);
}
BENCHMARK(BM_FrameFiveEnemiesFlyingDrops);

// One frame of the three background depths scrolling (floor 10, back 3, most back still),
// each redrawing its wrapped slices into its render texture.
void BM_FrameThreeScrollingBackgrounds(benchmark::State& state) {
    Journal::shared().setEnabled(false);
    Director& director = Director::shared();
    director.resetForTests();
    Scene* scene = Scene::create();
    BattleBGLayer* bg = BattleBGLayer::create();
    bg->setContentSize(Size(640, 960));
    scene->addChild(bg);
    for (int type = 0; type < BattleBGLayer::kLayerCount; ++type) {
        ScrolledTextureLayer* layer = bg->getBackGroundByType(type);
        layer->setTexture(Texture::createBlank(1136, 400));
        layer->initRenderer();
    }
    bg->setScrollSpeedWithFrontBase(10);
    // The most back layer is given a speed too, so all three draw every frame.
    bg->getBackGroundByType(0)->setScrollSpeed(1);
    director.runWithScene(scene);
    director.step();
    bg->startScroll();
    for (auto _ : state) director.step(1.0f / 30);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 3);
    director.end();
    director.step();
    Journal::shared().setEnabled(true);
}
BENCHMARK(BM_FrameThreeScrollingBackgrounds);

// The fixture battle at its second wave, on a new running scene.
Scene* startSecondWave(BattleDataManager* data) {
    data->saveBattleDataWithString(bench::normalBattleText());
    data->initWithJSON();
    data->addRunningBattleDataIndexOfNextStage();
    data->setupStageStart();
    Scene* scene = Scene::create();
    Director::shared().runWithScene(scene);
    Director::shared().step();
    return scene;
}

// One phase-20 step of the model at normal speed; whoever is about to act is charged
// again, so the battle stays in the run phase.
void modelRunFrame(BattleSystem* system, RefArray* characters) {
    for (RefObject* o : *characters) {
        auto* c = static_cast<BattleCharacter*>(o);
        if (c->getWait() <= 100.0f) {
            c->setWait(600.0f);
            c->setATStatus(BattleCharacter::AT_STATUS_CHARGING);
        }
    }
    system->changePhase(BattleSystem::PHASE_BATTLE_RUN);
    benchmark::DoNotOptimize(system->updateSystem(1.2f / 30.0f));
}

// A phase-20 frame of the model with the active-time bar and the combo display over six
// units (one benched) against the second wave's five (no stage layer yet: the icons bind and
// move but have no character layer to draw their figures from).
void BM_FrameATBarAndComboSixAgainstFive(benchmark::State& state) {
    Journal::shared().setEnabled(false);
    EngineTestEnv env;
    env.setUp();
    Journal::shared().setEnabled(false);
    {
        PoolScope pool;
        BattleSystem* system = BattleSystem::sharedSystem();
        BattleDataManager* data = system->getDataManager();
        Scene* scene = startSecondWave(data);
        Director& director = Director::shared();
        BattleATLayer* bar = BattleATLayer::create();
        BattleComboLayer* combo = BattleComboLayer::create();
        scene->addChild(bar);
        scene->addChild(combo);
        bar->setupIcons();
        bar->updateStartBattle(1);
        RefPtr<RefArray> characters(data->getAllCharactersOfStage());
        for (auto _ : state) {
            PoolScope iteration;
            modelRunFrame(system, characters.get());
            bar->update(1.2f / 30.0f);
            combo->update(1.2f / 30.0f);
            director.step(1.0f / 30);
        }
        director.end();
        director.step();
    }
    env.tearDown();
    Journal::shared().setEnabled(true);
}
BENCHMARK(BM_FrameATBarAndComboSixAgainstFive)->Unit(benchmark::kMicrosecond);

// The root as the layer manager sees it: the real stage and bar.
struct StageRoot : BattleLayerViews {
    BattleStageLayer* stage = nullptr;
    BattleATLayer* bar = nullptr;
    void removeLayers() override {}
    BattleStageViews* getStageLayer() override { return stage; }
    BattleATViews* getATLayer() override { return bar; }
    BattlePartyStatusViews* getPartyStatusLayer() override { return nullptr; }
    BattleStageInfoViews* getStageInfoLayer() override { return nullptr; }
};

// A temporary asset root: the packaged pack linked in, plus staged skeletons for every
// character number, so the eleven stage layers play real motions.
std::string makeStageAssetRoot() {
    char pattern[] = "/tmp/bench-stage-XXXXXX";
    const char* made = mkdtemp(pattern);
    const std::string root = made ? made : "/tmp";
    for (const char* entry : {"images", "fonts", "ccbi", "particles", "localize", "sounds", "commands", "spine"}) {
        if (symlink((std::string(VQ_SOURCE_ASSETS) + entry).c_str(), (root + "/" + entry).c_str()) != 0) continue;
    }
    std::vector<Fixtures::SkeletonAnimation> animations;
    for (const auto& entry : BattleCharacterMotionCreator::motionNames()) animations.push_back({entry.second, 0.5f});
    const std::string json = Fixtures::skeletonJson(animations);
    for (unsigned n = 1; n <= 12; ++n) {
        const std::string folder = root + "/battle_tmp/spine/" + std::to_string(n) + "/";
        if (std::system(("mkdir -p " + folder).c_str()) != 0) continue;
        for (const char* file : {"attack.json", "base.json", "damage.json"}) std::ofstream(folder + file) << json;
        std::ofstream(folder + "character.atlas") << Fixtures::skeletonAtlas({{"character.png", 8, 8, {"body"}}});
        std::ofstream(folder + "character.png", std::ios::binary) << Fixtures::pngHeader(8, 8);
    }
    return root;
}

// A phase-20 frame of the model with the real stage (eleven character layers, header,
// bench icon), the active-time bar and the stage's combo layer, six units against five;
// the frame budget is 33.3 ms.
void BM_FrameStageBarAndComboSixAgainstFive(benchmark::State& state) {
    Journal::shared().setEnabled(false);
    EngineTestEnv env;
    env.setUp();
    Journal::shared().setEnabled(false);
    const std::string root = makeStageAssetRoot();
    Files::shared().setAssetRoot(root + "/");
    {
        PoolScope pool;
        BattleSystem* system = BattleSystem::sharedSystem();
        BattleDataManager* data = system->getDataManager();
        Scene* scene = startSecondWave(data);
        Director& director = Director::shared();
        StageRoot views;
        RefPtr<BattleStageLayer> stage(BattleStageLayer::create());
        stage->setContentSize(Size(640, 420));
        stage->initSubLayers();
        stage->setPosition(0, 540);
        scene->addChild(stage.get());
        stage->setupForBattleStart();
        BattleATLayer* bar = BattleATLayer::create();
        scene->addChild(bar);
        views.stage = stage.get();
        views.bar = bar;
        system->getLayerManager()->setBattleLayer(&views);
        bar->setupIcons();
        stage->setupForEnemiesByStageNum(0);
        bar->updateStartBattle(1);
        stage->enterStageByUnits();
        stage->enterStageByEnemies();
        for (int i = 0; i < 60; ++i) {
            director.step(1.0f / 30);
            stage->update(1.0f / 30);
        }
        stage->completedEnterStageByUnits();
        stage->completedEnterStageByEnemies();
        stage->setupForBattleStartInit(0);
        RefPtr<RefArray> characters(data->getAllCharactersOfStage());
        for (auto _ : state) {
            PoolScope iteration;
            modelRunFrame(system, characters.get());
            bar->update(1.2f / 30.0f);
            stage->update(1.2f / 30.0f);
            stage->updateComboLayre(1.2f / 30.0f);
            director.step(1.0f / 30);
        }
        double enabled = 0, skeletons = 0;
        for (RefObject* o : *stage->getCharacterLayers()) {
            auto* layer = static_cast<BattleCharacterLayer*>(o);
            enabled += layer->isEnable();
            skeletons += layer->getMotion() && layer->getMotion()->getSkeletonNode();
        }
        state.counters["enabled"] = enabled;
        state.counters["skeletons"] = skeletons;
        system->getLayerManager()->setBattleLayer(nullptr);
        stage = nullptr;
        director.end();
        director.step();
    }
    env.tearDown();
    if (std::system(("rm -rf " + root).c_str()) != 0) state.SkipWithError("temporary assets left behind");
    Journal::shared().setEnabled(true);
}
BENCHMARK(BM_FrameStageBarAndComboSixAgainstFive)->Unit(benchmark::kMicrosecond);

}  // namespace
