#pragma once

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AlertWatcher.h"
#include "BoundControlFinder.h"
#include "HostOptions.h"
#include "HostWebView.h"
#include "SceneTracker.h"

namespace host {

class HostActivity;
class TracingTransport;

// Plays the Java activity for one run: sets the platform up, calls the load hook and the
// native-init entry point, then runs the frame loop until the road ends. With autoplay it
// presses the title's start button by a touch and follows the links that pages mark for
// autoplay. One trace line per scene change, server request, page load, native command and
// alert; never the account token.
//
// The road ends on a page without an autoplay link or on an alert, once nothing has moved
// for a second of game time; on the application's own end; or at the frame limit.
class RoadPlayer {
public:
    enum class End { NONE, PAGE, ALERT, APP_ENDED, FRAME_LIMIT };

    explicit RoadPlayer(HostOptions options, std::FILE* trace = stdout);
    ~RoadPlayer();
    RoadPlayer(const RoadPlayer&) = delete;
    RoadPlayer& operator=(const RoadPlayer&) = delete;

    // 0 when the road ended as the options expect, 1 when it did not, 2 when it could not start.
    int run();

    // Game time seconds the title's start waits between presses: its guard holds an
    // accepted press for 2 s, and the first press after that only reopens it.
    static constexpr double kRepressSeconds = 2.5;
    static constexpr int kSettleFrames = 30;  // quiet frames before a road may end
    static constexpr int kTapDelayFrames = 15;  // quiet frames before a tap, as a player looks first
    static constexpr const char* kStartFile = "ccbi/title/TitleLayer.ccbi";
    static constexpr const char* kStartSelector = "onPressButtonToGameStart";

private:
    bool setUp(std::string* error);
    void step();
    void observe();
    void observeTransfers();
    void observeLog();
    void autoplay();
    bool isBusy() const;
    void checkEnd();
    int verdict();
    void trace(const std::string& line);
    std::string shortUrl(const std::string& url) const;

    HostOptions options_;
    std::FILE* out_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::shared_ptr<HostActivity> activity_;
    std::shared_ptr<TracingTransport> transport_;
    HostWebView webView_;
    SceneTracker scenes_;
    AlertWatcher alerts_;
    BoundControlFinder startButton_;
    std::string lastAlertKind_;
    std::vector<std::string> requests_;
    std::set<std::string> loggedOnce_;

    unsigned long long frames_ = 0;
    unsigned long long lastActivity_ = 0;
    unsigned long long followedPage_ = 0;  // serial of the last page whose link was followed
    double lastPress_ = -1;                // game time of the last start press, -1 before
    std::string startProblem_;
    End end_ = End::NONE;
    std::string endPage_;
};

}  // namespace host
