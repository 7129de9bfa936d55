#pragma once

#include <string>

#include "app/web/FeatureScenePaths.h"
#include "app/framework/SceneDef.h"

// SEAM: the opening (scene 17). The web hub writes the path; the scene itself comes with its feature.
class OpeningScene {
public:
    // The page the web hub opens after the opening.
    inline static std::string& _resultUrl = FeatureScenePaths::forScene(scene_def::OPENING_SCENE);
};
