/*
 * Shows the outcome of a refining in a single stage: entering picks the success or miss layer, and
 * the end of its "start" sets the last state. The record is fetched from the running scene when
 * needed.
 */
#include "feature/EquipRefineLayer.h"

#include "feature/EquipRefineData.h"
#include "feature/EquipRefineMissLayer.h"
#include "feature/EquipRefineScene.h"
#include "feature/EquipRefineSuccessLayer.h"

EquipRefineLayer* EquipRefineLayer::create() { return engine::createWith<EquipRefineLayer>(); }

EquipRefineLayer::~EquipRefineLayer() { engine::safeRelease(contentLayer_); }

void EquipRefineLayer::setContentLayer(FeatureEquipLayer* layer) { engine::assignRetained(contentLayer_, layer); }

std::string EquipRefineLayer::resultUrl() const {
    const EquipRefineScene* scene = FeatureScene::runningAs<EquipRefineScene>();
    // Empty when no refining scene runs or it has no record.
    return scene && scene->getData() ? scene->getData()->getResultUrl() : std::string();
}

void EquipRefineLayer::onEnter() {
    const EquipRefineScene* scene = FeatureScene::runningAs<EquipRefineScene>();
    const EquipRefineData* data = scene ? scene->getData() : nullptr;
    // The content layer doubles as the built mark: once made it is kept on later enters, while a
    // failed read is tried again.
    if (data && !contentLayer_) {
        if (data->getIsSuccess() == 1)
            setContentLayer(EquipRefineSuccessLayer::createFromCcbi());
        else
            setContentLayer(EquipRefineMissLayer::createFromCcbi());
        if (contentLayer_)
            addUnlessParented(contentLayer_);
        else
            setLastState(true);  // no file: nothing to wait for
    }
    FeatureContentsLayer::onEnter();
}

void EquipRefineLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // The null test matters: without it a null node would match a content layer that was never
    // made.
    if (name == "start" && node && node == contentLayer_) setLastState(true);
    FeatureContentsLayer::completedAnimationSequenceNamed(name, node);
}
