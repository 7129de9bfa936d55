#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace host {

// Follows the texts a player reads on the download and maintenance screens, for the trace:
// "download f / n" whenever the files label changes, "download 100.00%" when the gauge is
// full, and "maintenance: " with the message label's first line whenever it changes.
class ScreenTextWatcher {
public:
    // The lines since the last call, for the running scene.
    std::vector<std::string> poll(engine::Scene* running);

private:
    std::string files_;
    bool full_ = false;
    std::string maintenance_;
};

}  // namespace host
