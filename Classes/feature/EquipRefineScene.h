#pragma once

#include <string>

#include "app/framework/SceneDef.h"
#include "app/web/FeatureScenePaths.h"
#include "feature/EquipRefineData.h"
#include "feature/FeatureRecordScene.h"

class SceneManager;

// Scene 21, the outcome of one equipment refining, opened by the web hub's command
// "pudding": the before and after values (or the miss), then a tap returns to the page the
// reply names.
class EquipRefineScene : public FeatureRecordScene<EquipRefineData> {
public:
    static constexpr int kMusic = 2;  // sound mapping number

    // The server path of the request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::EQUIP_REFINE_SCENE);
    inline static VQJSON*& _json = FeatureScene::replySlot(scene_def::EQUIP_REFINE_SCENE);

    static EquipRefineScene* create();
    EquipRefineScene();

    // Registers scene 21 with the manager.
    static void registerScenes(SceneManager* manager);

protected:
    void buildFromRecord() override;
};
