#pragma once

#include <string>

#include "app/framework/SceneDef.h"
#include "app/web/FeatureScenePaths.h"
#include "feature/UnitEvolutionData.h"
#include "feature/FeatureRecordScene.h"

class SceneManager;

// Scene 24, the outcome of one unit evolution, opened by the web hub's command "evo": the
// materials, then the evolved unit over them.
class UnitEvolutionScene : public FeatureRecordScene<UnitEvolutionData> {
public:
    static constexpr int kMusic = 2;  // sound mapping number

    // The server path of the request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::UNIT_EVOLUTION_SCENE);
    inline static VQJSON*& _json = FeatureScene::replySlot(scene_def::UNIT_EVOLUTION_SCENE);

    static UnitEvolutionScene* create();
    UnitEvolutionScene();

    // Registers scene 24 with the manager.
    static void registerScenes(SceneManager* manager);

protected:
    void buildFromRecord() override;
};
