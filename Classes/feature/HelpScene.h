#pragma once

#include "engine/scenefile/NodeLoader.h"
#include "feature/FileLayerScene.h"
#include "feature/InformationSceneLayer.h"

// The help screen's layer, from "ccbi/help/HelpSceneLayer.ccbi":
// what it shows is in the file.
class HelpSceneLayer : public InformationSceneLayer {
public:
    static constexpr const char* kClassName = "HelpSceneLayer";
    static constexpr const char* kFile = "ccbi/help/HelpSceneLayer.ccbi";

    static HelpSceneLayer* create() { return engine::createWith<HelpSceneLayer>(); }
};

class HelpSceneBuilderLoader : public engine::NodeLoader {
public:
    engine::Node* createNode() override { return HelpSceneLayer::create(); }
};

// An information screen pushed over the menu.
class HelpScene : public FileLayerScene<HelpSceneLayer, HelpSceneBuilderLoader> {
public:
    static HelpScene* create() { return engine::createWith<HelpScene>(); }
};
