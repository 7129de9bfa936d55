/*
 * Wraps one scene file read between registering and unregistering the class's loader in the shared
 * registry.
 */
#include "app/framework/CcbiReader.h"

#include "engine/core/Guard.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/SceneFileReader.h"

engine::Node* CcbiReader::readWithLoader(const std::string& file, const std::string& className,
                                         engine::NodeLoader* loader) {
    engine::LoaderRegistry& loaders = engine::LoaderRegistry::shared();
    loaders.registerLoader(className, loader);
    engine::RefPtr<engine::SceneFileReader> reader(engine::SceneFileReader::create());
    engine::Node* root = reader ? reader->read(file) : nullptr;
    // Runs after a failed read as well, so the class name does not stay registered.
    loaders.unregisterLoader(className);
    return root;
}
