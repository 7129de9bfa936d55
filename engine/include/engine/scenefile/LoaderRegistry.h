#pragma once

#include <map>
#include <string>

#include "engine/core/Guard.h"
#include "engine/scenefile/NodeLoader.h"

namespace engine {

// The shared library of node loaders by class name. A registration stays until it is
// removed; the game registers a loader for a single read and then removes it.
// The journal ("scenefile") records every registration and removal.
class LoaderRegistry {
public:
    static LoaderRegistry& shared();

    // Retains the loader; a second registration of a name replaces the first. Null is refused.
    void registerLoader(const std::string& className, NodeLoader* loader);
    // Silent when the name is not registered.
    void unregisterLoader(const std::string& className);
    NodeLoader* loaderFor(const std::string& className) const;  // null when none
    bool isRegistered(const std::string& className) const { return loaderFor(className) != nullptr; }
    size_t count() const { return loaders_.size(); }

    void resetForTests();

private:
    LoaderRegistry() = default;
    std::map<std::string, RefPtr<NodeLoader>> loaders_;
};

}  // namespace engine
