#pragma once

#include <vector>

#include "app/framework/VQScene.h"
#include "app/framework/VQSceneChangeLayerInterface.h"
#include "devtools/TestSoundData.h"

class TestSoundLayer;

// Scene 36: every sound of "sounds/mapping.plist" as tiles, effects and music apart.
class TestSoundScene : public VQScene, public VQSceneChangeLayerInterface {
public:
    static constexpr int LAYER_CREATE_MENU = 1;
    static constexpr int LAYER_RUN_MENU = 2;
    static constexpr int LAYER_CREATE_SE = 3;
    static constexpr int LAYER_RUN_SE = 4;
    static constexpr int LAYER_CREATE_BGM = 5;
    static constexpr int LAYER_RUN_BGM = 6;

    static TestSoundScene* create();
    bool init() override;
    void onExit() override;
    VQLayer* changeToContentsLayer() override;

    // The mapping's text values of the kind ("/bgm/" for music, "/se/" otherwise) in the
    // text order of their keys, then the "BACK" record; empty without a readable mapping.
    static std::vector<TestSoundData> loadSoundDataByType(int type);
    TestSoundLayer* createTestSELayer();
    TestSoundLayer* createTestBGMLayer();
};
