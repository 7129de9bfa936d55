#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The one exception of the engine: runTimeline with a name the scene file lacks.
class TimelineNotFound : public std::runtime_error {
public:
    explicit TimelineNotFound(const std::string& name)
        : std::runtime_error("no timeline named \"" + name + "\""), name_(name) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace engine
