#pragma once

#include <string>

// SEAM: the story talk (scene 20). The web hub writes the static; the scene itself comes with its feature.
class SpeakScene {
public:
    // The server path of the scene's request.
    inline static std::string _accessUrl;
};
