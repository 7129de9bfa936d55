#pragma once

#include <string>

// SEAM: the battle result (scene 18). The web hub writes the static; the scene itself comes with its feature.
class BattleResultScene {
public:
    // The server path of the result request.
    inline static std::string _accessUrl;
};
