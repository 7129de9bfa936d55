#include "feature/UnitEvolutionLayer.h"

#include "engine/ui/Button.h"
#include "feature/FeatureSkipButton.h"
#include "feature/UnitEvolutionData.h"
#include "feature/UnitEvolutionMaterialLayer.h"
#include "feature/UnitEvolutionResultLayer.h"
#include "feature/UnitEvolutionScene.h"

UnitEvolutionLayer* UnitEvolutionLayer::create() { return engine::createWith<UnitEvolutionLayer>(); }

UnitEvolutionLayer::~UnitEvolutionLayer() {
    engine::safeRelease(materialLayer_);
    engine::safeRelease(resultLayer_);
}

void UnitEvolutionLayer::setMaterialLayer(UnitEvolutionMaterialLayer* layer) {
    engine::assignRetained(materialLayer_, layer);
}

void UnitEvolutionLayer::setResultLayer(UnitEvolutionResultLayer* layer) { engine::assignRetained(resultLayer_, layer); }

std::string UnitEvolutionLayer::resultUrl() const {
    const UnitEvolutionScene* scene = FeatureScene::runningAs<UnitEvolutionScene>();
    return scene && scene->getData() ? scene->getData()->getResultUrl() : std::string();
}

void UnitEvolutionLayer::onEnter() {
    const UnitEvolutionScene* scene = FeatureScene::runningAs<UnitEvolutionScene>();
    const UnitEvolutionData* data = scene ? scene->getData() : nullptr;
    const bool build = data && !built_;
    if (build) {
        built_ = true;
        setMaterialLayer(UnitEvolutionMaterialLayer::createFromCcbiWithData(data));
        addUnlessParented(materialLayer_);
        setResultLayer(UnitEvolutionResultLayer::createFromCcbi());
        skipButton_ =
            FeatureSkipButton::create(engine::ControlCallback(this, &UnitEvolutionLayer::onPressButtonToSkip));
        if (skipButton_) addChild(skipButton_, FeatureSkipButton::kZOrder, FeatureSkipButton::kTag);
    }
    FeatureContentsLayer::onEnter();
    // No file for the count: the result follows as if the materials had played.
    if (build && !materialLayer_) showResult();
}

void UnitEvolutionLayer::showResult() {
    if (resultLayer_)
        addUnlessParented(resultLayer_);
    else
        setLastState(true);  // no result file: nothing more to wait for
}

void UnitEvolutionLayer::onPressButtonToSkip(engine::RefObject*, engine::ControlEvent) {
    if (getLastState()) {
        leave();
        return;
    }
    setLastState(true);
    if (!resultLayer_) return;
    addUnlessParented(resultLayer_);
    resultLayer_->stopAllActions();
    resultLayer_->updateFinishLoop();
}

void UnitEvolutionLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    if (name == "start") {
        if (node && node == materialLayer_) showResult();
        if (node && node == resultLayer_) setLastState(true);
    }
    FeatureContentsLayer::completedAnimationSequenceNamed(name, node);
}
