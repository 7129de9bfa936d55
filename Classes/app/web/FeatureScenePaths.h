#pragma once

#include <string>

// The server paths the web hub hands to the scenes it opens for one server action: each
// scene's `_accessUrl` (the opening's `_resultUrl`), kept here by scene id so the shell
// writes them without knowing the scene classes. A scene class names its slot as its
// static: `inline static std::string& _accessUrl = FeatureScenePaths::forScene(id);`.
class FeatureScenePaths {
public:
    // The slot of the scene id, empty until written; it lives for the process.
    static std::string& forScene(int sceneId);
};
