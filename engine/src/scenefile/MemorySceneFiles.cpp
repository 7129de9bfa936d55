#include "engine/scenefile/MemorySceneFiles.h"

#include "engine/testing/EngineTestEnv.h"

namespace engine {

MemorySceneFiles& MemorySceneFiles::shared() {
    static MemorySceneFiles* files = [] {
        auto* f = new MemorySceneFiles();
        registerTestReset("MemorySceneFiles", [f] { f->resetForTests(); });
        return f;
    }();
    return *files;
}

void MemorySceneFiles::put(const std::string& path, const std::string& text) { files_[path] = text; }

void MemorySceneFiles::remove(const std::string& path) { files_.erase(path); }

bool MemorySceneFiles::find(const std::string& path, std::string* text) const {
    auto it = files_.find(path);
    if (it == files_.end()) return false;
    *text = it->second;
    return true;
}

void MemorySceneFiles::resetForTests() { files_.clear(); }

}  // namespace engine
