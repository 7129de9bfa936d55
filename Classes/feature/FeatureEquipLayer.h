#pragma once

#include <string>

#include "feature/FeatureCcbLayer.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

// What crafting and refining show of the equipment: "equipSprite" gets the equipment's
// picture on entering; the file's "start" plays by itself. Finished timelines are passed
// up to the contents layer.
class FeatureEquipLayer : public FeatureCcbLayer {
public:
    ~FeatureEquipLayer() override;

    static std::string equipPicture(int equipId) { return "phtml/sp/image/eq/ss/" + std::to_string(equipId) + ".png"; }

    virtual engine::Sprite* getEquipSprite() const { return equipSprite_; }

    void onEnter() override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    using FeatureCcbLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

protected:
    // The running scene's equipment id; false without a record.
    virtual bool equipId(int* id) const = 0;

private:
    engine::Sprite* equipSprite_ = nullptr;  // retained
};
