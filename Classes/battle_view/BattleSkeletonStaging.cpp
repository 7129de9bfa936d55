/*
 * Connects the resources manager to the battle's motion classes, passing each copy request to a
 * creator obtained for that call.
 */
#include "battle_view/BattleSkeletonStaging.h"

#include "app/data/ResourcesManager.h"
#include "battle_view/MotionResources.h"
#include "battle_view/MotionResourcesCreator.h"

void BattleSkeletonStaging::installShared() {
    // Static, so the pointer handed over stays valid after the return, and repeated calls install
    // the same object.
    static BattleSkeletonStaging staging;
    ResourcesManager::sharedManager()->setSkeletonStaging(&staging);
}

SkeletonCache* BattleSkeletonStaging::createCache() { return MotionResources::create(); }

void BattleSkeletonStaging::copyCharacterTextureFiles(engine::RefArray* characters) {
    MotionResourcesCreator::create()->copyCharacterTextureFiles(characters);
}

void BattleSkeletonStaging::copyCharacterMotionFiles(engine::RefArray* characters) {
    MotionResourcesCreator::create()->copyCharacterMotionFiles(characters);
}
