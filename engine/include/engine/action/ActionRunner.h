#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs every node's actions once per scheduler pass, before the updates. A finished
// action is stopped and removed in the same pass. The runner retains each node that has
// actions and each action it runs; an action may stop actions or remove its own node.
// Actions added during a pass first run on the next pass. Targets off stage are paused.
class ActionRunner {
public:
    static ActionRunner& shared();

    // Starts the action on the target at once (start values captured) and journals it.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);  // first match
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;  // first match
    size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // One pass with the scaled dt; the scheduler calls it first in its own pass.
    void tick(float dt);
    // Whether a pass is stepping an action of the node now: until that step ends the runner
    // keeps the node and the stepped action (with every action inside it) alive, so an
    // action that may stop itself or remove its node needs no references of its own.
    static bool isStepping(const Node* target) { return target && target == s_stepping; }
    size_t targetCount() const;

    void resetForTests();

private:
    struct Slot {
        Action* action;  // retained; null once removed
        bool fresh;      // added during the current pass
    };
    struct Element {
        Node* target;  // retained
        std::vector<Slot> slots;
        size_t live = 0;
        bool paused = false;
    };

    Element* find(const Node* target) const;
    void detach(Element* element, size_t index);
    void finishStop(Action* action);
    void dropIfEmpty(Element* element);
    void compact();

    static const Node* s_stepping;  // the target whose action is being stepped, or null

    std::vector<Element*> elements_;  // order of the targets' first action
    std::unordered_map<const Node*, Element*> byTarget_;
    std::vector<Action*> stopping_;  // removed during a step; stopped and released after it
    bool ticking_ = false;
    // A slot was emptied or added during a pass since the last compaction: most passes
    // change nothing, and the walk over every element is then skipped.
    bool changed_ = false;
};

}  // namespace engine
