#pragma once

#include <string>

// SEAM: the event story recap (scene 26). The web hub writes the static; the scene itself comes with its feature.
class EventSummaryScene {
public:
    // The server path of the scene's request.
    inline static std::string _accessUrl;
};
