#include "feature/UnitMixMaterialLayer.h"

#include "feature/UnitMixData.h"
#include "feature/UnitMixScene.h"

namespace {

const UnitMixData* record() {
    const UnitMixScene* scene = FeatureScene::runningAs<UnitMixScene>();
    return scene ? scene->getData() : nullptr;
}

}  // namespace

UnitMixMaterialLayer* UnitMixMaterialLayer::create() { return engine::createWith<UnitMixMaterialLayer>(); }

UnitMixMaterialLayer* UnitMixMaterialLayer::createFromCcbiWithData(const UnitMixData* data) {
    if (!data) return nullptr;
    return readLayer<UnitMixMaterialLayer>(fileForCount(kFileStem, data->getMaterialNum()), kClassName);
}

int UnitMixMaterialLayer::materialCount() const {
    const UnitMixData* data = record();
    return data ? data->getMaterialNum() : 0;
}

std::string UnitMixMaterialLayer::materialPicture(int index) const {
    const UnitMixData* data = record();
    return materialCardPicture(data ? data->getMaterialId(index) : 0);
}

std::string UnitMixMaterialLayer::unitPicture() const {
    const UnitMixData* data = record();
    return data ? cardPicture(data->getUnitId()) : std::string();
}
