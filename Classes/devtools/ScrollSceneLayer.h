#pragma once

#include "engine/node/Layer.h"
#include "engine/scenefile/NodeLoader.h"

// The root of "ccbi/test/scroll/ScrollSceneLayer.ccbi": a plain layer.
class ScrollSceneLayer : public engine::Layer {
public:
    static ScrollSceneLayer* create();
};

// Makes ScrollSceneLayer nodes for the scene file.
class GameLayerLoader : public engine::NodeLoader {
public:
    static GameLayerLoader* loader();
    engine::Node* createNode() override;
};
