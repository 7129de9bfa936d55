/*
 * Reads the layout of a failed refining and names the equipment to picture from the running
 * scene's record.
 */
#include "feature/EquipRefineMissLayer.h"

#include "feature/EquipRefineData.h"
#include "feature/EquipRefineScene.h"

EquipRefineMissLayer* EquipRefineMissLayer::create() { return engine::createWith<EquipRefineMissLayer>(); }

EquipRefineMissLayer* EquipRefineMissLayer::createFromCcbi() {
    return readLayer<EquipRefineMissLayer>(kFile, kClassName);
}

// Without a refining scene or its record, *id stays untouched.
bool EquipRefineMissLayer::equipId(int* id) const {
    const EquipRefineScene* scene = FeatureScene::runningAs<EquipRefineScene>();
    if (!scene || !scene->getData()) return false;
    *id = scene->getData()->getEquipId();
    return true;
}
