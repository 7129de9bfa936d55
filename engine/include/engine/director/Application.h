#pragma once

namespace engine {

class AppDelegate;

// The process's application object: hands the launch and the background and foreground
// transitions to the game's delegate.
class Application {
public:
    static Application& shared();

    void setDelegate(AppDelegate* delegate);  // not owned
    AppDelegate* delegate() const { return delegate_; }

    // Calls the delegate's launch step once; answers its result.
    bool run();
    bool hasLaunched() const { return launched_; }

    // --- As the device (or a test) drives it
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

    void resetForTests();

private:
    AppDelegate* delegate_ = nullptr;
    bool launched_ = false;
    bool background_ = false;
};

}  // namespace engine
