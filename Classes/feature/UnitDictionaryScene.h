#pragma once

#include "engine/scenefile/NodeLoader.h"
#include "feature/FileLayerScene.h"
#include "feature/InformationSceneLayer.h"

// The unit dictionary screen's layer, from "ccbi/unitDictionary/UnitDictionarySceneLayer.ccbi":
// what it shows is in the file.
class UnitDictionarySceneLayer : public InformationSceneLayer {
public:
    static constexpr const char* kClassName = "UnitDictionarySceneLayer";
    static constexpr const char* kFile = "ccbi/unitDictionary/UnitDictionarySceneLayer.ccbi";

    static UnitDictionarySceneLayer* create() { return engine::createWith<UnitDictionarySceneLayer>(); }
};

class UnitDictionarySceneBuilderLoader : public engine::NodeLoader {
public:
    engine::Node* createNode() override { return UnitDictionarySceneLayer::create(); }
};

// An information screen pushed over the menu.
class UnitDictionaryScene : public FileLayerScene<UnitDictionarySceneLayer, UnitDictionarySceneBuilderLoader> {
public:
    static UnitDictionaryScene* create() { return engine::createWith<UnitDictionaryScene>(); }
};
