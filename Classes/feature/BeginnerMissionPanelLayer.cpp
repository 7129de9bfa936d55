/*
 * Loads one mission's panel from its layout, gives it the picture of its mission number and plays
 * its timelines on request. The picture goes into a sprite that the layout binds, so it is set
 * after the read. The panel keeps no progress of its own: finished timelines go on to an ancestor.
 */
#include "feature/BeginnerMissionPanelLayer.h"

#include "engine/gfx/Sprite.h"
#include "feature/FeatureSceneFiles.h"

BeginnerMissionPanelLayer* BeginnerMissionPanelLayer::create() {
    return engine::createWith<BeginnerMissionPanelLayer>();
}

BeginnerMissionPanelLayer* BeginnerMissionPanelLayer::createFromCcbiWithData(BeginnerMissionData* data, int n) {
    BeginnerMissionPanelLayer* panel = readLayer<BeginnerMissionPanelLayer>(kFile, kClassName);
    if (panel) panel->setupWithData(data, n);
    return panel;
}

BeginnerMissionPanelLayer::~BeginnerMissionPanelLayer() { engine::safeRelease(panelSprite_); }

// The record is ignored; the number alone picks the picture, so 3 gives
// "phtml/img/swf/beginnermission/panel3.png".
void BeginnerMissionPanelLayer::setupWithData(BeginnerMissionData*, int n) {
    FeatureSceneFiles::setPicture(panelSprite_, panelPicture(n));
}

void BeginnerMissionPanelLayer::runLight() { runTimeline("light"); }

void BeginnerMissionPanelLayer::runClearAnimation() { runTimeline("get"); }

bool BeginnerMissionPanelLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name,
                                                          engine::Node* node) {
    return bindMember(name, node, "panelSprite", panelSprite_);
}

void BeginnerMissionPanelLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    passToNearestAncestor(this, name, node);
}
