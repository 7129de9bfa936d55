/*
 * All four entry points end in one helper that makes a reader for that call alone, so reads share
 * nothing but the loader registry.
 */
#include "app/framework/VQCCBuilder.h"

#include "engine/core/Guard.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneFileReader.h"

namespace {

engine::Node* read(const std::string& dir, const std::string& file) {
    engine::RefPtr<engine::SceneFileReader> reader(engine::SceneFileReader::create());
    if (!reader) return nullptr;
    // The root path does not shorten the file name passed to read(). The two parts are joined
    // without a separator: "ui/" and "a.ccb" give "ui/a.ccb", while "ui" would give "uia.ccb".
    reader->setRootPath(dir);
    return reader->read(dir + file);
}

}  // namespace

VQCCBuilder* VQCCBuilder::create() { return engine::autoreleased(new VQCCBuilder()); }

engine::Node* VQCCBuilder::setCcNode(const std::string& file) { return read("", file); }

engine::Node* VQCCBuilder::setCcNode(const std::string& dir, const std::string& file) { return read(dir, file); }

engine::Node* VQCCBuilder::setCcNodeWithLoader(const std::string& file, const std::string& className,
                                               engine::NodeLoader* loader) {
    return setCcNodeWithLoader("", file, className, loader);
}

engine::Node* VQCCBuilder::setCcNodeWithLoader(const std::string& dir, const std::string& file,
                                               const std::string& className, engine::NodeLoader* loader) {
    // Registered before the read, so that the loader is in place when the file's nodes are built.
    engine::LoaderRegistry::shared().registerLoader(className, loader);
    return read(dir, file);
}
