#include <benchmark/benchmark.h>

#include <vector>

#include "battle/BattleRandom.h"
#include "battle_view/BattleBGLayer.h"
#include "battle_view/BattleDropItemLayer.h"
#include "battle_view/ScrolledTextureLayer.h"
#include "engine/core/Guard.h"
#include "engine/director/Director.h"
#include "engine/gfx/Texture.h"
#include "engine/node/Scene.h"
#include "engine/testing/Journal.h"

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

}  // namespace
