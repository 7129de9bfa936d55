#pragma once

#include <map>
#include <string>

#include "app/data/SkeletonCache.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"

class SpineData;

// The battle's skeleton cache: one parse of every character master id's atlas and
// skeletons, staged through folder 999 when the battle's data is set up, and the map from
// character number to master id of the running wave. Lives with the battle (released by
// the resources manager when the battle system goes), as skeletons made from it do not own
// their data. Main thread.
class MotionResources : public SkeletonCache {
public:
    static MotionResources* create() { return engine::createWith<MotionResources>(); }
    virtual bool init() { return true; }

    // Master id as decimal text -> SpineData; null before the first fill.
    virtual engine::RefDict* getSpineData() const { return skeletons_.get(); }

    // Stages and parses each master id of the battle once; nothing without characters.
    void setupCharactersSpineData() override;
    void setupForStageStart() override;
    // The party and the enemies of that wave; a wave without characters keeps the map.
    void setupCharacterIDList(int waveIndex) override;
    void resetCharacterIDList() { masterIds_.clear(); }
    // 0 (and entered so) for a number without an entry.
    int getMasterIdByCharacterNumber(unsigned characterNumber);
    SpineData* getSpineDataByMasterId(int masterId) const;
    engine::SkeletonData* getSkeletonData(unsigned characterNumber, const std::string& jsonFileName) override;
    // The party, every wave's enemies and a stand-in of each transformation; null when the
    // party or the waves are missing or empty.
    engine::RefArray* getAllCharactersInBattle() const;
    void releaseSpineData() { skeletons_.reset(); }
    // Built, not printed.
    std::string description() const;

private:
    engine::RefPtr<engine::RefDict> skeletons_;
    std::map<int, int> masterIds_;
};
