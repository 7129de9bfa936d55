/*
 * Supplies the scene file reader with a plain layer through an autoreleased loader object.
 */
#include "devtools/ScrollSceneLayer.h"

ScrollSceneLayer* ScrollSceneLayer::create() { return engine::createWith<ScrollSceneLayer>(); }

GameLayerLoader* GameLayerLoader::loader() { return engine::autoreleased(new GameLayerLoader()); }

engine::Node* GameLayerLoader::createNode() { return ScrollSceneLayer::create(); }
