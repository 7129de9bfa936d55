/*
 * Shows a rising load value in two labels and plays timelines on request. The scene file's loader
 * supplies the labels through onAssignCCBMemberVariable and the tap handler through
 * onResolveCCBCCMenuItemSelector. The owner then calls setText once for the maximum and updateLoad
 * for each new value, whose result says when to stop. Labels and timeline player are held by
 * reference count, and the code copes with their absence.
 */
#include "devtools/TestLoadingLayer.h"

#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/platform/Random48.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/text/TextLabel.h"

namespace {

std::string oneDecimal(float value) {
    char text[32];
    // The size limit makes snprintf cut off a very large value instead of writing past the buffer;
    // 3.14 becomes "3.1".
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Retaining before releasing matters when the slot already holds the same label: the other order
// could destroy it in between. Passing null just empties the slot, as the destructor does.
void keep(engine::TextLabel*& slot, engine::TextLabel* label) {
    if (label) label->retain();
    if (slot) slot->release();
    slot = label;
}

}  // namespace

TestLoadingLayer* TestLoadingLayer::create() { return engine::createWith<TestLoadingLayer>(); }

TestLoadingLayer::~TestLoadingLayer() {
    keep(nowLoad_, nullptr);
    keep(maxLoad_, nullptr);
    if (animationManager_) animationManager_->release();
}

void TestLoadingLayer::setAnimationManager(engine::TimelinePlayer* manager) {
    // Same order as in keep, so that setting the current player again does not destroy it.
    if (manager) manager->retain();
    if (animationManager_) animationManager_->release();
    animationManager_ = manager;
}

void TestLoadingLayer::setText(float max) {
    now_ = 0;
    max_ = max;
    if (nowLoad_) nowLoad_->setString(oneDecimal(0));
    if (maxLoad_) maxLoad_->setString(oneDecimal(max));
}

bool TestLoadingLayer::updateLoad(float now) {
    now_ = now;
    // The end is reported before the label is written, so the label keeps the last value below the
    // maximum: with a maximum of 10, 9.94 shows "9.9" and 10.01 only returns true.
    if (now >= max_) return true;
    if (nowLoad_) nowLoad_->setString(oneDecimal(now));
    return false;
}

void TestLoadingLayer::tappedSpace(engine::RefObject* /*sender*/) { changeTimeLineRandom(); }

void TestLoadingLayer::changeTimeLineRandom() {
    // lastIndex_ starts at -1, which guarantees at least one draw. Later draws repeat until the
    // index differs, so after 1 the result is 0 or 2.
    int index = lastIndex_;
    while (index == lastIndex_) index = static_cast<int>(engine::Random48::shared().nextIndex(3));
    lastIndex_ = index;
    changeTimeline(index);
}

const char* TestLoadingLayer::timelineName(int index) {
    switch (index) {
        case 0: return "Default Timeline";
        case 1: return "jump";
        case 2: return "tumble";
        default: return "Default timeline";
    }
}

// Leaves lastIndex_ alone, so a timeline started directly does not count as the last one for the
// random choice.
void TestLoadingLayer::changeTimeline(int index) {
    if (animationManager_) animationManager_->runTimeline(timelineName(index), 0);
}

bool TestLoadingLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name,
                                                 engine::Node* node) {
    if (target != this) return false;
    if (name != "m_nowLoad" && name != "m_maxLoad") return false;
    auto* label = dynamic_cast<engine::TextLabel*>(node);
    if (!label) engine::Log::softAssertFailed(kSourceFile, "onAssignCCBMemberVariable", 0, name + " is no text label");
    // A node of the wrong type has become null by now, so after the log entry the slot is emptied
    // and the name still counts as handled.
    keep(name == "m_nowLoad" ? nowLoad_ : maxLoad_, label);
    return true;
}

engine::MenuCallback TestLoadingLayer::onResolveCCBCCMenuItemSelector(engine::RefObject* target,
                                                                     const std::string& name) {
    if (target == this && name == "tappedSpace") return engine::MenuCallback(this, &TestLoadingLayer::tappedSpace);
    // An empty callback means that this layer has no handler for the name.
    return {};
}

engine::ControlCallback TestLoadingLayer::onResolveCCBCCControlSelector(engine::RefObject* /*target*/,
                                                                       const std::string& /*name*/) {
    return {};
}

LoadingBuilderLoader* LoadingBuilderLoader::loader() { return engine::autoreleased(new LoadingBuilderLoader()); }

engine::Node* LoadingBuilderLoader::createNode() { return TestLoadingLayer::create(); }
