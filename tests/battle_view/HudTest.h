/*
 * Fixture for HUD tests: it fills the environment with fonts, bars and placeholder pictures, then
 * starts an empty scene on the shared director. Tests add their nodes to that scene, move time on
 * with frames and count queued sounds with sounds.
 */
#pragma once

#include <string>

#include "HudAssets.h"
#include "PresentationAssets.h"
#include "app/sound/AudioManager.h"
#include "battle/BattleAttackTypeConfig.h"
#include "battle/BattleRulesTestSupport.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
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
        // The pictures are written before the scene starts, so whatever a test adds to it can
        // already load them.
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        // A step of zero seconds runs the director once without using up any animation time.
        engine::Director::shared().step(0);
    }
    static void frames(int n) {
        // Thirty steps make one second, so frames(15) advances 0.5 s.
        for (int i = 0; i < n; ++i) engine::Director::shared().step(1.0f / 30);
    }
    static size_t sounds() { return AudioManager::sharedManager()->queue().size(); }
    // The attack type's face icon moved by (4, -6) and scaled by (2, 0.5).
    static void shiftFaceIcon(BattleAttackTypeConfig* config, int attackType) {
        // The row holds just the attack type and the two icon lists, with the numbers passed as
        // strings.
        engine::RefDict* row = engine::RefDict::create();
        row->set("AttackType", engine::StringValue::create(std::to_string(attackType)));
        engine::RefArray* at = engine::RefArray::create();
        at->append(engine::StringValue::create("4"));
        at->append(engine::StringValue::create("-6"));
        row->set("FaceIconPositionXY", at);
        engine::RefArray* scale = engine::RefArray::create();
        scale->append(engine::StringValue::create("2"));
        scale->append(engine::StringValue::create("0.5"));
        row->set("FaceIconScaleXY", scale);
        config->setupWithData(row);
    }

    engine::Scene* scene = nullptr;
};
