/*
 * Runs the crafting outcome in two stages: entering prepares the material and result layers, and
 * finished "start" timelines move the screen on.
 */
#include "feature/EquipMakeLayer.h"

#include "feature/EquipMakeData.h"
#include "feature/EquipMakeMissLayer.h"
#include "feature/EquipMakeSuccessLayer.h"

EquipMakeLayer* EquipMakeLayer::create() { return engine::createWith<EquipMakeLayer>(); }

void EquipMakeLayer::onEnter() {
    const EquipMakeData* data = record();
    // built_ keeps a later enter from making the layers twice. The local copy is still needed
    // after the base call, when built_ is already true.
    const bool build = data && !built_;
    if (build) {
        built_ = true;
        setMaterialLayer(EquipMakeMaterialLayer::createFromCcbiWithData(data));
        addUnlessParented(getMaterialLayer());
        if (data->getIsSuccess() == 1)
            setResultLayer(EquipMakeSuccessLayer::createFromCcbi());
        else
            setResultLayer(EquipMakeMissLayer::createFromCcbi());
    }
    FeatureStagedLayer::onEnter();
    // No file for the count: the result follows as if the materials had played.
    if (build && !getMaterialLayer()) showResult();
}

void EquipMakeLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    if (name == "start" && node) {
        // Both layers report a timeline called "start", so the node tells which stage has ended.
        if (node == getMaterialLayer()) showResult();
        if (node == getResultLayer()) setLastState(true);
    }
    FeatureStagedLayer::completedAnimationSequenceNamed(name, node);
}
