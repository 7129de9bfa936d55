#pragma once

#include <string>

// SEAM: beginner missions (scene 25). The web hub writes the static; the scene itself comes with its feature.
class BeginnerMissionScene {
public:
    // The server path of the scene's request.
    inline static std::string _accessUrl;
};
