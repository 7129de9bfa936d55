/*
 * Puts the refining screen together from its record: contents layer, footer mask, end of the
 * loading display, then music.
 */
#include "feature/EquipRefineScene.h"

#include "app/platform/Loading.h"
#include "feature/EquipRefineLayer.h"
#include "feature/EquipRefineMaskLayer.h"

EquipRefineScene* EquipRefineScene::create() { return engine::createWith<EquipRefineScene>(); }

EquipRefineScene::EquipRefineScene() : FeatureRecordScene(scene_def::EQUIP_REFINE_SCENE) {}

void EquipRefineScene::registerScenes(SceneManager* manager) {
    registerAs<EquipRefineScene>(manager, scene_def::EQUIP_REFINE_SCENE);
}

void EquipRefineScene::buildFromRecord() {
    EquipRefineLayer* layer = EquipRefineLayer::create();
    // If the layer cannot be made, only this part is skipped; the mask and the music still follow.
    if (layer) {
        placeAtOrigin(layer);
        pushContentsLayer(layer);
    }
    addToFooterLayer(EquipRefineMaskLayer::createFromCcbi());
    Loading::dismiss();
    startMusic(kMusic);
}
