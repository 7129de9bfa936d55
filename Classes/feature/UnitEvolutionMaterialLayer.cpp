/*
 * Supplies the shared material layer with the evolution's record and pictures: small card pictures
 * for the materials, the card picture for the base unit. The data passed at creation chooses the
 * file, while the overrides read from the running scene.
 */
#include "feature/UnitEvolutionMaterialLayer.h"

#include "feature/UnitEvolutionData.h"
#include "feature/UnitEvolutionScene.h"

UnitEvolutionMaterialLayer* UnitEvolutionMaterialLayer::create() {
    return engine::createWith<UnitEvolutionMaterialLayer>();
}

UnitEvolutionMaterialLayer* UnitEvolutionMaterialLayer::createFromCcbiWithData(const UnitEvolutionData* data) {
    return readForCount<UnitEvolutionMaterialLayer>(data);
}

const FeatureMaterialRecord* UnitEvolutionMaterialLayer::materialRecord() const {
    return recordOfRunning<UnitEvolutionScene>();
}

std::string UnitEvolutionMaterialLayer::materialPicture(int materialId) const { return smallCardPicture(materialId); }

std::string UnitEvolutionMaterialLayer::unitPicture() const {
    const UnitEvolutionScene* scene = FeatureScene::runningAs<UnitEvolutionScene>();
    // Without a running evolution scene or its data the path is empty.
    return scene && scene->getData() ? cardPicture(scene->getData()->getUnitBaseId()) : std::string();
}
