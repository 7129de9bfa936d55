#pragma once

#include <string>

#include "app/framework/VQLayer.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SelectorResolver.h"

namespace engine {
class TextLabel;
class TimelinePlayer;
}  // namespace engine

// The long-loading animation of "ccbi/loading/LoadingLongLayer.ccbi": counts up to its
// maximum in "m_nowLoad"; each tap on "tappedSpace" plays another of its three timelines.
class TestLoadingLayer : public VQLayer, public engine::MemberAssigner, public engine::SelectorResolver {
public:
    static constexpr const char* kSourceFile = "jni/../../Classes/TestLoadingLayer";

    static TestLoadingLayer* create();
    ~TestLoadingLayer() override;

    engine::TextLabel* getNowLoadLabel() const { return nowLoad_; }
    engine::TextLabel* getMaxLoadLabel() const { return maxLoad_; }
    int getLastTimelineIndex() const { return lastIndex_; }
    engine::TimelinePlayer* getAnimationManager() const { return animationManager_; }

    // Retained; the previous one is released.
    void setAnimationManager(engine::TimelinePlayer* manager);
    // Current value 0, maximum max.
    void setText(float max);
    // True once now reaches the maximum.
    bool updateLoad(float now);
    void tappedSpace(engine::RefObject* sender);
    // Another timeline index than the last one, at random.
    void changeTimeLineRandom();
    void changeTimeline(int index);
    static const char* timelineName(int index);

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;

private:
    float now_ = 0;
    float max_ = 0;
    engine::TextLabel* nowLoad_ = nullptr;  // retained, like the one below
    engine::TextLabel* maxLoad_ = nullptr;
    engine::TimelinePlayer* animationManager_ = nullptr;  // retained
    int lastIndex_ = -1;
};

// Makes TestLoadingLayer nodes for the scene file.
class LoadingBuilderLoader : public engine::NodeLoader {
public:
    static LoadingBuilderLoader* loader();
    engine::Node* createNode() override;
};
