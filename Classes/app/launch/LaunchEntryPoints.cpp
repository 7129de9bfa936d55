/*
 * Receives the platform's first calls into the library, handing the VM to the Java bridge and then
 * building the view and delegate that the application runs with.
 */
#include "app/launch/LaunchEntryPoints.h"

#include "app/launch/AppDelegate.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/testing/EngineTestEnv.h"

namespace {

// The process's one delegate; a test reset lets the next test launch again.
AppDelegate*& theDelegate() {
    static AppDelegate** slot = [] {
        // The slot lives on the heap and is not freed, so no static destructor touches the
        // delegate at process exit.
        auto** s = new AppDelegate*(nullptr);
        engine::registerTestReset("AppDelegate", [] {
            AppDelegate*& delegate = theDelegate();
            // Detach before deleting, or the application would keep a dangling pointer; a delegate
            // that someone else set stays in place.
            if (engine::Application::shared().delegate() == delegate) engine::Application::shared().setDelegate(nullptr);
            delete delegate;
            delegate = nullptr;
        });
        return s;
    }();
    return *slot;
}

}  // namespace

extern "C" int JNI_OnLoad(void* vm, void* /*reserved*/) { return engine::JavaBridge::shared().onLoad(vm); }

extern "C" void Java_com_halvex_grenmoorTales_PommelinRenderer_nativeInit(void* /*env*/, void* /*thiz*/, int width,
                                                                        int height) {
    // The delegate check also covers the time before the director has its view.
    if (engine::Director::shared().hasView() || theDelegate()) return;
    engine::View* view = engine::View::create();
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    theDelegate() = new AppDelegate(view);
    engine::Application::shared().setDelegate(theDelegate());
    engine::Application::shared().run();
}
