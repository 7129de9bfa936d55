/*
 * Opens and closes the activity's dialogs by calling its static methods, setting the engine's
 * touch dispatch on the way.
 */
#include "app/platform/Facebook.h"

#include "app/platform/JavaCall.h"
#include "engine/input/TouchDispatcher.h"

namespace {

// Works for activity methods that take nothing and return nothing, since the signature is fixed to
// "()V".
void touchThenCall(bool touchOn, const char* method) {
    engine::TouchDispatcher::shared().setDispatchEnabled(touchOn);
    JavaCall::bridge().callVoid(JavaCall::findStatic(Facebook::kLogTag, JavaCall::kActivityClass, method, "()V"));
}

}  // namespace

void Facebook::showLoginDialog() { touchThenCall(true, "callLoginDialog"); }
void Facebook::hideLoginDialog() { touchThenCall(true, "closeLoginDialog"); }
void Facebook::showLogoutDialog() { touchThenCall(true, "callLogoutDialog"); }
void Facebook::hideLogoutDialog() { touchThenCall(true, "closeLogoutDialog"); }
void Facebook::showShareDialog() { touchThenCall(false, "callShareDialog"); }
void Facebook::hideShareDialog() { touchThenCall(true, "exitShareDialog"); }
// This turns touches on as well, even if the share dialog had switched them off.
void Facebook::takeScreenshot() { touchThenCall(true, "buildPhoto"); }
