/*
 * Turns taps on the door into steps of the draw. The layer keeps no state of its own: at each tap
 * it looks up the running gacha scene and asks what is due, and the scene ignores a step already
 * taken.
 */
#include "feature/GachaLayer.h"

#include "engine/core/Guard.h"
#include "feature/FeatureSceneFiles.h"
#include "feature/GachaScene.h"

GachaLayer* GachaLayer::create() { return engine::createWith<GachaLayer>(); }

std::string GachaLayer::fileOfKind(int kind) { return "ccbi/gacha/GachaLayer_" + std::to_string(kind) + ".ccbi"; }

GachaLayer* GachaLayer::createFromCcbi() {
    const GachaScene* scene = FeatureScene::runningAs<GachaScene>();
    return readLayer<GachaLayer>(fileOfKind(scene ? scene->doorKind() : 1), kClassName);
}

void GachaLayer::openDoor() { runTimeline("end"); }

void GachaLayer::disableButtons() { FeatureSceneFiles::disableControls(this); }

void GachaLayer::onPressToNext(engine::RefObject*, engine::ControlEvent) {
    GachaScene* scene = FeatureScene::runningAs<GachaScene>();
    if (!scene) return;
    if (scene->hasDirection())
        scene->nextDirectionLayer();
    else
        scene->nextOpenLayer();
}

void GachaLayer::onPressToSkip(engine::RefObject*, engine::ControlEvent) {
    GachaScene* scene = FeatureScene::runningAs<GachaScene>();
    if (!scene) return;
    // While the direction is playing, a further tap lands here again and does nothing, so skip
    // cannot overtake it.
    if (scene->hasDirection() && !scene->isOpenedLayer()) {
        scene->nextDirectionLayer();
        return;
    }
    // Removal may drop the last reference to this layer; the guard keeps it alive until the method
    // returns.
    engine::RetainGuard keep(this);
    removeFromParent(true);
    scene->nextResultLayer();
}

engine::ControlCallback GachaLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressToNext") return engine::ControlCallback(this, &GachaLayer::onPressToNext);
    if (name == "onPressToSkip") return engine::ControlCallback(this, &GachaLayer::onPressToSkip);
    return {};
}
