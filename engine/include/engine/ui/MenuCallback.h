#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/RefObject.h"

namespace engine {

// What a menu item calls when activated: a method of a target, or a closure, given the
// item as sender. The target is not retained by the binding; the caller holds a guard on
// it for the length of each call.
class MenuCallback {
public:
    using Fn = std::function<void(RefObject* sender)>;

    MenuCallback() = default;
    // Any closure callable with (RefObject*).
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<void, F&, RefObject*> &&
                                                !std::is_same_v<std::decay_t<F>, MenuCallback>>>
    MenuCallback(F fn) : fn_(std::move(fn)) {}  // NOLINT(google-explicit-constructor)
    MenuCallback(std::nullptr_t) {}              // NOLINT(google-explicit-constructor)
    template <class T, class C>
    MenuCallback(T* target, void (C::*method)(RefObject*)) : target_(target) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (target) fn_ = [target, method](RefObject* sender) { (target->*method)(sender); };
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    RefObject* target() const { return target_; }
    void operator()(RefObject* sender) const;

private:
    RefObject* target_ = nullptr;
    Fn fn_;
};

}  // namespace engine
