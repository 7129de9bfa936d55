/*
 * Wraps a function as an action that calls it with the target node. The creation forms with a
 * function all lead to init, which stores it and retains the optional receiver and data until the
 * destructor releases them.
 */
#include "engine/action/CallBack.h"

#include "engine/action/ActionRunner.h"
#include "engine/core/Guard.h"
#include "engine/node/Node.h"
#include "engine/platform/Log.h"

namespace engine {

CallBack* CallBack::create(std::function<void()> fn) {
    // An empty function goes on as an empty Fn so that init can refuse it; inside the lambda it
    // would look callable and fail only when run.
    if (!fn) return createWith<CallBack>(nullptr, Fn(), nullptr);
    return createWith<CallBack>(nullptr, Fn([fn = std::move(fn)](Node*) { fn(); }), nullptr);
}

CallBack* CallBack::createWithNode(Fn fn) {
    return createWith<CallBack>(nullptr, std::move(fn), nullptr);
}

CallBack* CallBack::create(RefObject* receiver, Fn fn, RefObject* data) {
    return createWith<CallBack>(receiver, std::move(fn), data);
}

CallBack* CallBack::refuseNullReceiver() {
    Log::error(Log::engineTag(), "call-back refused: no receiver for the method");
    return nullptr;
}

CallBack::~CallBack() {
    safeRelease(receiver_);
    safeRelease(data_);
}

bool CallBack::init(RefObject* receiver, Fn fn, RefObject* data) {
    if (!fn) {
        Log::error(Log::engineTag(), "call-back refused: nothing to call");
        return false;
    }
    fn_ = std::move(fn);
    assignRetained(receiver_, receiver);
    assignRetained(data_, data);
    return true;
}

void CallBack::update(float) {
    Node* node = target();
    // The runner holds this action (and so its receiver) and the node during its step.
    const bool held = ActionRunner::isStepping(node);
    // Outside the runner's step, the function may drop the last reference to this action, its
    // receiver or the node, so all three are held until it returns.
    RetainGuard keepSelf(held ? nullptr : this);
    RetainGuard keepReceiver(held ? nullptr : receiver_);
    RetainGuard keepNode(held ? nullptr : node);
    fn_(node);
}

}  // namespace engine
