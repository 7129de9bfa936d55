#pragma once

#include <string>

// SEAM: equipment refining (scene 21). The web hub writes the static; the scene itself comes with its feature.
class EquipRefineScene {
public:
    // The server path of the scene's request.
    inline static std::string _accessUrl;
};
