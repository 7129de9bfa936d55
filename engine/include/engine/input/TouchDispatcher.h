#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class RefObject;
class Touch;
class TouchTarget;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Single-touch dispatch by priority (lower first, equal in registration order).
// A claim by a swallowing handler ends the visit of a began; a claim without swallowing
// lets the other handlers see it too. Later phases go only to the claimers, in order.
// Adding, removing and re-prioritising during a dispatch are deferred, in request order,
// until the outermost dispatch ends; a handler removed meanwhile gets no more events.
// A registered handler is retained until its removal takes effect.
class TouchDispatcher {
public:
    static TouchDispatcher& shared();

    // A second registration of the same handler is ignored and logged.
    void addTargetedHandler(TouchTarget* handler, int priority, bool swallows);
    // Silent when the handler is not registered.
    void removeHandler(TouchTarget* handler);
    void removeAllHandlers();
    void setPriority(TouchTarget* handler, int priority);

    bool isRegistered(const TouchTarget* handler) const;  // including deferred changes
    int priorityOf(const TouchTarget* handler) const;     // 0 when not registered
    size_t handlerCount() const;
    // True while an open touch still goes to the handler. A claim can end without a
    // cancel (removal, re-registration, a new began with the same id), so widgets that
    // track a press ask this before refusing a new one.
    bool isClaiming(const TouchTarget* handler) const;

    // While off every touch event is dropped and claims stay as they were.
    void setDispatchEnabled(bool enabled);
    bool isDispatchEnabled() const { return enabled_; }

    // The director's gate while a transition runs: events are dropped, and closing it
    // cancels the open claims. Independent of the dispatch switch.
    void setTransitionGate(bool closed);
    bool isTransitionGateClosed() const { return gateClosed_; }

    // --- Input, as the device (or a test) delivers it
    void inject(TouchPhase phase, int id, const Vec2& point);
    // Began then ended at one point, with id 0.
    void tap(const Vec2& point);
    bool isDispatching() const { return depth_ > 0; }

    void resetForTests();

private:
    struct Handler {
        TouchTarget* target;
        RefObject* ref;  // the retained object behind the target, may be null
        int priority;
        bool swallows;
        bool removed;    // removal requested during a dispatch
        uint64_t order;
    };
    struct Op {
        enum Kind { Add, Remove, RemoveAll, SetPriority } kind;
        TouchTarget* target;
        RefObject* ref;  // retained while an Add waits
        int priority;
        bool swallows;
    };
    struct OpenTouch {
        Touch* touch;                        // retained
        std::vector<TouchTarget*> claimers;  // handler order
    };

    void applyAdd(TouchTarget* target, RefObject* ref, int priority, bool swallows);
    void applyRemove(TouchTarget* target);
    void applyRemoveAll();
    void applySetPriority(TouchTarget* target, int priority);
    void applyDeferred();
    void sortHandlers();
    Handler* find(const TouchTarget* target);
    const Handler* find(const TouchTarget* target) const;
    void dropClaimsOf(const TouchTarget* target);
    void cancelOpenTouches();
    void closeTouch(int id);
    std::string nameOf(const TouchTarget* target) const;

    std::vector<Handler> handlers_;
    std::vector<Op> deferred_;
    std::map<int, OpenTouch> open_;
    uint64_t nextOrder_ = 0;
    int depth_ = 0;
    bool enabled_ = true;
    bool gateClosed_ = false;
};

}  // namespace engine
