#pragma once

#include "engine/scenefile/NodeLoader.h"
#include "feature/FileLayerScene.h"
#include "feature/InformationSceneLayer.h"

// The settings screen's layer, from "ccbi/config/ConfigSceneLayer.ccbi":
// what it shows is in the file.
class ConfigSceneLayer : public InformationSceneLayer {
public:
    static constexpr const char* kClassName = "ConfigSceneLayer";
    static constexpr const char* kFile = "ccbi/config/ConfigSceneLayer.ccbi";

    static ConfigSceneLayer* create() { return engine::createWith<ConfigSceneLayer>(); }
};

class ConfigSceneBuilderLoader : public engine::NodeLoader {
public:
    engine::Node* createNode() override { return ConfigSceneLayer::create(); }
};

// An information screen pushed over the menu.
class ConfigScene : public FileLayerScene<ConfigSceneLayer, ConfigSceneBuilderLoader> {
public:
    static ConfigScene* create() { return engine::createWith<ConfigScene>(); }
};
