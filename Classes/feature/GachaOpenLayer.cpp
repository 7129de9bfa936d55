/*
 * Shows the opening and hands on to the results: a keyframe in the scene file triggers the
 * callback, which asks the running gacha scene for its first result page. The file number is used
 * as given, so the scene passes openKind(), already limited to 1 to 5.
 */
#include "feature/GachaOpenLayer.h"

#include "feature/GachaScene.h"

GachaOpenLayer* GachaOpenLayer::create() { return engine::createWith<GachaOpenLayer>(); }

std::string GachaOpenLayer::fileOfKind(int kind) {
    return "ccbi/gacha/GachaOpenLayer_" + std::to_string(kind) + ".ccbi";
}

GachaOpenLayer* GachaOpenLayer::createFromCcbiWithEffectId(int effectId) {
    return readLayer<GachaOpenLayer>(fileOfKind(effectId), kClassName);
}

void GachaOpenLayer::onCallbackToNext(engine::Node*) {
    if (GachaScene* scene = FeatureScene::runningAs<GachaScene>()) scene->nextResultLayer();
}

engine::KeyframeCallback GachaOpenLayer::onResolveCCBCCCallFuncSelector(engine::RefObject*, const std::string& name) {
    if (name == "onCallbackToNext") return engine::KeyframeCallback(this, &GachaOpenLayer::onCallbackToNext);
    return {};
}
