/*
 * Binds the scene file's sprites by name, then on entering collects the bound ones into a list
 * without gaps and gives the leading ones their pictures. The record and the picture paths come
 * from subclasses. The members hold the references until the destructor; the list borrows the same
 * pointers and is emptied on exit.
 */
#include "feature/FeatureMaterialLayer.h"

#include <algorithm>

#include "engine/gfx/Sprite.h"
#include "feature/FeatureSceneFiles.h"

namespace {

const char* const kMaterialNames[FeatureMaterialLayer::kMaterialSlots] = {
    "material1Sprite", "material2Sprite", "material3Sprite", "material4Sprite", "material5Sprite",
    "material6Sprite", "material7Sprite", "material8Sprite", "material9Sprite", "material10Sprite",
};

}  // namespace

FeatureMaterialLayer::~FeatureMaterialLayer() {
    for (engine::Sprite*& sprite : materialSprites_) engine::safeRelease(sprite);
    engine::safeRelease(unitSprite_);
}

engine::Sprite* FeatureMaterialLayer::getMaterialSprite(int index) const {
    return index >= 0 && index < kMaterialSlots ? materialSprites_[index] : nullptr;
}

void FeatureMaterialLayer::onEnter() {
    FeatureCcbLayer::onEnter();
    spriteArray_.clear();
    // Skipping unbound members shifts the pairing: with "material2Sprite" unbound, spriteArray_[1]
    // is "material3Sprite" and gets the second material's picture. The list is filled before the
    // record check, so it is there even without a record.
    for (engine::Sprite* sprite : materialSprites_)
        if (sprite) spriteArray_.push_back(sprite);
    const FeatureMaterialRecord* record = materialRecord();
    if (!record) return;
    const std::string unit = unitPicture();
    if (!unit.empty()) FeatureSceneFiles::setPicture(unitSprite_, unit);
    // Sprites missing for the count are skipped.
    const int shown = std::min(record->getMaterialNum(), static_cast<int>(spriteArray_.size()));
    for (int i = 0; i < shown; ++i)
        FeatureSceneFiles::setPicture(spriteArray_[i], materialPicture(record->getMaterialId(i)));
}

void FeatureMaterialLayer::onExit() {
    spriteArray_.clear();
    FeatureCcbLayer::onExit();
}

bool FeatureMaterialLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    // Without bindsUnit_, "unitSprite" matches no material name either and is reported as not
    // bound.
    if (bindsUnit_ && bindMember(name, node, "unitSprite", unitSprite_)) return true;
    for (int i = 0; i < kMaterialSlots; ++i)
        if (bindMember(name, node, kMaterialNames[i], materialSprites_[i])) return true;
    return false;
}

void FeatureMaterialLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    passToNearestAncestor(this, name, node);
}
