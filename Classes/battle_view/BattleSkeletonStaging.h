#pragma once

#include "app/data/SkeletonStaging.h"

// The battle presentation's skeleton staging: the cache is a MotionResources, and
// characters are copied into the folder of their own number. Installed at launch (and by
// the simulator and tests) with installShared.
class BattleSkeletonStaging : public SkeletonStaging {
public:
    static void installShared();

    SkeletonCache* createCache() override;
    void copyCharacterTextureFiles(engine::RefArray* characters) override;
    void copyCharacterMotionFiles(engine::RefArray* characters) override;
};
