/*
 * Drives the activity's progress indicator and blocks touches while it is up.
 */
#include "app/platform/Loading.h"

#include "app/platform/JavaCall.h"
#include "engine/input/TouchDispatcher.h"

namespace {

void touchThenCall(bool touchOn, const char* method) {
    engine::TouchDispatcher::shared().setDispatchEnabled(touchOn);
    JavaCall::bridge().callVoid(JavaCall::findStatic(Loading::kLogTag, JavaCall::kActivityClass, method, "()V"));
}

}  // namespace

// Both ways of showing are ended by the same dismiss(). No count is kept here, so one dismiss()
// turns touches on after several shows.
void Loading::show() { touchThenCall(false, "progressShow"); }

void Loading::showProgress() { touchThenCall(false, "miniProgressShow"); }

bool Loading::isShow() {
    // Asks the activity itself; the touch switch is neither read nor changed.
    return JavaCall::bridge().callBool(JavaCall::findStatic(kLogTag, JavaCall::kActivityClass, "isProgressShow", "()Z"));
}

void Loading::dismiss() { touchThenCall(true, "progressFinish"); }
