#pragma once

#include <string>

#include "app/web/FeatureScenePaths.h"
#include "app/framework/SceneDef.h"

// SEAM: the story talk (scene 20). The web hub writes the path; the scene itself comes with its feature.
class SpeakScene {
public:
    // The server path of the scene's request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::SPEAK_SCENE);
};
