#pragma once

#include <string>
#include <vector>

#include "PresentationAssets.h"
#include "app/sound/AudioManager.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle/BattleStageInfoViews.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/sched/Clock.h"
#include "engine/testing/Journal.h"

// A running scene over a real battle system whose stage and waves a test lays out, for
// the overlays the root layer shows.
class OverlayTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        presentation::writeFontsAndBars(env);
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().step(0);
    }

    // One unit; each wave one enemy unless it carries its own "vss". The stage's keys lay
    // over {"key", "battle_count" = number of waves}.
    void buildBattle(Overrides stage, std::vector<engine::RefDict*> waves = {}) {
        if (waves.empty()) waves.push_back(dict({}));
        engine::RefDict* stageData = dict({{"key", S("k")}, {"battle_count", I(static_cast<long long>(waves.size()))}});
        for (const auto& o : stage) stageData->set(o.first, o.second);
        engine::RefArray* battles = engine::RefArray::create();
        for (engine::RefDict* wave : waves) {
            if (!wave->has("vss")) wave->set("vss", array({characterSetup(record())}));
            wave->set("vs_num", I(static_cast<long long>(wave->getAs<engine::RefArray>("vss")->count())));
            battles->append(wave);
        }
        engine::RefArray* master = engine::RefArray::create();
        for (int id = 1; id <= 4; ++id) master->append(commandRecord(id));
        data()->setupAllData(dict({{"stage_data_dic", stageData},
                                   {"commands", master},
                                   {"mys", array({characterSetup(record())})},
                                   {"battles", battles}}));
    }

    static BattleSystem* battle() { return BattleSystem::sharedSystem(); }
    static int requested() { return battle()->getRequestedPhase(); }
    static void frames(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) engine::Director::shared().step(dt);
    }
    static void tapCentre() { engine::TouchDispatcher::shared().tap(engine::Vec2(320, 480)); }
    // Effects started so far whose path holds the text; the battle's sound queue is moved
    // on first, as a frame of the battle system does.
    static size_t effectsPlayed(const std::string& path) {
        AudioManager::sharedManager()->update(0);
        size_t n = 0;
        for (const auto& e : engine::Journal::shared().find("audio", "playEffect"))
            n += e.field("path").find(path) != std::string::npos;
        return n;
    }

    engine::Scene* scene = nullptr;
};
