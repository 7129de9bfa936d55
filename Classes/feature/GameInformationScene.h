#pragma once

#include "engine/scenefile/NodeLoader.h"
#include "feature/FileLayerScene.h"
#include "feature/InformationSceneLayer.h"

// The game information screen's layer, from "ccbi/gameInformation/GameInformationSceneLayer.ccbi":
// what it shows is in the file.
class GameInformationSceneLayer : public InformationSceneLayer {
public:
    static constexpr const char* kClassName = "GameInformationSceneLayer";
    static constexpr const char* kFile = "ccbi/gameInformation/GameInformationSceneLayer.ccbi";

    static GameInformationSceneLayer* create() { return engine::createWith<GameInformationSceneLayer>(); }
};

class GameInformationSceneBuilderLoader : public engine::NodeLoader {
public:
    engine::Node* createNode() override { return GameInformationSceneLayer::create(); }
};

// An information screen pushed over the menu.
class GameInformationScene : public FileLayerScene<GameInformationSceneLayer, GameInformationSceneBuilderLoader> {
public:
    static GameInformationScene* create() { return engine::createWith<GameInformationScene>(); }
};
