#pragma once

#include <string>

#include "engine/core/Guard.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"

// One parsed skeleton file of a character master id, under its staging name.
class SpineActionData : public engine::RefObject {
public:
    static SpineActionData* create() { return engine::createWith<SpineActionData>(); }
    virtual bool init() { return true; }

    // Reads battle_tmp/spine/<folder>/<file> on the atlas at scale 1; the skeleton stays
    // null when the file cannot be read.
    void createActionWithJson(const std::string& fileName, int folderNumber, engine::SkeletonAtlas* atlas);
    // The same in a folder path given with its "/" (the folders of several files looked up once).
    void createActionWithJsonIn(const std::string& folderPath, const std::string& fileName,
                                engine::SkeletonAtlas* atlas);
    bool isThisFile(const std::string& fileName) const { return !fileName_.empty() && fileName_ == fileName; }
    engine::SkeletonData* getSkeletonData() const { return skeleton_.get(); }
    void releaseAction() { skeleton_.reset(); }

private:
    std::string fileName_;
    engine::RefPtr<engine::SkeletonData> skeleton_;
};
