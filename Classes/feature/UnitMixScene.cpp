/*
 * Builds the fusion scene from its record, with the fusion layer in the contents and the mask
 * layer in the footer.
 */
#include "feature/UnitMixScene.h"

#include "app/platform/Loading.h"
#include "feature/UnitMixLayer.h"
#include "feature/UnitMixMaskLayer.h"

UnitMixScene* UnitMixScene::create() { return engine::createWith<UnitMixScene>(); }

UnitMixScene::UnitMixScene() : FeatureRecordScene(scene_def::UNIT_MIX_SCENE) {}

void UnitMixScene::registerScenes(SceneManager* manager) {
    registerAs<UnitMixScene>(manager, scene_def::UNIT_MIX_SCENE);
}

void UnitMixScene::buildFromRecord() {
    UnitMixLayer* layer = UnitMixLayer::create();
    if (layer) {
        layer->setPosition(engine::Vec2(0, 0));
        pushContentsLayer(layer);
    }
    addToFooterLayer(UnitMixMaskLayer::createFromCcbi());
    // Runs even when no fusion layer could be made, so the loading display doesn't stay up.
    Loading::dismiss();
    startMusic(kMusic);
}
