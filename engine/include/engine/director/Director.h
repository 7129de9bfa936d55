#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Scene;
class Transition;
class View;

// The frame loop and the scene stack.
//
// Scene changes are requests: each is applied at the start of the next step, before
// anything is updated, so no scene is torn down inside its own callback and the running
// scene stays the old one until then. Consecutive replaces collapse (the last wins;
// the earlier pending scene is released without entering); other requests apply in order.
//
// step(dt): nothing when stopped or ended; apply the pending changes; scaled dt =
// dt x time scale; scheduler pass (actions, updates, timers); drain the main-thread
// queue; drain the main autorelease pool; count the frame.
class Director {
public:
    static Director& shared();

    // --- View and timing
    void setView(View* view);  // retained
    View* view() const { return view_; }
    bool hasView() const { return view_ != nullptr; }
    float contentScaleFactor() const { return contentScale_; }
    void setContentScaleFactor(float scale);
    // The design size (640 x 960 without a view).
    Size windowSize() const;
    Size windowSizeInPixels() const;
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    bool isDisplayingStats() const { return displayStats_; }
    void setDisplayStats(bool on);
    double animationInterval() const { return interval_; }  // seconds per frame, 1/30 at start
    void setAnimationInterval(double seconds);
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Recorded; runs the caches' purge hooks (fonts, textures, frames), then forgets the
    // resolved full paths.
    void purgeCachedData();
    void addPurgeHook(const std::string& name, std::function<void()> hook);

    // --- Scene stack (all pending until the next step)
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Popping the last scene ends the director.
    void popScene();
    void popToRootScene();
    // n <= 0 ends; n at or above the depth does nothing; otherwise pops down to n scenes.
    void popToSceneStackLevel(int level);
    // Exits the running scene and clears the stack at the next step.
    void end();

    Scene* runningScene() const;
    // The scene the next step will switch to, or null.
    Scene* pendingScene() const;
    bool hasPendingChange() const { return !pending_.empty(); }
    size_t stackDepth() const { return stack_.size(); }
    const std::vector<Scene*>& sceneStack() const { return stack_; }
    bool ended() const { return ended_; }
    bool isInTransition() const;

    // --- The frame
    void step();  // one animation interval
    void step(float dt);
    unsigned long long frameCount() const { return frames_; }
    // Tests: each step also advances the manual clock by dt (off by default).
    void setAdvancesClock(bool on) { advancesClock_ = on; }

    // A transition asks for its switch to be finished at the next step.
    void requestTransitionFinish(Transition* transition);

    void resetForTests();

private:
    enum class Op { Run, Replace, Push, Pop, PopToLevel, End };
    struct Request {
        Op op;
        Scene* scene;  // retained
        int level;
    };

    void request(Op op, Scene* scene, int level);
    void applyPending();
    void apply(const Request& r);
    void enterScene(Scene* incoming, Scene* outgoing, bool cleanupOutgoing);
    void finishTransition();
    void popDownTo(size_t depth);
    void applyEnd();
    void clearStack();
    void record(const char* op, const Scene* scene);

    View* view_ = nullptr;
    float contentScale_ = 1.0f;
    bool displayStats_ = false;
    double interval_ = 1.0 / 30;
    bool animating_ = true;
    bool ended_ = false;
    bool advancesClock_ = false;
    unsigned long long frames_ = 0;
    std::vector<Scene*> stack_;  // retained; back() is running
    std::vector<Request> pending_;
    Transition* finishing_ = nullptr;  // the transition asking to finish
    bool transitionIsPush_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> purgeHooks_;
};

}  // namespace engine
