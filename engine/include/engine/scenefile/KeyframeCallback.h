#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/RefObject.h"

namespace engine {

class Node;

// What a callback keyframe of a timeline calls: a method of a target, or a closure,
// given the root node the timeline belongs to. The target is not retained by the
// binding; the timeline player holds a guard on it for the length of each call.
class KeyframeCallback {
public:
    using Fn = std::function<void(Node* node)>;

    KeyframeCallback() = default;
    // Any closure callable with (Node*).
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<void, F&, Node*> &&
                                                !std::is_same_v<std::decay_t<F>, KeyframeCallback>>>
    KeyframeCallback(F fn) : fn_(std::move(fn)) {}  // NOLINT(google-explicit-constructor)
    KeyframeCallback(std::nullptr_t) {}              // NOLINT(google-explicit-constructor)
    template <class T, class C>
    KeyframeCallback(T* target, void (C::*method)(Node*)) : target_(target) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (target) fn_ = [target, method](Node* node) { (target->*method)(node); };
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    RefObject* target() const { return target_; }
    void operator()(Node* node) const;

private:
    RefObject* target_ = nullptr;
    Fn fn_;
};

}  // namespace engine
