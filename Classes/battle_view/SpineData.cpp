/*
 * Loads a character's atlas and then its skeletons from the same folder, and finds a skeleton by
 * file name. createAtlas has to come before createActions, which passes the current atlas to each
 * skeleton.
 */
#include "battle_view/SpineData.h"

#include "app/data/ResourcesManager.h"

SpineData::~SpineData() {
    releaseAtlas();
    releaseActions();
}

void SpineData::createAtlas(const std::string& fileName, int folderNumber) {
    releaseAtlas();
    atlas_ = engine::SkeletonAtlas::load(ResourcesManager::battleTempFolderPath(folderNumber) + "/" + fileName);
}

void SpineData::createActions(int folderNumber) {
    releaseActions();
    actions_ = engine::RefArray::create();
    const std::string folder = ResourcesManager::battleTempFolderPath(folderNumber) + "/";
    for (const char* name : {"base.json", "attack.json", "damage.json", "icon.json"}) {
        SpineActionData* action = SpineActionData::create();
        action->createActionWithJsonIn(folder, name, atlas_.get());
        actions_->append(action);
    }
}

// An entry whose skeleton failed to load is still found, so test getSkeletonData for null.
SpineActionData* SpineData::getActionDataByJsonFile(const std::string& fileName) const {
    for (engine::RefObject* o : engine::each(actions_.get())) {
        auto* action = static_cast<SpineActionData*>(o);
        if (action->isThisFile(fileName)) return action;
    }
    return nullptr;
}

void SpineData::releaseAtlas() {
    // The atlas is disposed even if others still hold a reference to it.
    if (atlas_) atlas_->dispose();
    atlas_.reset();
}
