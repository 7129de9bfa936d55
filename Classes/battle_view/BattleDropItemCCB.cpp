/*
 * Reads a drop-item scene file so that its root becomes a BattleDropItemCCB, binding the class
 * name to this class's loader just for the read.
 */
#include "battle_view/BattleDropItemCCB.h"

#include "app/data/ResourcePaths.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneFileReader.h"

BattleDropItemCCB* BattleDropItemCCB::createFromCcbi(const std::string& className, const std::string& file) {
    if (className.empty() || !isSafeRelativeName(file)) return nullptr;
    engine::LoaderRegistry::shared().registerLoader(className, engine::NodeLoaderFor<BattleDropItemCCB>::loader());
    engine::RefPtr<engine::SceneFileReader> reader(engine::SceneFileReader::create(nullptr));
    engine::Node* root = reader->read(file);
    // Done before the result is examined, so a read that gives no root also ends the registration.
    engine::LoaderRegistry::shared().unregisterLoader(className);
    return dynamic_cast<BattleDropItemCCB*>(root);
}
