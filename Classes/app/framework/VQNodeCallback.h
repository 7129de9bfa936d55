#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/Guard.h"

namespace engine {
class Node;
}

// A callback handed the node that calls it (an alert, a modal layer): a member function of
// a target, or a closure. The target is not retained; it is held for the length of a call.
class VQNodeCallback {
public:
    using Fn = std::function<void(engine::Node* node)>;

    VQNodeCallback() = default;
    VQNodeCallback(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    VQNodeCallback(Fn fn) : fn_(std::move(fn)) {}  // NOLINT(google-explicit-constructor)
    template <class T, class C>
    VQNodeCallback(T* target, void (C::*method)(engine::Node*)) : target_(target) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (target && method) fn_ = [target, method](engine::Node* node) { (target->*method)(node); };
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    engine::RefObject* target() const { return target_; }

    void operator()(engine::Node* node) const {
        if (!fn_) return;
        engine::RetainGuard keepTarget(target_);
        Fn fn = fn_;  // the call may replace this callback
        fn(node);
    }

private:
    engine::RefObject* target_ = nullptr;
    Fn fn_;
};
