#pragma once

#include <string>

#include "battle_view/SpineActionData.h"
#include "engine/core/RefArray.h"

// The parsed atlas and the four skeletons ("base.json", "attack.json", "damage.json",
// "icon.json") of one character master id. Skeletons made from it do not own it.
class SpineData : public engine::RefObject {
public:
    static SpineData* create() { return engine::createWith<SpineData>(); }
    ~SpineData() override;
    virtual bool init() { return true; }

    // Reads battle_tmp/spine/<folder>/<file>; the atlas stays null when it cannot be read.
    void createAtlas(const std::string& fileName, int folderNumber);
    // One entry per skeleton file, also for one that cannot be read.
    void createActions(int folderNumber);
    virtual engine::RefArray* getActions() const { return actions_.get(); }
    SpineActionData* getActionDataByJsonFile(const std::string& fileName) const;
    engine::SkeletonAtlas* getAtlas() const { return atlas_.get(); }
    void releaseAtlas();
    void releaseActions() { actions_.reset(); }

private:
    engine::RefPtr<engine::SkeletonAtlas> atlas_;
    engine::RefPtr<engine::RefArray> actions_;
};
