#pragma once

#include <string>

// SEAM: equipment crafting (scene 22). The web hub writes the static; the scene itself comes with its feature.
class EquipMakeScene {
public:
    // The server path of the scene's request.
    inline static std::string _accessUrl;
};
