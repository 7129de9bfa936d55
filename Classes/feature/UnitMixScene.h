#pragma once

#include <string>

// SEAM: unit fusion (scene 23). The web hub writes the static; the scene itself comes with its feature.
class UnitMixScene {
public:
    // The server path of the scene's request.
    inline static std::string _accessUrl;
};
