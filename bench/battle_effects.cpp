// One direction step's effects made, set up and executed by name (a ten-child falling
// effect among them) beside the same by id; a frame of twenty live effects beside an empty
// effect base layer; a scene-file effect's set-up (its description read each time) beside
// a particle effect's.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "battle/BattleLayerManager.h"
#include "battle/BattleLayerViews.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleEffectBaseLayer.h"
#include "battle_view/BattleEffectCreator.h"
#include "battle_view/BattleEffectValues.h"
#include "battle_view/BattleLayerEffect.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/platform/Files.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/testing/Journal.h"

namespace {

// The fixture builds a running scene with an effect base layer, registers stub views through which
// two character layers can be found, and supplies one particle description on disk and one scene
// description in memory. Benchmarks then create effects by name or id, hand them a settings
// dictionary, and either play them on the base layer or stop after set-up. Stepping the director
// moves played effects forward. Created objects gather in the main pool, so the loops that create
// effects drain it on each pass.
constexpr float kFrame = 1.0f / 30;

struct Stage : BattleStageViews {
    engine::RefPtr<BattleCharacterLayer> layers[2];
    BattleCharacterLayer* getCharacterLayerByNo(unsigned number) override {
        // Numbers 1 and 7 are the executor and target that entry() writes; another number finds no
        // layer.
        return number == 1 ? layers[0].get() : number == 7 ? layers[1].get() : nullptr;
    }
};

// Offers just the stage; the other views are null.
struct Root : BattleLayerViews {
    Stage stage;
    void removeLayers() override {}
    BattleStageViews* getStageLayer() override { return &stage; }
    BattleATViews* getATLayer() override { return nullptr; }
    BattlePartyStatusViews* getPartyStatusLayer() override { return nullptr; }
    BattleStageInfoViews* getStageInfoLayer() override { return nullptr; }
};

// Its particle child names the same plist that SetUp writes under the asset root.
const char* kScene = R"({"format":"vq-scene","version":1,
  "root":{"base":"Layer","class":"BattleCCBEffectCharacter","children":[
    {"base":"ParticleEmitter","file":"particles/bench.plist"},{"base":"Sprite"},{"base":"Node"}]},
  "timelines":[{"name":"hit","duration":0.5}]})";

class Effects : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override {
        engine::Journal::shared().setEnabled(false);
        char pattern[] = "/tmp/bench-effects-XXXXXX";
        root_ = mkdtemp(pattern);
        std::string particles = root_ + "/particles";
        std::string mk = "mkdir -p " + particles;
        if (std::system(mk.c_str()) != 0) return;
        std::ofstream(particles + "/bench.plist")
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>duration</key><string>0.5</string>"
               "<key>particleLifespan</key><string>0.2</string></dict></plist>";
        // The root ends in a slash, so relative names such as "particles/bench.plist" can be
        // appended to it.
        engine::Files::shared().setAssetRoot(root_ + "/");
        // Registered under the path that the settings use, so no scene file has to exist on disk.
        engine::MemorySceneFiles::shared().put("ccbi/bench.ccbi", kScene);
        // The manager is given a pointer to a member of this fixture, so TearDown must reset it
        // before the fixture goes away.
        BattleSystem::sharedSystem()->getLayerManager()->setBattleLayer(&views_);
        for (int i = 0; i < 2; ++i) {
            views_.stage.layers[i] = BattleCharacterLayer::create();
            // The first layer stands at x 480 and the second at x 160, so executor and target are
            // 320 apart.
            views_.stage.layers[i]->setPosition(engine::Vec2(i ? 160.0f : 480.0f, 300.0f));
        }
        scene_ = engine::Scene::create();
        engine::Director::shared().runWithScene(scene_.get());
        base_ = BattleEffectBaseLayer::create(engine::Rect(0, 0, 640, 400));
        scene_->addChild(base_.get(), 2000);
        // A step of zero length runs the director once without moving game time before the
        // measurement.
        engine::Director::shared().step(0);
    }
    void TearDown(benchmark::State&) override {
        BattleSystem::sharedSystem()->getLayerManager()->setBattleLayer(nullptr);
        base_->removeFromParent(true);
        engine::AutoreleasePool::drainMain();
        std::string rm = "rm -rf " + root_;
        if (std::system(rm.c_str()) != 0) return;
    }

