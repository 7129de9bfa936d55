#pragma once

#include <string>

#include "engine/core/RefObject.h"

namespace engine {

class Node;

// Something a node does over frames. The runner calls startWithTarget when the action
// is run, step once per pass, and stop when it finishes or is stopped.
class Action : public RefObject {
public:
    static constexpr int kNoTag = -1;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    Node* target() const { return target_; }  // weak; null once stopped

    // Captures the start values from the target.
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    // One runner pass; dt is that frame's scaled dt.
    virtual void step(float dt) = 0;
    // Null when the kind has no reverse; autoreleased otherwise.
    virtual Action* reverse() const;

    // For the journal: "MoveBy", ... and what the action aims at ("{10,20}"), if anything.
    virtual std::string kind() const;
    virtual std::string journalValue() const;

protected:
    Node* target_ = nullptr;

private:
    int tag_ = kNoTag;
};

class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }  // seconds of scaled time
    void setDuration(float duration) { duration_ = duration; }

private:
    float duration_ = 0;
};

// An action over a duration. The first pass after start applies t = 0 (elapsed 0);
// later passes add dt; each calls update(clamp(elapsed / duration, 0, 1)). A duration
// of 0 completes at t = 1 on the first pass.
class IntervalAction : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    float elapsed() const { return elapsed_; }
    // Progress in [0, 1]; subclasses set the target's properties here.
    void update(float t) override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

private:
    float elapsed_ = 0;
    bool firstStep_ = true;
    bool reachedEnd_ = false;
};

// Done after its first pass, which calls update(1).
class InstantAction : public FiniteTimeAction {
public:
    void update(float t) override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

private:
    bool done_ = false;
};

}  // namespace engine
