#pragma once

#include <string>
#include <vector>

#include "feature/FeatureCcbLayer.h"
#include "feature/FeatureMaterialRecord.h"
#include "feature/FeatureScene.h"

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
    // A unit's card, and a material unit's small card.
    static std::string cardPicture(int cardId) { return "phtml/sp/image/card/char/" + std::to_string(cardId) + ".png"; }
    static std::string smallCardPicture(int cardId) {
        return "phtml/sp/image/card/flash/" + std::to_string(cardId) + ".png";
    }

protected:
    // With bindsUnit, "unitSprite" is a member too.
    explicit FeatureMaterialLayer(bool bindsUnit) : bindsUnit_(bindsUnit) {}

    // T's file for the record's count (T::kFileStem, T::kClassName); null without a record
    // or a file.
    template <class T>
    static T* readForCount(const FeatureMaterialRecord* record) {
        if (!record) return nullptr;
        return readLayer<T>(fileForCount(T::kFileStem, record->getMaterialNum()), T::kClassName);
    }
    // The record of the running scene S, null while another scene runs.
    template <class S>
    static const FeatureMaterialRecord* recordOfRunning() {
        const S* scene = FeatureScene::runningAs<S>();
        return scene ? scene->getData() : nullptr;
    }

    virtual const FeatureMaterialRecord* materialRecord() const = 0;
    // The picture of a material by its id.
    virtual std::string materialPicture(int materialId) const = 0;
    // Empty: "unitSprite" keeps the file's picture.
    virtual std::string unitPicture() const { return std::string(); }

private:
    const bool bindsUnit_;
    engine::Sprite* materialSprites_[kMaterialSlots] = {};  // each bound member retained
    engine::Sprite* unitSprite_ = nullptr;
    std::vector<engine::Sprite*> spriteArray_;  // the members above, not retained again
};
