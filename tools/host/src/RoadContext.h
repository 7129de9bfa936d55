#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Scene;
}

namespace host {

class HostWebView;

// What the host keeps across steps and scenes for the steps that share it.
struct RoadMemory {
    double lastStartPress = -1;           // game time of the last start press, -1 before
    unsigned long long followedPage = 0;  // serial of the last page whose link was followed
    std::string startProblem;             // why the title's start button was not found last time
    bool sendFriendRequest = false;       // --friend send: the result's friend page sends
};

// What the steps and probes of a road file reach of the host. The host calls a step only
// while it is idle in the step's scene; probes are asked once a frame.
class RoadContext {
public:
    virtual ~RoadContext() = default;

    // --- Queries
    virtual engine::Scene* runningScene() const = 0;
    virtual int sceneId() const = 0;
    virtual HostWebView& webView() = 0;
    // Seconds of game time.
    virtual double now() const = 0;
    // Game-server requests answered so far, and running-scene changes so far.
    virtual unsigned long long requestCount() const = 0;
    virtual unsigned long long sceneChangeCount() const = 0;
    virtual RoadMemory& memory() = 0;

    // --- Commands
    // One trace line (masked like every other).
    virtual void trace(const std::string& line) = 0;
    // A finger's tap at a point in design coordinates, through the touch dispatcher, traced
    // as "<what> at (x, y)".
    virtual void tap(const std::string& what, const engine::Vec2& at) = 0;
    // The same touch without a trace line, for a step that traced its own.
    virtual void touch(const engine::Vec2& at) = 0;
    // Ends the road as scripted, on whatever page or alert is showing.
    virtual void endRoad() = 0;
};

}  // namespace host
