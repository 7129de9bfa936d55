/*
 * Loads one skeleton file and remembers its name for lookup, replacing what was loaded before.
 */
#include "battle_view/SpineActionData.h"

#include "app/data/ResourcesManager.h"

void SpineActionData::createActionWithJson(const std::string& fileName, int folderNumber,
                                           engine::SkeletonAtlas* atlas) {
    createActionWithJsonIn(ResourcesManager::battleTempFolderPath(folderNumber) + "/", fileName, atlas);
}

void SpineActionData::createActionWithJsonIn(const std::string& folderPath, const std::string& fileName,
                                             engine::SkeletonAtlas* atlas) {
    // Dropping the old skeleton first means a failed load leaves null; the new name is kept even
    // then.
    releaseAction();
    fileName_ = fileName;
    skeleton_ = engine::SkeletonData::load(folderPath + fileName, atlas, 1.0f);
}
