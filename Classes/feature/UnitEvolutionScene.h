#pragma once

#include <string>

// SEAM: unit evolution (scene 24). The web hub writes the static; the scene itself comes with its feature.
class UnitEvolutionScene {
public:
    // The server path of the scene's request.
    inline static std::string _accessUrl;
};
