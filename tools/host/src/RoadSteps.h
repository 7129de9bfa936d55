#pragma once

#include <memory>
#include <string>
#include <vector>

#include "RoadStep.h"

namespace host {

// The step table: every step a road file may name, in one place. A new step is one entry
// in kRoadSteps (RoadSteps.cpp) with its class; the parser needs no change.
class RoadSteps {
public:
    static const std::vector<RoadStepKind>& table();
    // The entry whose name the words start with (the longest that fits), or null.
    static const RoadStepKind* find(const std::vector<std::string>& words);
    // "tap <scene file> <selector>, tap centre, ..." for the errors.
    static std::string names();

    // The title's start button, as the title's scene file binds it.
    static constexpr const char* kStartFile = "ccbi/title/TitleLayer.ccbi";
    static constexpr const char* kStartSelector = "onPressButtonToGameStart";
    // Game time seconds the start waits between presses: its guard holds an accepted press
    // for 2 s, and the first press after that only reopens it.
    static constexpr double kRepressSeconds = 2.5;
};

}  // namespace host
