// The quest result's unit-and-mate page built for the rich record of the results road (seven
// unit cards and three materials, each card reading its scene description once), beside
// the record's setup on the same reply, so the page's reads show against the parse.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/data/VQJSON.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "engine/testing/ScriptedTransport.h"
#include "result/BRUnitAndMateLayer.h"
#include "result/BattleResultData.h"
#include "result/BattleResultScene.h"

namespace {

std::string repository() {
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/bench/"));
}

const std::string& richReply() {
    static const std::string text =
        engine::Fixtures::readFile(repository() + "/tools/devserver/data/api/result/quest/2.json");
    return text;
}

// A running result scene holding the rich record, over the packaged scene files; the
// server is never reached.
class ResultBench {
public:
    ResultBench() {
        engine::Journal::shared().setEnabled(false);
        env_.setUp();
        engine::Journal::shared().setEnabled(false);
        engine::HttpClient::shared().setTransport(std::make_shared<engine::ScriptedTransport>());
        for (const char* file :
             {"BRUnitAndMateLayer", "BRUnitNode", "BRMateNode", "BattleResultLayer", "BRHeaderLayer", "BRMaskLayer"}) {
            const std::string name = std::string("ccbi/battleresult/") + file + ".ccbi";
            env_.writeAsset(name, engine::Fixtures::readFile(repository() + "/assets/" + name));
        }
        scene_ = BattleResultScene::create();
        engine::Director::shared().runWithScene(scene_.get());
        engine::Director::shared().step(1.0f / 30);
        BattleResultScene::_json = VQJSON::createWithJSONString(richReply());
        scene_->initialize();
    }
    ~ResultBench() {
        scene_.reset();
        env_.tearDown();
    }
    VQLayer* driver() const { return scene_->getResultLayer(); }

private:
    engine::EngineTestEnv env_;
    engine::PoolScope pool_;
    engine::RefPtr<BattleResultScene> scene_;
};

void BM_QuestRecordSetupOnTheRichReply(benchmark::State& state) {
    engine::Journal::shared().setEnabled(false);
    const std::string& reply = richReply();
    for (auto _ : state) {
        engine::PoolScope iteration;
        VQJSON* json = VQJSON::createWithJSONString(reply);
        engine::RefPtr<BattleResultData> data(engine::autoreleased(new BattleResultData()));
        data->setup(json);
        benchmark::DoNotOptimize(data->getCountWithType(BattleResultData::ITEM_TYPE_UNIT));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_QuestRecordSetupOnTheRichReply)->Unit(benchmark::kMicrosecond);

void BM_UnitAndMatePageOfTenCards(benchmark::State& state) {
    ResultBench bench;
    VQLayer* driver = bench.driver();
    for (auto _ : state) {
        engine::PoolScope iteration;
        BRUnitAndMateLayer* page = BRUnitAndMateLayer::createFromCcbi();
        driver->addChild(page);  // on enter: the record's lists and the ten cards
        benchmark::DoNotOptimize(page->getNextPosition());
        page->removeFromParent();
    }
}
BENCHMARK(BM_UnitAndMatePageOfTenCards)->Unit(benchmark::kMicrosecond);

}  // namespace
