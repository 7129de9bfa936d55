#pragma once

#include <string>

#include "engine/core/RefObject.h"

namespace engine {
class SkeletonData;
}

// What the resources manager asks of the battle's skeleton cache; the battle presentation
// supplies the real cache through SkeletonStaging.
class SkeletonCache : public engine::RefObject {
public:
    // Loads the skeleton data of every character of the running battle.
    virtual void setupCharactersSpineData() = 0;
    // Rebuilds the map from character number to master id for the running wave.
    virtual void setupForStageStart() {}
    // The same for a wave, after a character of it has transformed.
    virtual void setupCharacterIDList(int waveIndex) { (void)waveIndex; }
    // The cached skeleton data of the character's master id for that skeleton file
    // ("attack.json", "base.json", "damage.json"); null when the cache has none.
    virtual engine::SkeletonData* getSkeletonData(unsigned number, const std::string& file) {
        (void)number, (void)file;
        return nullptr;
    }
};
