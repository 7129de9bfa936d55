#pragma once

#include "engine/core/RefArray.h"

class SkeletonCache;

// The battle presentation's side of the skeleton seam: it makes the per-battle cache and
// copies characters' skeleton files into the battle's temporary folders. Installed once
// with ResourcesManager::setSkeletonStaging.
class SkeletonStaging {
public:
    virtual ~SkeletonStaging() = default;
    // A new, empty cache, autoreleased.
    virtual SkeletonCache* createCache() = 0;
    // Each takes an engine array of battle characters; null or empty does nothing.
    virtual void copyCharacterTextureFiles(engine::RefArray* characters) = 0;
    virtual void copyCharacterMotionFiles(engine::RefArray* characters) = 0;
};
