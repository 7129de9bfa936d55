/*
 * Shows the outcome of an evolution: the base and evolved cards, a rarity picture and the message.
 * The members are bound by name from the ccbi file, and onEnter fills them from the running
 * scene's record. The evolution layer calls updateFinishLoop on skip to go straight to the "loop"
 * timeline, and hears of finished timelines through the ancestor chain.
 */
#include "feature/UnitEvolutionResultLayer.h"

#include "engine/gfx/Sprite.h"
#include "engine/text/TextLabel.h"
#include "feature/FeatureSceneFiles.h"
#include "feature/UnitEvolutionData.h"
#include "feature/UnitEvolutionMaterialLayer.h"
#include "feature/UnitEvolutionScene.h"

UnitEvolutionResultLayer* UnitEvolutionResultLayer::create() { return engine::createWith<UnitEvolutionResultLayer>(); }

UnitEvolutionResultLayer* UnitEvolutionResultLayer::createFromCcbi() {
    return readLayer<UnitEvolutionResultLayer>(kFile, kClassName);
}

UnitEvolutionResultLayer::~UnitEvolutionResultLayer() {
    engine::safeRelease(unitBaseSprite_);
    engine::safeRelease(unitEvolutionSprite_);
    engine::safeRelease(unitEffectSprite_);
    engine::safeRelease(evoTextSprite_);
    engine::safeRelease(evoTextTTF_);
}

std::string UnitEvolutionResultLayer::rarityPicture(int rarity) {
    // Rarity 3 gives "txt_evo3.png"; 2 and below, including the record's default of 0, give the
    // empty picture.
    return rarity > 2 ? "phtml/img/swf/unitevolution/txt_evo" + std::to_string(rarity) + ".png"
                      : "images/common/empty.png";
}

void UnitEvolutionResultLayer::onEnter() {
    FeatureCcbLayer::onEnter();
    const UnitEvolutionScene* scene = FeatureScene::runningAs<UnitEvolutionScene>();
    const UnitEvolutionData* data = scene ? scene->getData() : nullptr;
    // Without a record the sprites and the text keep what the file gave them.
    if (!data) return;
    FeatureSceneFiles::setPicture(unitBaseSprite_, UnitEvolutionMaterialLayer::cardPicture(data->getUnitBaseId()));
    // One path serves two sprites: the evolved card itself and its effect copy.
    const std::string evolved = UnitEvolutionMaterialLayer::cardPicture(data->getUnitEvolutionId());
    FeatureSceneFiles::setPicture(unitEvolutionSprite_, evolved);
    FeatureSceneFiles::setPicture(unitEffectSprite_, evolved);
    FeatureSceneFiles::setPicture(evoTextSprite_, rarityPicture(data->getAfterRare()));
    if (evoTextTTF_) evoTextTTF_->setString(data->getMessage());
}

void UnitEvolutionResultLayer::updateFinishLoop() { runTimeline("loop"); }

bool UnitEvolutionResultLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name,
                                                         engine::Node* node) {
    // The chain stops at the first bindMember that returns true. A new member needs a link here
    // and, like the others, a release in the destructor.
    return bindMember(name, node, "unitBaseSprite", unitBaseSprite_) ||
           bindMember(name, node, "unitEvolutionSprite", unitEvolutionSprite_) ||
           bindMember(name, node, "unitEffectSprite", unitEffectSprite_) ||
           bindMember(name, node, "evoTextSprite", evoTextSprite_) || bindMember(name, node, "evoTextTTF", evoTextTTF_);
}

void UnitEvolutionResultLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // The node goes on unchanged because the evolution layer compares it with its result layer
    // before it sets the last state.
    passToNearestAncestor(this, name, node);
}
