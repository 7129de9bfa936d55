#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/Guard.h"
#include "engine/core/RefObject.h"

namespace engine {

// A call-back on behalf of a target: a method of the target, or any closure (with or
// without a target named). The binding does not retain the target; each call holds a
// guard on it, so the target may release itself from inside.
template <class... Args>
class TargetCallback {
public:
    using Fn = std::function<void(Args...)>;

    TargetCallback() = default;
    TargetCallback(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    // Any closure callable with the arguments.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<void, F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, TargetCallback>>>
    TargetCallback(F fn) : fn_(std::move(fn)) {}  // NOLINT(google-explicit-constructor)
    // A closure on behalf of a target, so that the target can be found and guarded.
    TargetCallback(RefObject* target, Fn fn) : target_(target), fn_(std::move(fn)) {}
    template <class T, class C>
    TargetCallback(T* target, void (C::*method)(Args...)) : target_(target) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (target) fn_ = [target, method](Args... args) { (target->*method)(args...); };
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    RefObject* target() const { return target_; }

    void operator()(Args... args) const {
        if (!fn_) return;
        RetainGuard guard(target_);
        Fn fn = fn_;  // the call may replace or remove the binding that holds this callback
        fn(args...);
    }

private:
    RefObject* target_ = nullptr;
    Fn fn_;
};

}  // namespace engine
