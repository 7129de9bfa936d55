#pragma once

#include <string>

#include "app/web/FeatureScenePaths.h"
#include "app/framework/SceneDef.h"

// SEAM: equipment crafting (scene 22). The web hub writes the path; the scene itself comes with its feature.
class EquipMakeScene {
public:
    // The server path of the scene's request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::EQUIP_MAKE_SCENE);
};
