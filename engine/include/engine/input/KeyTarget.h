#pragma once

namespace engine {

// Receives the device's back and menu keys while registered with the key dispatcher.
class KeyTarget {
public:
    virtual ~KeyTarget() = default;

    virtual void backPressed() {}
    virtual void menuPressed() {}
};

}  // namespace engine