protected:
    // Builds a new dictionary on each call, so callers may change one, as the live-effects
    // benchmark does with "Duration", without touching the others.
    static engine::RefDict* entry(const std::string& file) {
        engine::RefDict* d = engine::RefDict::create();
        BattleEffectValues::setNumber(d, "executor_number", 1);
        BattleEffectValues::setNumber(d, "target_number", 7);
        BattleEffectValues::setNumber(d, "Duration", 1.0);
        BattleEffectValues::setText(d, "Filepath", file);
        return d;
    }
    // Takes either names or ids, with the other list empty. The loop runs to the longer length,
    // and the names win when there are some.
    void playStep(const std::vector<std::string>& names, const std::vector<int>& ids) {
        for (size_t i = 0; i < names.size() || i < ids.size(); ++i) {
            BattleLayerEffect* e = names.empty() ? BattleEffectCreator::createEffectByID(ids[i])
                                                 : BattleEffectCreator::createEffectByName(names[i]);
            if (!e) continue;
            // Even positions get the scene description and odd ones the particle file, so both
            // lists must keep the same order for a fair comparison.
            e->setup(entry(i % 2 ? "particles/bench.plist" : "ccbi/bench.ccbi"));
            e->setWaitFinish(false);
            base_->play(e);
        }
        // Their delays of 0 run out: each plays (the falling effect makes its ten children).
        engine::Director::shared().step(0);
        // Actions stop, the children go and the pool is drained, in the measured time, so the next
        // pass starts with an empty layer.
        base_->stopAllActions();
        base_->removeAllChildren(true);
        engine::AutoreleasePool::drainMain();
    }

    std::string root_;
    Root views_;
    engine::RefPtr<engine::Scene> scene_;
    engine::RefPtr<BattleEffectBaseLayer> base_;
};

const std::vector<std::string> kNames = {"move_to_point_from_top_random", "character_top_particles", "stage_ccb",
                                         "time_control", "fire", "play_se", "ccb_on_character", "damage_magic_flame"};
// Ordered like kNames, position by position, so that both benchmarks give an effect the same
// settings.
const std::vector<int> kIds = {22, 12, 21, 23, 26, 24, 41, 29};

BENCHMARK_F(Effects, StepEffectsByName)(benchmark::State& state) {
    for (auto _ : state) playStep(kNames, {});
}

BENCHMARK_F(Effects, StepEffectsById)(benchmark::State& state) {
    for (auto _ : state) playStep({}, kIds);
}

BENCHMARK_F(Effects, FrameOfTwentyLiveEffects)(benchmark::State& state) {
    for (int i = 0; i < 20; ++i) {
        // Ten effects of each id: 14 at even positions with the scene description, 13 at odd ones
        // with particles.
        BattleLayerEffect* e = BattleEffectCreator::createEffectByID(i % 2 ? 13 : 14);
        engine::RefDict* d = entry(i % 2 ? "particles/bench.plist" : "ccbi/bench.ccbi");
        // A million seconds is 30 million frames at 1/30 s, which keeps the effects from running
        // out while frames are timed.
        BattleEffectValues::setNumber(d, "Duration", 1.0e6);
        e->setup(d);
        e->setWaitFinish(false);
        base_->play(e);
    }
    // The first frame, which starts the effects, is left out so that the loop times steady frames.
    engine::Director::shared().step(kFrame);
    for (auto _ : state) engine::Director::shared().step(kFrame);
}

// The cost of the scene and director alone; subtract it from the frame with twenty effects to get
// the effects' share.
BENCHMARK_F(Effects, FrameOfAnEmptyEffectBaseLayer)(benchmark::State& state) {
    for (auto _ : state) engine::Director::shared().step(kFrame);
}

BENCHMARK_F(Effects, SceneFileEffectSetup)(benchmark::State& state) {
    for (auto _ : state) {
        BattleLayerEffect* e = BattleEffectCreator::createEffectByID(41);
        e->setup(entry("ccbi/bench.ccbi"));
        benchmark::DoNotOptimize(e);
        // The effect was never played on a layer, so draining here keeps unused effects from
        // gathering; this cleanup is part of the figure.
        engine::AutoreleasePool::drainMain();
    }
}

// Follows the same steps as the scene-file benchmark, with another id and file, so the two figures
// can be set side by side.
BENCHMARK_F(Effects, ParticleEffectSetup)(benchmark::State& state) {
    for (auto _ : state) {
        BattleLayerEffect* e = BattleEffectCreator::createEffectByID(36);
        e->setup(entry("particles/bench.plist"));
        benchmark::DoNotOptimize(e);
        engine::AutoreleasePool::drainMain();
    }
}

}  // namespace
