#pragma once

namespace engine {

// The game's entry points, called by the application.
class AppDelegate {
public:
    virtual ~AppDelegate() = default;

    // Answers false to abandon the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Never called on this platform.
    virtual void handleOpenURL(const char* url) { (void)url; }
};

}  // namespace engine
