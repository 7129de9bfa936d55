#pragma once

#include <string>

// SEAM: the opening (scene 17). The web hub writes the static; the scene itself comes with its feature.
class OpeningScene {
public:
    // The page the web hub opens after the opening.
    inline static std::string _resultUrl;
};
