#pragma once

#include <string>

#include "app/web/FeatureScenePaths.h"
#include "app/framework/SceneDef.h"

// SEAM: the gacha (scene 19). The web hub writes the path; the scene itself comes with its feature.
class GachaScene {
public:
    // The server path of the scene's request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::GACHA_SCENE);
};
