#pragma once

#include <string>

#include "app/web/FeatureScenePaths.h"
#include "app/framework/SceneDef.h"

// SEAM: unit fusion (scene 23). The web hub writes the path; the scene itself comes with its feature.
class UnitMixScene {
public:
    // The server path of the scene's request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::UNIT_MIX_SCENE);
};
