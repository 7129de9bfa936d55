#include "feature/UnitEvolutionMaterialLayer.h"

#include "feature/UnitEvolutionData.h"
#include "feature/UnitEvolutionScene.h"

namespace {

const UnitEvolutionData* record() {
    const UnitEvolutionScene* scene = FeatureScene::runningAs<UnitEvolutionScene>();
    return scene ? scene->getData() : nullptr;
}

}  // namespace

UnitEvolutionMaterialLayer* UnitEvolutionMaterialLayer::create() { return engine::createWith<UnitEvolutionMaterialLayer>(); }

UnitEvolutionMaterialLayer* UnitEvolutionMaterialLayer::createFromCcbiWithData(const UnitEvolutionData* data) {
    if (!data) return nullptr;
    return readLayer<UnitEvolutionMaterialLayer>(fileForCount(kFileStem, data->getMaterialNum()), kClassName);
}

int UnitEvolutionMaterialLayer::materialCount() const {
    const UnitEvolutionData* data = record();
    return data ? data->getMaterialNum() : 0;
}

std::string UnitEvolutionMaterialLayer::materialPicture(int index) const {
    const UnitEvolutionData* data = record();
    return materialCardPicture(data ? data->getMaterialId(index) : 0);
}

std::string UnitEvolutionMaterialLayer::unitPicture() const {
    const UnitEvolutionData* data = record();
    return data ? cardPicture(data->getUnitBaseId()) : std::string();
}
