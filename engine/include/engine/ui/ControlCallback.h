#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/RefObject.h"
#include "engine/ui/ControlEvent.h"

namespace engine {

// What a control calls for an event: a method of a target, or a closure, given the
// control as sender and the event. The target is not retained by the binding; the
// control holds a guard on it for the length of each call.
class ControlCallback {
public:
    using Fn = std::function<void(RefObject* sender, ControlEvent event)>;

    ControlCallback() = default;
    // Any closure callable with (RefObject*, ControlEvent).
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<void, F&, RefObject*, ControlEvent> &&
                                                !std::is_same_v<std::decay_t<F>, ControlCallback>>>
    ControlCallback(F fn) : fn_(std::move(fn)) {}  // NOLINT(google-explicit-constructor)
    ControlCallback(std::nullptr_t) {}              // NOLINT(google-explicit-constructor)
    // A closure on behalf of a target, so that removeTarget(target) finds it.
    ControlCallback(RefObject* target, Fn fn) : target_(target), fn_(std::move(fn)) {}
    template <class T, class C>
    ControlCallback(T* target, void (C::*method)(RefObject*, ControlEvent)) : target_(target) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (target) fn_ = [target, method](RefObject* sender, ControlEvent event) { (target->*method)(sender, event); };
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    RefObject* target() const { return target_; }
    void operator()(RefObject* sender, ControlEvent event) const;

private:
    RefObject* target_ = nullptr;
    Fn fn_;
};

}  // namespace engine
