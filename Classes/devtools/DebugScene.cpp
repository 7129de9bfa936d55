/*
 * Wraps one DebugSceneLayer as the developer menu scene, and fails to initialise when that layer
 * cannot be made.
 */
#include "devtools/DebugScene.h"

#include "devtools/DebugSceneLayer.h"

DebugScene* DebugScene::create() { return engine::createWith<DebugScene>(); }

bool DebugScene::init() {
    if (!VQScene::init()) return false;
    layer_ = DebugSceneLayer::create();
    if (!layer_) return false;
    pushContentsLayer(layer_);
    return true;
}
