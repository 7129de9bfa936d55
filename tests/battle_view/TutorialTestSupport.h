#pragma once

#include "battle/BattleLayerViews.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"

// The tutorial's managers over the model's own, without a drawing director.
class TutoFactory : public BattleViewManagerFactory {
public:
    TutoFactory() { install(this); }
    ~TutoFactory() override { install(nullptr); }
    BattleActionDirectorInterface* createActionDirector() override { return nullptr; }
};

// Battle views of the party status panels alone, for the expected command choices.
class PanelsOnly : public BattleLayerViews {
public:
    void removeLayers() override {}
    BattleStageViews* getStageLayer() override { return nullptr; }
    BattleATViews* getATLayer() override { return nullptr; }
    BattlePartyStatusViews* getPartyStatusLayer() override { return status; }
    BattleStageInfoViews* getStageInfoLayer() override { return nullptr; }
    BattlePartyStatusViews* status = nullptr;
};

// A small battle (RulesTest's build) in the tutorial's managers.
class TutorialTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        BattleSystem::sharedSystem()->changeManagerToTuto();
    }
    // A running scene for the layers under test.
    static engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().step(0);
        return scene;
    }

    TutoFactory factory;
};
