#pragma once

#include <string>
#include <vector>

#include "feature/FeatureCcbLayer.h"

namespace engine {
class Sprite;
}

// The materials step of crafting, fusion and evolution, read from the file of the
// material count ("..._<count>.ccbi"). On entering, the first count bound sprites of
// "material1Sprite" ... "material10Sprite" (in member order, unbound ones skipped) get
// their pictures, and "unitSprite" the base card when the screen has one; sprites missing
// for the count are skipped. Its "start" plays by itself; every finished timeline is
// passed up to the contents layer.
class FeatureMaterialLayer : public FeatureCcbLayer {
public:
    static constexpr int kMaterialSlots = 10;

    ~FeatureMaterialLayer() override;

    // --- Queries
    // The member "material<index + 1>Sprite", null when unbound or outside 0 to 9.
    engine::Sprite* getMaterialSprite(int index) const;
    engine::Sprite* getUnitSprite() const { return unitSprite_; }
    // The bound material sprites in member order; filled on enter, emptied on exit.
    const std::vector<engine::Sprite*>& getSpriteArray() const { return spriteArray_; }

    void onEnter() override;
    void onExit() override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    using FeatureCcbLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

    static std::string fileForCount(const std::string& stem, int count) {
        return stem + std::to_string(count) + ".ccbi";
    }

protected:
    // With bindsUnit, "unitSprite" is a member too.
    explicit FeatureMaterialLayer(bool bindsUnit) : bindsUnit_(bindsUnit) {}

    // From the running scene's record; 0 without one.
    virtual int materialCount() const = 0;
    virtual std::string materialPicture(int index) const = 0;
    // Empty: "unitSprite" keeps the file's picture.
    virtual std::string unitPicture() const { return std::string(); }

private:
    const bool bindsUnit_;
    engine::Sprite* materialSprites_[kMaterialSlots] = {};  // each bound member retained
    engine::Sprite* unitSprite_ = nullptr;
    std::vector<engine::Sprite*> spriteArray_;  // the members above, not retained again
};
