/*
 * Plays the step between door and opening: the file for the given effect id is read, and when its
 * timeline ends the layer asks the running gacha scene for the open layer. The id is not checked
 * here, so it must have passed hasDirection() first.
 */
#include "feature/GachaDirectionLayer.h"

#include "app/platform/PlatformSupport.h"
#include "feature/GachaScene.h"

GachaDirectionLayer* GachaDirectionLayer::create() { return engine::createWith<GachaDirectionLayer>(); }

std::string GachaDirectionLayer::fileOfKind(int kind) {
    return "ccbi/gacha/GachaDirectionLayer_" + std::to_string(kind) + ".ccbi";
}

GachaDirectionLayer* GachaDirectionLayer::createFromCcbiWithEffectId(int effectId) {
    return readLayer<GachaDirectionLayer>(fileOfKind(effectId), kClassName);
}

void GachaDirectionLayer::onEnter() {
    FeatureCcbLayer::onEnter();
    brisel::plugin::PlatformSupport::vibrate(0);
}

engine::ControlCallback GachaDirectionLayer::onResolveCCBCCControlSelector(engine::RefObject*,
                                                                          const std::string& name) {
    if (name == "pressEmpty") return engine::ControlCallback(this, &VQLayer::pressEmpty);
    return {};
}

void GachaDirectionLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // Sequences that end on another node, or under another name, must not start the opening.
    if (node != this || name != "default") return;
    if (GachaScene* scene = FeatureScene::runningAs<GachaScene>()) scene->nextOpenLayer();
}
