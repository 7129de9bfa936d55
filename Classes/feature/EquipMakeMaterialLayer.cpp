#include "feature/EquipMakeMaterialLayer.h"

#include "feature/EquipMakeData.h"
#include "feature/EquipMakeScene.h"

namespace {

const EquipMakeData* record() {
    const EquipMakeScene* scene = FeatureScene::runningAs<EquipMakeScene>();
    return scene ? scene->getData() : nullptr;
}

}  // namespace

EquipMakeMaterialLayer* EquipMakeMaterialLayer::create() { return engine::createWith<EquipMakeMaterialLayer>(); }

EquipMakeMaterialLayer* EquipMakeMaterialLayer::createFromCcbiWithData(const EquipMakeData* data) {
    if (!data) return nullptr;
    return readLayer<EquipMakeMaterialLayer>(fileForCount(kFileStem, data->getMaterialNum()), kClassName);
}

int EquipMakeMaterialLayer::materialCount() const {
    const EquipMakeData* data = record();
    return data ? data->getMaterialNum() : 0;
}

std::string EquipMakeMaterialLayer::materialPicture(int index) const {
    const EquipMakeData* data = record();
    return "phtml/sp/image/mate/ss/" + std::to_string(data ? data->getMaterialId(index) : 0) + ".png";
}
