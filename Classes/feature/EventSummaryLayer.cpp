/*
 * Steps through the numbered timelines of an event's recap and returns to the web hub after the
 * closing one. onEnter starts the first timeline, completedAnimationSequenceNamed marks it as
 * finished, and the next tap goes through nextTalk to the following number. The flags decide what
 * a tap does: wait, advance or leave.
 */
#include "feature/EventSummaryLayer.h"

#include "feature/EventSummaryData.h"
#include "feature/EventSummaryScene.h"

EventSummaryLayer* EventSummaryLayer::create() { return engine::createWith<EventSummaryLayer>(); }

std::string EventSummaryLayer::fileOfEvent(int eventId) {
    return "ccbi/eventsummary/EventSummaryLayer" + std::to_string(eventId) + ".ccbi";
}

EventSummaryLayer* EventSummaryLayer::createFromCcbiWithEventId(int eventId) {
    return readLayer<EventSummaryLayer>(fileOfEvent(eventId), kClassName);
}

// Without a running EventSummaryScene no timeline is started.
void EventSummaryLayer::onEnter() {
    if (EventSummaryScene* scene = FeatureScene::runningAs<EventSummaryScene>())
        setupTalkWithSceneDataAndIndex(scene->getData(), talkIndex_);
    FeatureCcbLayer::onEnter();
}

void EventSummaryLayer::setupTalkWithSceneDataAndIndex(EventSummaryData*, int) { playTalk(); }

void EventSummaryLayer::playTalk() {
    // With timelines "1" and "2", the tap after "2" asks for "3", gets false and falls through to
    // the closing.
    if (runTimeline(std::to_string(talkIndex_))) return;
    // The first missing number ends the recap; the animation manager is never asked for it.
    runTimeline(kClosing);
    lastFlg_ = true;
}

void EventSummaryLayer::nextTalk() {
    EventSummaryScene* scene = FeatureScene::runningAs<EventSummaryScene>();
    if (!scene || left_) return;
    // Tested before the waiting flag, so a tap can leave while the closing timeline still plays.
    if (lastFlg_) {
        // Set before the hand-over, so further taps don't ask for the hub again.
        left_ = true;
        const EventSummaryData* data = scene->getData();
        FeatureScene::returnToWebHub(data ? data->getResultUrl() : std::string());
        return;
    }
    if (!nowLoopFlg_) return;  // a timeline still plays
    ++talkIndex_;
    playTalk();
    // Blocks taps until the new timeline is reported as finished.
    nowLoopFlg_ = false;
}

void EventSummaryLayer::onPressToNext(engine::RefObject*, engine::ControlEvent) { nextTalk(); }

void EventSummaryLayer::onPressToSkip(engine::RefObject*, engine::ControlEvent) {
    // nextTalk increments before it plays, so -1 becomes 0 and timeline "0" runs. While a scene
    // still plays the index stays as it is and nextTalk ignores the press.
    if (!lastFlg_ && nowLoopFlg_) talkIndex_ = -1;
    nextTalk();
}

engine::ControlCallback EventSummaryLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressToNext") return engine::ControlCallback(this, &EventSummaryLayer::onPressToNext);
    if (name == "onPressToSkip") return engine::ControlCallback(this, &EventSummaryLayer::onPressToSkip);
    return {};
}

void EventSummaryLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // A timeline reported for another node leaves the flags alone and is just passed up.
    if (node == this) {
        // Substring tests, as the files name their timelines: "1" or "last_loop" finished
        // waits for a tap; "last" finished closes.
        if (std::string("loop").find(name) == std::string::npos) nowLoopFlg_ = true;
        if (std::string("last").find(name) != std::string::npos) lastFlg_ = true;
    }
    passToNearestAncestor(this, name, node);
}
