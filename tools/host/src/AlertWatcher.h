#pragma once

#include <string>
#include <vector>

class VQAlertLayer;

namespace engine {
class Node;
}

namespace host {

struct AlertSeen {
    std::string kind;     // "store", "retry", "code", "contact" or "other"
    std::string message;  // as shown
};

// Notices the game's alert boxes as they come on screen.
class AlertWatcher {
public:
    // After every frame step: the alerts under the scene that were not there last time.
    std::vector<AlertSeen> poll(engine::Node* scene);
    bool anyShown() const { return !present_.empty(); }

    // Which of the server convention's alerts the message is.
    static std::string kindOf(const std::string& message);

private:
    std::vector<const VQAlertLayer*> present_;  // not retained; compared only
};

}  // namespace host
