#pragma once

#include <string>
#include <vector>

#include "RoadProbe.h"

namespace host {

// The probe table: everything a "when" rule may watch, in one place. A new probe is one
// entry in kRoadProbes (RoadProbes.cpp) with its class; the parser needs no change.
class RoadProbes {
public:
    static const std::vector<RoadProbeKind>& table();
    static const RoadProbeKind* find(const std::string& name);
    static std::string names();

    // What the timeline probe answers when nothing runs, and when the file's root is not on screen.
    static constexpr const char* kNoTimeline = "none";
    static constexpr const char* kNoRoot = "absent";
    // What the page probe answers while no page shows.
    static constexpr const char* kNoPage = "none";
    static constexpr const char* kNoBattle = "none";
};

}  // namespace host
