#pragma once

#include <string>

#include "feature/FeatureCcbLayer.h"

class EventSummaryData;

// The recap of one event, read from "ccbi/eventsummary/EventSummaryLayer<id>.ccbi": its
// timelines "1", "2", ... are the recap's scenes, one per tap once the one before has
// finished; the first missing number plays the closing "last_loop", after which a tap
// returns to the hub with the record's result URL. Skip, while waiting, plays "0" (or the
// closing when the file has none); after the closing has started it leaves at once.
// A file without "last_loop" closes at once, so the next tap leaves.
class EventSummaryLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "EventSummaryLayer";
    static constexpr const char* kClosing = "last_loop";

    static EventSummaryLayer* create();
    static EventSummaryLayer* createFromCcbiWithEventId(int eventId);
    static std::string fileOfEvent(int eventId);

    // --- Queries
    virtual int getTalkIndex() const { return talkIndex_; }
    virtual void setTalkIndex(int index) { talkIndex_ = index; }
    // The closing timeline is playing or has played: the next tap leaves.
    virtual bool getLastFlg() const { return lastFlg_; }
    // A scene timeline has finished and the layer waits for a tap.
    virtual bool getNowLoopFlg() const { return nowLoopFlg_; }

    // --- Commands
    void onEnter() override;
    // Runs the timeline named by the talk index; the arguments do not choose it.
    void setupTalkWithSceneDataAndIndex(EventSummaryData* data, int index);
    void nextTalk();
    void onPressToNext(engine::RefObject* sender, engine::ControlEvent event);
    void onPressToSkip(engine::RefObject* sender, engine::ControlEvent event);

    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    // Sets the waiting and closing flags by the finished name, then passes it upward.
    using FeatureCcbLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

private:
    // The talk index's timeline, or the closing one when the file lacks it.
    void playTalk();

    int talkIndex_ = 1;
    bool lastFlg_ = false;
    bool nowLoopFlg_ = false;
    bool left_ = false;
};
