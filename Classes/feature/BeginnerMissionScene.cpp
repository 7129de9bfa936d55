/*
 * Builds the board screen from its record: the board becomes the contents and the mask goes into
 * the footer. If the board cannot be made, the scene asks to go back to the record's result page
 * instead.
 */
#include "feature/BeginnerMissionScene.h"

#include "app/platform/Loading.h"
#include "feature/BeginnerMissionLayer.h"
#include "feature/BeginnerMissionMaskLayer.h"

BeginnerMissionScene* BeginnerMissionScene::create() { return engine::createWith<BeginnerMissionScene>(); }

BeginnerMissionScene::BeginnerMissionScene() : FeatureRecordScene(scene_def::BEGINNER_MISSION_SCENE) {}

void BeginnerMissionScene::registerScenes(SceneManager* manager) {
    registerAs<BeginnerMissionScene>(manager, scene_def::BEGINNER_MISSION_SCENE);
}

void BeginnerMissionScene::buildFromRecord() {
    BeginnerMissionLayer* layer = BeginnerMissionLayer::createFromCcbi();
    if (layer) {
        placeAtOrigin(layer);
        pushContentsLayer(layer);
    } else {
        // Without its board the screen could never end.
        returnToWebHub(getData()->getResultUrl());
    }
    // Reached on both paths, so the loading display is dismissed even when there is no board.
    addToFooterLayer(BeginnerMissionMaskLayer::createFromCcbi());
    Loading::dismiss();
}
