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
    struct Shown {
        VQAlertLayer* alert;  // not retained: valid until the next frame step
        std::string kind;
    };

    // After every frame step: the alerts under the scene that were not there last time.
    std::vector<AlertSeen> poll(engine::Node* scene);
    bool anyShown() const { return !present_.empty(); }
    // What the last poll found, in tree order: the last one is on top.
    const std::vector<Shown>& shown() const { return shown_; }

    // Which of the server convention's alerts the message is.
    static std::string kindOf(const std::string& message);

private:
    std::vector<const VQAlertLayer*> present_;  // not retained; compared only
    std::vector<Shown> shown_;
};

}  // namespace host
