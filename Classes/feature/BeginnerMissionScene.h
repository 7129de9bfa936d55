#pragma once

#include <string>

#include "app/framework/SceneDef.h"
#include "app/web/FeatureScenePaths.h"
#include "feature/BeginnerMissionData.h"
#include "feature/FeatureRecordScene.h"

class SceneManager;

// Scene 25, the board of the nine beginner missions, opened by the web hub's command "bm"
// after one was cleared. It starts no music: what was playing goes on.
class BeginnerMissionScene : public FeatureRecordScene<BeginnerMissionData> {
public:
    // The server path of the request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::BEGINNER_MISSION_SCENE);
    inline static VQJSON*& _json = FeatureScene::replySlot(scene_def::BEGINNER_MISSION_SCENE);

    static BeginnerMissionScene* create();
    BeginnerMissionScene();

    // Registers scene 25 with the manager.
    static void registerScenes(SceneManager* manager);

protected:
    void buildFromRecord() override;
};
