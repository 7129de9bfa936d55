#pragma once

#include "HudAssets.h"
#include "PresentationAssets.h"
#include "app/sound/AudioManager.h"
#include "battle/BattleRulesTestSupport.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"

// A running scene over the HUD's placeholder pictures, for the panels, rows and buttons.
class HudTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        presentation::writeFontsAndBars(env);
        hud::writePictures(env);
        hud::writePack(env);
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().step(0);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().step(1.0f / 30);
    }
    static size_t sounds() { return AudioManager::sharedManager()->queue().size(); }

    engine::Scene* scene = nullptr;
};
