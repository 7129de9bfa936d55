#include "engine/scenefile/LoaderRegistry.h"

#include "engine/platform/Log.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

LoaderRegistry& LoaderRegistry::shared() {
    static LoaderRegistry* registry = [] {
        auto* r = new LoaderRegistry();
        registerTestReset("LoaderRegistry", [r] { r->resetForTests(); });
        return r;
    }();
    return *registry;
}

void LoaderRegistry::registerLoader(const std::string& className, NodeLoader* loader) {
    if (!loader || className.empty()) {
        Log::error(Log::engineTag(), "registerLoader: refused a null loader or an empty class name");
        return;
    }
    loaders_[className] = loader;
    Journal::shared().record("scenefile", "registerLoader", {{"class", className}});
}

void LoaderRegistry::unregisterLoader(const std::string& className) {
    if (loaders_.erase(className) == 0) return;
    Journal::shared().record("scenefile", "unregisterLoader", {{"class", className}});
}

NodeLoader* LoaderRegistry::loaderFor(const std::string& className) const {
    auto it = loaders_.find(className);
    return it == loaders_.end() ? nullptr : it->second.get();
}

void LoaderRegistry::resetForTests() { loaders_.clear(); }

}  // namespace engine
