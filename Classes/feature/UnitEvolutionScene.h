#pragma once

#include <string>

#include "app/web/FeatureScenePaths.h"
#include "app/framework/SceneDef.h"

// SEAM: unit evolution (scene 24). The web hub writes the path; the scene itself comes with its feature.
class UnitEvolutionScene {
public:
    // The server path of the scene's request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::UNIT_EVOLUTION_SCENE);
};
