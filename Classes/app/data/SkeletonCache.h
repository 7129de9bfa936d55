#pragma once

#include "engine/core/RefObject.h"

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
};
