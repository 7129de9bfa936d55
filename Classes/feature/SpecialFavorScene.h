#pragma once

#include "engine/scenefile/NodeLoader.h"
#include "feature/FileLayerScene.h"
#include "feature/InformationSceneLayer.h"

// The special favours screen's layer, from "ccbi/specialFavor/SpecialFavorSceneLayer.ccbi":
// what it shows is in the file.
class SpecialFavorSceneLayer : public InformationSceneLayer {
public:
    static constexpr const char* kClassName = "SpecialFavorSceneLayer";
    static constexpr const char* kFile = "ccbi/specialFavor/SpecialFavorSceneLayer.ccbi";

    static SpecialFavorSceneLayer* create() { return engine::createWith<SpecialFavorSceneLayer>(); }
};

class SpecialFavorSceneBuilderLoader : public engine::NodeLoader {
public:
    engine::Node* createNode() override { return SpecialFavorSceneLayer::create(); }
};

// An information screen pushed over the menu.
class SpecialFavorScene : public FileLayerScene<SpecialFavorSceneLayer, SpecialFavorSceneBuilderLoader> {
public:
    static SpecialFavorScene* create() { return engine::createWith<SpecialFavorScene>(); }
};
