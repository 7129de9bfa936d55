#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

class RoadContext;

// A probe's answer. A rule fires at most once per distinct answer: the same value from a
// new instance (a page loaded again) is a new answer.
struct ProbeAnswer {
    std::string value;
    unsigned long long instance = 0;
    bool operator==(const ProbeAnswer& other) const { return value == other.value && instance == other.instance; }
    bool operator!=(const ProbeAnswer& other) const { return !(*this == other); }
};

// Something a "when" rule watches on screen.
class RoadProbe {
public:
    virtual ~RoadProbe() = default;
    virtual ProbeAnswer answer(RoadContext& context) = 0;
};

// One entry of the probe table.
struct RoadProbeKind {
    const char* name;
    const char* arguments;  // "<file> <name>"
    size_t argumentCount;
    const char* meaning;    // one line for the README table
    std::function<std::unique_ptr<RoadProbe>(const std::vector<std::string>& arguments, std::string* expected)> make;
};

}  // namespace host
