#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefObject.h"
#include "engine/scenefile/KeyframeCallback.h"
#include "engine/scenefile/SceneDocument.h"

namespace engine {

class Node;
class TimelineDelegate;

// Plays the named timelines of one scene-file root (what the game calls the reader's
// animation manager). The root retains its player; the player holds only a weak
// reference to the root. Time is the root's own scheduled time: scaled, advancing only
// while the root is on stage and not paused; the root's cleanup stops the player
// without a completion. Stopping the root's actions does not touch its timelines.
class TimelinePlayer : public RefObject {
public:
    // The player the reader attached to a root; null for any other node.
    static TimelinePlayer* of(const Node* root);
    ~TimelinePlayer() override;

    Node* root() const { return root_; }  // null once the root is gone
    bool hasTimeline(const std::string& name) const;
    std::vector<std::string> timelineNames() const;  // file order
    // The running timeline's name, or "" when none runs.
    std::string runningTimelineName() const;
    float runningTime() const;  // seconds into the running timeline; 0 when none
    TimelineDelegate* delegate() const { return delegate_; }

    // Starts a timeline from its beginning, replacing the running one without a
    // completion. The tween (seconds) has no effect headless. Throws TimelineNotFound
    // for a name the file lacks.
    void runTimeline(const std::string& name, float tween = 0);
    // Stops the running timeline without a completion.
    void stop();
    // Not retained.
    void setDelegate(TimelineDelegate* delegate) { delegate_ = delegate; }

    // Test hooks. completeNow runs the named timeline when it is not the running one
    // (throwing like runTimeline), fires its remaining keyframes and completes it.
    void completeNow(const std::string& name);
    // Calls the first callback keyframe with that selector (running timeline first, then
    // file order); false when no keyframe has it or it resolved to nothing.
    bool fireCallback(const std::string& selector);

    // At completion: the running timeline is cleared, then its chained timeline starts,
    // then the delegate is told the completed name.

    // Waits, while a timeline runs on a root off stage, for the root to enter the stage.
    void update(float dt) override;

private:
    friend class SceneFileReader;
    friend class TimelineLink;

    static TimelinePlayer* create(std::shared_ptr<const SceneDocument> document, Node* root);
    TimelinePlayer() = default;
    void setKeyframeCallback(size_t timeline, size_t key, KeyframeCallback callback);
    KeyframeCallback& keyframeCallback(size_t timeline, size_t key) { return callbacks_[timeline][key]; }

    bool isPlaying() const;
    size_t indexOf(const std::string& name) const;  // kNone when unknown
    void start(size_t timeline);
    void startClock();
    void tick(float dt);
    // Fires due keyframes up to the time; false when one of them started or stopped a timeline.
    bool fireKeyframesUpTo(float time);
    void complete();
    void stopClock();
    void rootGone();

    std::shared_ptr<const SceneDocument> document_;
    std::vector<std::vector<KeyframeCallback>> callbacks_;  // per timeline, parallel to its keys
    Node* root_ = nullptr;                                   // weak
    TimelineDelegate* delegate_ = nullptr;                   // weak
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t running_ = kNone;                                 // timeline index
    float time_ = 0;
    size_t nextCallback_ = 0;
    size_t nextSound_ = 0;
    unsigned generation_ = 0;  // moves on whenever a timeline starts or stops
};

}  // namespace engine
