#pragma once

#include "engine/director/AppDelegate.h"

#include <string>

namespace engine {
class HttpClient;
class View;
}  // namespace engine

// The game's application delegate: configures the engine once at launch and reacts to the
// activity going to the background and coming back. Made once by the native-init entry
// point; lives for the process.
class AppDelegate : public engine::AppDelegate {
public:
    // Keeps the drawing view for the launch step. Seeds the random generator from the clock.
    explicit AppDelegate(engine::View* view);
    ~AppDelegate() override;

    // A stored volume as a fraction: the setting (default 1.0), divided by 100 when above 1.
    static float storedVolume(const char* settingKey);

    // Design 640 x 960 shown whole, resolution group and content scale, search paths,
    // frame interval, random seed, stored volumes, HTTP time-outs (and the packaged CA
    // bundle), then scene 1.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, suspends the running scene, quick-saves a running battle and
    // silences the sound.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop and the sound, then hands an opened URL ("CALLBACK_URL") to
    // the running scene. The setting is emptied and flushed first, so a URL that arrives
    // while a transition runs (no scene takes it) is lost, not repeated.
    void applicationWillEnterForeground() override;
    void handleOpenURL(const char* url) override;

    static constexpr double kFrameInterval = 1.0 / 30;
    static constexpr double kConnectTimeoutSeconds = 20;
    static constexpr double kReadTimeoutSeconds = 10;
    static constexpr float kMaxContentScale = 2.0f;
    // The CA bundle packaged with the app; peers are verified against it when present.
    static constexpr const char* kCaBundle = "certs/cacert.pem";
    // The bundle's full path below the packaged-asset root, never through the search paths
    // (downloads land there); "" when the pack has none.
    static std::string packagedCaBundle();

private:
    // Gives the transport the packaged bundle; without one an https build logs one error.
    static void useCaBundle(engine::HttpClient& http);

    engine::View* view_ = nullptr;  // retained
};
