/*
 * Hosts a single TestSceneLayer as its contents and forwards the stack level to it; init fails if
 * that layer cannot be made.
 */
#include "devtools/TestScene.h"

#include "devtools/TestSceneLayer.h"

TestScene* TestScene::create() { return engine::createWith<TestScene>(); }

bool TestScene::init() {
    if (!VQScene::init()) return false;
    layer_ = TestSceneLayer::create();
    if (!layer_) return false;
    pushContentsLayer(layer_);
    return true;
}

void TestScene::setStackLevel(int level) {
    if (layer_) layer_->setStackLevel(level);
}
