#pragma once

#include <string>

#include "engine/gfx/Sprite.h"
#include "feature/FeatureCcbLayer.h"

class BeginnerMissionData;

// One mission's panel on the board, from "ccbi/beginnermission/BeginnerMissionPanelLayer.ccbi":
// "light" marks the mission just cleared, "get" plays its clear. Finished timelines are
// passed up to the board.
class BeginnerMissionPanelLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "BeginnerMissionPanelLayer";
    static constexpr const char* kFile = "ccbi/beginnermission/BeginnerMissionPanelLayer.ccbi";

    static BeginnerMissionPanelLayer* create();
    static BeginnerMissionPanelLayer* createFromCcbiWithData(BeginnerMissionData* data, int n);
    ~BeginnerMissionPanelLayer() override;

    static std::string panelPicture(int n) {
        return "phtml/img/swf/beginnermission/panel" + std::to_string(n) + ".png";
    }

    virtual engine::Sprite* getPanelSprite() const { return panelSprite_; }
    virtual void setPanelSprite(engine::Sprite* sprite) { engine::assignRetained(panelSprite_, sprite); }

    // The panel picture of mission n.
    void setupWithData(BeginnerMissionData* data, int n);
    void runLight();
    void runClearAnimation();

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    using FeatureCcbLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

private:
    engine::Sprite* panelSprite_ = nullptr;  // retained
};
