/*
 * Fills in what the shared material layer leaves open for crafting: the layout for the count, the
 * running scene's record and the picture paths.
 */
#include "feature/EquipMakeMaterialLayer.h"

#include "feature/EquipMakeData.h"
#include "feature/EquipMakeScene.h"

EquipMakeMaterialLayer* EquipMakeMaterialLayer::create() { return engine::createWith<EquipMakeMaterialLayer>(); }

EquipMakeMaterialLayer* EquipMakeMaterialLayer::createFromCcbiWithData(const EquipMakeData* data) {
    return readForCount<EquipMakeMaterialLayer>(data);
}

const FeatureMaterialRecord* EquipMakeMaterialLayer::materialRecord() const {
    return recordOfRunning<EquipMakeScene>();
}

// Material 12 gives "phtml/sp/image/mate/ss/12.png".
std::string EquipMakeMaterialLayer::materialPicture(int materialId) const {
    return "phtml/sp/image/mate/ss/" + std::to_string(materialId) + ".png";
}
