/*
 * Shows the reward picture of one mission in a pop-up read from a scene file. Reading the file
 * binds the sprite through onAssignCCBMemberVariable, and only then can the picture be set from
 * the cleared mission's number. When the "start" animation ends, the pop-up marks itself finished
 * and passes the event up to its ancestors.
 */
#include "feature/BeginnerMissionGetItemLayer.h"

#include "engine/gfx/Sprite.h"
#include "feature/BeginnerMissionData.h"
#include "feature/FeatureSceneFiles.h"

BeginnerMissionGetItemLayer* BeginnerMissionGetItemLayer::create() {
    return engine::createWith<BeginnerMissionGetItemLayer>();
}

BeginnerMissionGetItemLayer* BeginnerMissionGetItemLayer::createFromCcbiWithData(const BeginnerMissionData* data) {
    BeginnerMissionGetItemLayer* popup = readLayer<BeginnerMissionGetItemLayer>(kFile, kClassName);
    if (popup && data) popup->setupWithPosition(data->getClearNo());
    return popup;
}

BeginnerMissionGetItemLayer::~BeginnerMissionGetItemLayer() { engine::safeRelease(itemSprite_); }

void BeginnerMissionGetItemLayer::setupWithPosition(int n) {
    FeatureSceneFiles::setPicture(itemSprite_, itemPicture(n));
}

bool BeginnerMissionGetItemLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name,
                                                            engine::Node* node) {
    return bindMember(name, node, "itemSprite", itemSprite_);
}

void BeginnerMissionGetItemLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // The flag is set before the event is passed on, so an ancestor that reacts to it already sees
    // the pop-up as finished.
    if (node == this && name == "start") runAnimationFinish_ = true;
    passToNearestAncestor(this, name, node);
}
