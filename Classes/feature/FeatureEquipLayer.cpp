/*
 * Fills the equipment sprite in two steps: reading the scene file binds and retains it, then
 * entering sets the picture for the id a subclass supplies. Without an id the sprite is left
 * alone.
 */
#include "feature/FeatureEquipLayer.h"

#include "engine/gfx/Sprite.h"
#include "feature/FeatureSceneFiles.h"

FeatureEquipLayer::~FeatureEquipLayer() { engine::safeRelease(equipSprite_); }

void FeatureEquipLayer::onEnter() {
    FeatureCcbLayer::onEnter();
    int id = 0;
    if (equipId(&id)) FeatureSceneFiles::setPicture(equipSprite_, equipPicture(id));
}

bool FeatureEquipLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    return bindMember(name, node, "equipSprite", equipSprite_);
}

void FeatureEquipLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    passToNearestAncestor(this, name, node);
}
