/*
 * Loads its content from a scene file, with GameLayerLoader passed in for the "ScrollSceneLayer"
 * nodes; without a node init still succeeds.
 */
#include "devtools/ScrollScene.h"

#include "app/framework/VQCCBuilder.h"
#include "devtools/ScrollSceneLayer.h"

ScrollScene* ScrollScene::create() { return engine::createWith<ScrollScene>(); }

bool ScrollScene::init() {
    if (!VQScene::init()) return false;
    if (engine::Node* node = VQCCBuilder::setCcNodeWithLoader(kFile, "ScrollSceneLayer", GameLayerLoader::loader()))
        addChild(node);
    return true;
}
