#pragma once

#include <map>
#include <string>

namespace engine {

// Scene descriptions that tests register by the path the game asks for; the reader
// looks here before it looks on disk.
class MemorySceneFiles {
public:
    static MemorySceneFiles& shared();

    void put(const std::string& path, const std::string& text);
    void remove(const std::string& path);
    // False when nothing is registered under the path.
    bool find(const std::string& path, std::string* text) const;

    void resetForTests();

private:
    MemorySceneFiles() = default;
    std::map<std::string, std::string> files_;
};

}  // namespace engine
