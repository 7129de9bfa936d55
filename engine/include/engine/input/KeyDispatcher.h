#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class KeyTarget;
class RefObject;

// Delivers the back and menu keys to every registered target in registration order.
// Adding and removing during a delivery are deferred to its end; targets are retained
// while registered.
class KeyDispatcher {
public:
    static KeyDispatcher& shared();

    void addTarget(KeyTarget* target);     // twice is ignored
    void removeTarget(KeyTarget* target);  // silent when absent
    bool isRegistered(const KeyTarget* target) const;
    size_t targetCount() const;

    // --- Input, as the device (or a test) delivers it
    void pressBack();
    void pressMenu();

    void resetForTests();

private:
    struct Entry {
        KeyTarget* target;
        RefObject* ref;
        bool removed;
    };
    struct Op {
        bool add;
        KeyTarget* target;
        RefObject* ref;  // retained while an add waits
    };
    void deliver(bool back);
    void applyAdd(KeyTarget* target, RefObject* ref);
    void applyRemove(KeyTarget* target);

    std::vector<Entry> entries_;
    std::vector<Op> deferred_;
    int depth_ = 0;
};

}  // namespace engine
