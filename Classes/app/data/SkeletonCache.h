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
    // The parsed skeleton file ("base.json" ...) of the character of that number; null
    // when none is cached.
    virtual engine::SkeletonData* getSkeletonData(unsigned characterNumber, const std::string& jsonFileName) {
        (void)characterNumber, (void)jsonFileName;
        return nullptr;
    }
};
