#pragma once

#include <string>

#include "app/web/FeatureScenePaths.h"
#include "app/framework/SceneDef.h"

// SEAM: the event story recap (scene 26). The web hub writes the path; the scene itself comes with its feature.
class EventSummaryScene {
public:
    // The server path of the scene's request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::EVENT_SUMMARY_SCENE);
};
