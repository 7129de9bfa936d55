#include "feature/UnitMixLayer.h"

#include "engine/ui/Button.h"
#include "feature/FeatureSkipButton.h"
#include "feature/UnitMixData.h"
#include "feature/UnitMixMaterialLayer.h"
#include "feature/UnitMixResultLayer.h"
#include "feature/UnitMixScene.h"

UnitMixLayer* UnitMixLayer::create() { return engine::createWith<UnitMixLayer>(); }

UnitMixLayer::~UnitMixLayer() {
    engine::safeRelease(materialLayer_);
    engine::safeRelease(resultLayer_);
}

void UnitMixLayer::setMaterialLayer(UnitMixMaterialLayer* layer) { engine::assignRetained(materialLayer_, layer); }

void UnitMixLayer::setResultLayer(UnitMixResultLayer* layer) { engine::assignRetained(resultLayer_, layer); }

std::string UnitMixLayer::resultUrl() const {
    const UnitMixScene* scene = FeatureScene::runningAs<UnitMixScene>();
    return scene && scene->getData() ? scene->getData()->getResultUrl() : std::string();
}

void UnitMixLayer::onEnter() {
    const UnitMixScene* scene = FeatureScene::runningAs<UnitMixScene>();
    const UnitMixData* data = scene ? scene->getData() : nullptr;
    const bool build = data && !built_;
    if (build) {
        built_ = true;
        setMaterialLayer(UnitMixMaterialLayer::createFromCcbiWithData(data));
        addUnlessParented(materialLayer_);
        skipButton_ = FeatureSkipButton::create(engine::ControlCallback(this, &UnitMixLayer::onPressButtonToSkip));
        if (skipButton_) addChild(skipButton_, FeatureSkipButton::kZOrder, FeatureSkipButton::kTag);
        setResultLayer(UnitMixResultLayer::createFromCcbi());
    }
    FeatureContentsLayer::onEnter();
    // No file for the count: the result follows as if the materials had played.
    if (build && !materialLayer_) materialsEnded();
}

void UnitMixLayer::materialsEnded() {
    if (materialLayer_ && materialLayer_->getParent()) {
        materialLayer_->removeFromParent();
        setMaterialLayer(nullptr);
    }
    if (resultLayer_)
        addUnlessParented(resultLayer_);
    else
        setLastState(true);  // no result file: nothing more to wait for
}

void UnitMixLayer::onPressButtonToSkip(engine::RefObject*, engine::ControlEvent) {
    if (getLastState()) {
        leave();
        return;
    }
    if (materialLayer_ && materialLayer_->getParent()) materialLayer_->removeFromParent();
    if (!resultLayer_) {
        setLastState(true);
        return;
    }
    addUnlessParented(resultLayer_);
    resultLayer_->stopAllActions();
    resultLayer_->updateFinishLoop();
}

void UnitMixLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    engine::RefPtr<engine::Node> keep(node);
    if (node && node == materialLayer_ && name == "start") materialsEnded();
    if (node && node == resultLayer_ && name == "loop") setLastState(true);
    FeatureContentsLayer::completedAnimationSequenceNamed(name, node);
}
