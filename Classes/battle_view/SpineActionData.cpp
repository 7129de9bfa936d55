#include "battle_view/SpineActionData.h"

#include "app/data/ResourcesManager.h"

void SpineActionData::createActionWithJson(const std::string& fileName, int folderNumber,
                                           engine::SkeletonAtlas* atlas) {
    releaseAction();
    fileName_ = fileName;
    skeleton_ = engine::SkeletonData::load(ResourcesManager::battleTempFolderPath(folderNumber) + "/" + fileName, atlas,
                                           1.0f);
}
