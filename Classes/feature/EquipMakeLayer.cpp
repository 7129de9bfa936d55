#include "feature/EquipMakeLayer.h"

#include "feature/EquipMakeData.h"
#include "feature/EquipMakeMaterialLayer.h"
#include "feature/EquipMakeMissLayer.h"
#include "feature/EquipMakeScene.h"
#include "feature/EquipMakeSuccessLayer.h"

EquipMakeLayer* EquipMakeLayer::create() { return engine::createWith<EquipMakeLayer>(); }

EquipMakeLayer::~EquipMakeLayer() {
    engine::safeRelease(materialLayer_);
    engine::safeRelease(resultLayer_);
}

void EquipMakeLayer::setMaterialLayer(EquipMakeMaterialLayer* layer) { engine::assignRetained(materialLayer_, layer); }

void EquipMakeLayer::setResultLayer(FeatureEquipLayer* layer) { engine::assignRetained(resultLayer_, layer); }

std::string EquipMakeLayer::resultUrl() const {
    const EquipMakeScene* scene = FeatureScene::runningAs<EquipMakeScene>();
    return scene && scene->getData() ? scene->getData()->getResultUrl() : std::string();
}

void EquipMakeLayer::onEnter() {
    const EquipMakeScene* scene = FeatureScene::runningAs<EquipMakeScene>();
    const EquipMakeData* data = scene ? scene->getData() : nullptr;
    if (data && !materialLayer_ && !resultLayer_) {
        setMaterialLayer(EquipMakeMaterialLayer::createFromCcbiWithData(data));
        addUnlessParented(materialLayer_);
        if (data->getIsSuccess() == 1)
            setResultLayer(EquipMakeSuccessLayer::createFromCcbi());
        else
            setResultLayer(EquipMakeMissLayer::createFromCcbi());
    }
    FeatureContentsLayer::onEnter();
    // No file for the count: the result follows as if the materials had played.
    if (!materialLayer_) showResult();
}

void EquipMakeLayer::showResult() {
    if (resultLayer_)
        addUnlessParented(resultLayer_);
    else
        setLastState(true);  // no result file: nothing more to wait for
}

void EquipMakeLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    if (name == "start") {
        if (node && node == materialLayer_) showResult();
        if (node && node == resultLayer_) setLastState(true);
    }
    FeatureContentsLayer::completedAnimationSequenceNamed(name, node);
}
