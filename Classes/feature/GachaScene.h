#pragma once

#include <string>

// SEAM: the gacha (scene 19). The web hub writes the static; the scene itself comes with its feature.
class GachaScene {
public:
    // The server path of the scene's request.
    inline static std::string _accessUrl;
};
