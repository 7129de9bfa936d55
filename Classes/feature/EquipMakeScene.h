#pragma once

#include <string>

#include "app/framework/SceneDef.h"
#include "app/web/FeatureScenePaths.h"
#include "feature/EquipMakeData.h"
#include "feature/FeatureRecordScene.h"

class SceneManager;

// Scene 22, the outcome of one equipment crafting, opened by the web hub's command "make":
// the materials, then the new equipment (or the miss), then a tap returns to the page the
// reply names.
class EquipMakeScene : public FeatureRecordScene<EquipMakeData> {
public:
    static constexpr int kMusic = 2;  // sound mapping number

    // The server path of the request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::EQUIP_MAKE_SCENE);
    inline static VQJSON*& _json = FeatureScene::replySlot(scene_def::EQUIP_MAKE_SCENE);

    static EquipMakeScene* create();
    EquipMakeScene();

    // Registers scene 22 with the manager.
    static void registerScenes(SceneManager* manager);

protected:
    void buildFromRecord() override;
};
