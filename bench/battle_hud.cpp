// The battle HUD's per-frame costs: a phase-20 frame of the six unit panels (the command
// rows' enabling rule, the faces' 0.1 s updates, two rows of sliding status icons), and the
// command chooser's scan of the six panels, which the host and the simulator run each frame.
#include <benchmark/benchmark.h>

#include <string>

#include "BattleCommandChooser.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleAddedEffectsLayer.h"
#include "battle_view/BattlePartyStatusLayer.h"
#include "battle_view/BattleUnitStatusLayer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/platform/Files.h"
#include "engine/testing/EngineTestEnv.h"
#include "BenchFixtures.h"
#include "engine/testing/Journal.h"

namespace {

// The six panels of the fixture's party on a running scene, over the packaged pictures.
class HudBench {
public:
    HudBench() {
        engine::Journal::shared().setEnabled(false);
        env_.setUp();
        engine::Journal::shared().setEnabled(false);
        engine::Files::shared().setAssetRoot(VQ_SOURCE_ASSETS);
        data()->saveBattleDataWithString(bench::normalBattleText());
        data()->initWithJSON();
        data()->setupStageStart();
        scene_ = engine::Scene::create();
        engine::Director::shared().runWithScene(scene_.get());
        engine::Director::shared().step(0);
        layer_ = BattlePartyStatusLayer::create();
        layer_->setContentSize(engine::Size(640, 500));
        scene_->addChild(layer_.get());
        layer_->updateSetupStage(0);
        layer_->setupForBattleStart();
        for (int i = 0; i < 120; ++i) engine::Director::shared().step(1.0f / 30);
    }
    ~HudBench() { env_.tearDown(); }

    BattleDataManager* data() const { return BattleSystem::sharedSystem()->getDataManager(); }
    BattlePartyStatusLayer* layer() const { return layer_.get(); }
    BattleCharacter* unit(size_t i) const { return static_cast<BattleCharacter*>(data()->getUnits()->at(i)); }

private:
    engine::EngineTestEnv env_;
    engine::PoolScope pool_;
    engine::RefPtr<engine::Scene> scene_;
    engine::RefPtr<BattlePartyStatusLayer> layer_;
};

void BM_HudFrameSixPanels(benchmark::State& state) {
    HudBench bench;
    for (size_t i = 0; i < 2; ++i) {
        BattleBuffEffect* buff = BattleBuffEffect::create(BUFF_EFFECT_TYPE_ATTACK);
        buff->setEffectValue(10);
        bench.unit(i)->addBuffEffect(buff);
        bench.unit(i)->addAbnormalEffect(BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_POISON));
    }
    for (auto _ : state) {
        engine::PoolScope iteration;
        for (size_t i = 0; i < 2; ++i) {
            BattleUnitStatusLayer* panel = bench.layer()->getStatusLayer(i);
            // The icons start again from the left, so every frame slides.
            for (engine::RefObject* o : *panel->getAddedEffectsLayer()->getIcons()) {
                static_cast<engine::Node*>(o)->setPositionX(0);
            }
            panel->updateWithUnitData(bench.unit(i));
        }
        engine::Director::shared().step(1.2f / 30.0f);
    }
    state.counters["panels"] = static_cast<double>(bench.layer()->getStatusLayers()->count());
}
BENCHMARK(BM_HudFrameSixPanels)->Unit(benchmark::kMicrosecond);

void BM_ChooserScanSixPanels(benchmark::State& state) {
    HudBench bench;
    BattleCommandChooser chooser;
    BattleCommandChooser::Tap tap;
    for (auto _ : state) benchmark::DoNotOptimize(chooser.findTap(tap));
}
BENCHMARK(BM_ChooserScanSixPanels)->Unit(benchmark::kMicrosecond);

}  // namespace
