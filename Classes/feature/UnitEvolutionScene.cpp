/*
 * Fills the evolution scene once its record is there: the contents layer first, then the footer
 * mask. The loading display goes and the music starts only after both.
 */
#include "feature/UnitEvolutionScene.h"

#include "app/platform/Loading.h"
#include "feature/UnitEvolutionLayer.h"
#include "feature/UnitEvolutionMaskLayer.h"

UnitEvolutionScene* UnitEvolutionScene::create() { return engine::createWith<UnitEvolutionScene>(); }

UnitEvolutionScene::UnitEvolutionScene() : FeatureRecordScene(scene_def::UNIT_EVOLUTION_SCENE) {}

void UnitEvolutionScene::registerScenes(SceneManager* manager) {
    registerAs<UnitEvolutionScene>(manager, scene_def::UNIT_EVOLUTION_SCENE);
}

void UnitEvolutionScene::buildFromRecord() {
    UnitEvolutionLayer* layer = UnitEvolutionLayer::create();
    // A layer that could not be made is left out; the scene still gets its mask and music.
    if (layer) {
        layer->setPosition(engine::Vec2(0, 0));
        pushContentsLayer(layer);
    }
    addToFooterLayer(UnitEvolutionMaskLayer::createFromCcbi());
    Loading::dismiss();
    startMusic(kMusic);
}
