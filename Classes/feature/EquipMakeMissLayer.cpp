/*
 * Reads the layout of a failed crafting and names the equipment to picture from the running
 * scene's record.
 */
#include "feature/EquipMakeMissLayer.h"

#include "feature/EquipMakeData.h"
#include "feature/EquipMakeScene.h"

EquipMakeMissLayer* EquipMakeMissLayer::create() { return engine::createWith<EquipMakeMissLayer>(); }

EquipMakeMissLayer* EquipMakeMissLayer::createFromCcbi() { return readLayer<EquipMakeMissLayer>(kFile, kClassName); }

// Without a crafting scene or its record, *id stays untouched.
bool EquipMakeMissLayer::equipId(int* id) const {
    const EquipMakeScene* scene = FeatureScene::runningAs<EquipMakeScene>();
    if (!scene || !scene->getData()) return false;
    *id = scene->getData()->getEquipId();
    return true;
}
