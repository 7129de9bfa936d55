#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AlertWatcher.h"
#include "BattleWatcher.h"
#include "HostOptions.h"
#include "HostWebView.h"
#include "RoadContext.h"
#include "SceneTracker.h"
#include "ScreenTextWatcher.h"
#include "TutorialWatcher.h"

namespace host {

class HostActivity;
class RoadScriptPlayer;
class TracingTransport;

// Plays the Java activity for one run: sets the platform up, calls the load hook and the
// native-init entry point, then runs the frame loop until the road ends. With a road file
// (--road-file, or --autoplay for the main one) a player's steps are taken whenever the
// host is idle: nothing pending, moving or shown over the game, and a quiet time since
// the last event. One trace line per scene change, server request, page load, native
// command, alert and step, each masked (SecretMask): never the token or a hand-over code.
//
// The road ends on a page without an autoplay link or on an alert, once nothing has moved
// for a second of game time; where the road file ends it; on the application's own end;
// or at the frame limit.
class RoadPlayer : public RoadContext {
public:
    enum class End { NONE, PAGE, ALERT, APP_ENDED, FRAME_LIMIT, SCRIPTED, SUSPENDED, TUTORIAL_STUCK };

    explicit RoadPlayer(HostOptions options, std::FILE* trace = stdout);
    ~RoadPlayer() override;
    RoadPlayer(const RoadPlayer&) = delete;
    RoadPlayer& operator=(const RoadPlayer&) = delete;

    // 0 when the road ended as the options expect, 1 when it did not, 2 when it could not start.
    int run();
    // The road went to the background at --suspend-at-phase: the caller ends the process at
    // once, as the device kills it, with nothing more written.
    bool suspended() const { return end_ == End::SUSPENDED; }

    static constexpr int kSettleFrames = 30;  // quiet frames before a road may end
    static constexpr int kTapDelayFrames = 15;  // quiet frames before a tap, as a player looks first

    // --- RoadContext
    engine::Scene* runningScene() const override { return scenes_.runningScene(); }
    int sceneId() const override { return scenes_.runningId(); }
    HostWebView& webView() override { return webView_; }
    double now() const override;
    unsigned long long requestCount() const override { return requests_.size(); }
    unsigned long long sceneChangeCount() const override { return sceneChanges_; }
    RoadMemory& memory() override { return memory_; }
    void trace(const std::string& line) override;
    void tap(const std::string& what, const engine::Vec2& at) override;
    void touch(const engine::Vec2& at) override;
    void endRoad() override;

private:
    bool loadRoad(std::string* error);
    bool setUp(std::string* error);
    void step();
    void observe();
    void seedSoundTable();
    // "music FILE" whenever the music playing changes.
    void observeMusic();
    // "webview cookies deleted" whenever the game empties the web view's cookie store.
    void observeCookies();
    void observeTransfers();
    void observeLog();
    void play();
    bool isBusy() const;
    void checkEnd();
    int verdict();
    std::string shortUrl(const std::string& url) const;

    HostOptions options_;
    std::FILE* out_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::shared_ptr<HostActivity> activity_;
    std::shared_ptr<TracingTransport> transport_;
    ScreenTextWatcher screenTexts_;
    HostWebView webView_;
    SceneTracker scenes_;
    AlertWatcher alerts_;
    std::unique_ptr<RoadScriptPlayer> road_;
    std::unique_ptr<BattleWatcher> battle_;
    std::unique_ptr<TutorialWatcher> tutorial_;
    std::map<int, TutorialAutoplay::Rule> tutorialRules_;  // the road file's tutorial-step rules
    RoadMemory memory_;
    std::string lastAlertKind_;
    std::string lastMusic_;
    size_t cookieDeletions_ = 0;
    static constexpr const char* kSoundTable = "sounds/mapping.plist";
    std::vector<std::string> requests_;
    std::set<std::string> loggedOnce_;

    unsigned long long frames_ = 0;
    unsigned long long lastActivity_ = 0;
    unsigned long long sceneChanges_ = 0;  // built scene changes
    End end_ = End::NONE;
    std::string endPage_;
    bool endedOnAlert_ = false;
};

}  // namespace host
