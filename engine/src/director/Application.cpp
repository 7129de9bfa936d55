/*
 * Tracks whether the app is launched and in the background, and passes each change on to a
 * delegate held as a plain pointer. setDelegate has to come before run, which otherwise logs and
 * returns false.
 */
#include "engine/director/Application.h"

#include "engine/director/AppDelegate.h"
#include "engine/platform/Log.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

Application& Application::shared() {
    static Application* app = [] {
        auto* a = new Application();
        registerTestReset("Application", [a] { a->resetForTests(); });
        return a;
    }();
    return *app;
}

void Application::setDelegate(AppDelegate* delegate) { delegate_ = delegate; }

bool Application::run() {
    Journal::shared().record("app", "run");
    if (!delegate_) {
        Log::error(Log::engineTag(), "Application::run without a delegate");
        return false;
    }
    launched_ = true;
    return delegate_->applicationDidFinishLaunching();
}

void Application::enterBackground() {
    // Repeated notifications stop here, so the delegate hears one call per real change. The flag
    // is set before the callback, so a nested call also returns at once.
    if (background_) return;
    background_ = true;
    Journal::shared().record("app", "background");
    if (delegate_) delegate_->applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!background_) return;
    background_ = false;
    Journal::shared().record("app", "foreground");
    if (delegate_) delegate_->applicationWillEnterForeground();
}

void Application::resetForTests() {
    delegate_ = nullptr;
    launched_ = false;
    background_ = false;
}

}  // namespace engine
