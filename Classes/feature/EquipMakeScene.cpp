/*
 * Puts the crafting screen together from its record: contents layer, footer mask, end of the
 * loading display, then music.
 */
#include "feature/EquipMakeScene.h"

#include "app/platform/Loading.h"
#include "feature/EquipMakeLayer.h"
#include "feature/EquipMakeMaskLayer.h"

EquipMakeScene* EquipMakeScene::create() { return engine::createWith<EquipMakeScene>(); }

EquipMakeScene::EquipMakeScene() : FeatureRecordScene(scene_def::EQUIP_MAKE_SCENE) {}

void EquipMakeScene::registerScenes(SceneManager* manager) {
    registerAs<EquipMakeScene>(manager, scene_def::EQUIP_MAKE_SCENE);
}

void EquipMakeScene::buildFromRecord() {
    EquipMakeLayer* layer = EquipMakeLayer::create();
    // If the layer cannot be made, only this part is skipped; the mask and the music still follow.
    if (layer) {
        placeAtOrigin(layer);
        pushContentsLayer(layer);
    }
    addToFooterLayer(EquipMakeMaskLayer::createFromCcbi());
    Loading::dismiss();
    startMusic(kMusic);
}
