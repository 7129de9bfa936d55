/*
 * Supplies the shared material layer with the fusion's own record and pictures. Both are looked up
 * in the running scene, not in the data handed to createFromCcbiWithData.
 */
#include "feature/UnitMixMaterialLayer.h"

#include "feature/UnitMixData.h"
#include "feature/UnitMixScene.h"

UnitMixMaterialLayer* UnitMixMaterialLayer::create() { return engine::createWith<UnitMixMaterialLayer>(); }

UnitMixMaterialLayer* UnitMixMaterialLayer::createFromCcbiWithData(const UnitMixData* data) {
    return readForCount<UnitMixMaterialLayer>(data);
}

const FeatureMaterialRecord* UnitMixMaterialLayer::materialRecord() const { return recordOfRunning<UnitMixScene>(); }

std::string UnitMixMaterialLayer::materialPicture(int materialId) const { return smallCardPicture(materialId); }

std::string UnitMixMaterialLayer::unitPicture() const {
    const UnitMixScene* scene = FeatureScene::runningAs<UnitMixScene>();
    // Empty when another scene is running or the scene has no data.
    return scene && scene->getData() ? cardPicture(scene->getData()->getUnitId()) : std::string();
}
