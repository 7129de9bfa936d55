#pragma once

#include <string>

#include "app/framework/SceneDef.h"
#include "app/web/FeatureScenePaths.h"
#include "feature/UnitMixData.h"
#include "feature/FeatureRecordScene.h"

class SceneManager;

// Scene 23, the outcome of one unit fusion, opened by the web hub's command "mix": the
// materials, then the experience gauge level by level, the skill-ups and the final values.
class UnitMixScene : public FeatureRecordScene<UnitMixData> {
public:
    static constexpr int kMusic = 2;  // sound mapping number

    // The server path of the request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::UNIT_MIX_SCENE);
    inline static VQJSON*& _json = FeatureScene::replySlot(scene_def::UNIT_MIX_SCENE);

    static UnitMixScene* create();
    UnitMixScene();

    // Registers scene 23 with the manager.
    static void registerScenes(SceneManager* manager);

protected:
    void buildFromRecord() override;
};
