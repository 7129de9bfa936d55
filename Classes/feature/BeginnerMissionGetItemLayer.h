#pragma once

#include <string>

#include "engine/gfx/Sprite.h"
#include "feature/FeatureCcbLayer.h"

class BeginnerMissionData;

// The reward pop-up, from "ccbi/beginnermission/BeginnerMissionGetItemLayer.ccbi": the
// reward picture of the mission just cleared; its "start" plays by itself, and the board
// waits for its end before a tap goes on.
class BeginnerMissionGetItemLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "BeginnerMissionGetItemLayer";
    static constexpr const char* kFile = "ccbi/beginnermission/BeginnerMissionGetItemLayer.ccbi";
    static constexpr int kTag = 111;

    static BeginnerMissionGetItemLayer* create();
    static BeginnerMissionGetItemLayer* createFromCcbiWithData(const BeginnerMissionData* data);
    ~BeginnerMissionGetItemLayer() override;

    static std::string itemPicture(int n) { return "phtml/img/swf/beginnermission/item" + std::to_string(n) + ".png"; }

    virtual engine::Sprite* getItemSprite() const { return itemSprite_; }
    virtual void setItemSprite(engine::Sprite* sprite) { engine::assignRetained(itemSprite_, sprite); }
    // Its "start" has finished.
    virtual bool getRunAnimationFinish() const { return runAnimationFinish_; }
    virtual void setRunAnimationFinish(bool finished) { runAnimationFinish_ = finished; }

    // The reward picture of mission n.
    void setupWithPosition(int n);

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    using FeatureCcbLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

private:
    engine::Sprite* itemSprite_ = nullptr;  // retained
    bool runAnimationFinish_ = false;
};
