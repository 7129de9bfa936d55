/*
 * Keeps one string per scene id in a map built on first use, and hands the strings out by
 * reference.
 */
#include "app/web/FeatureScenePaths.h"

#include <map>

#include "engine/testing/EngineTestEnv.h"

std::string& FeatureScenePaths::forScene(int sceneId) {
    // Never destroyed: scene statics refer to these slots.
    static std::map<int, std::string>* slots = [] {
        auto* created = new std::map<int, std::string>();
        engine::registerTestReset("FeatureScenePaths", [created] {
            // Empties the strings but keeps the entries, so references already handed out stay
            // valid.
            for (auto& slot : *created) slot.second.clear();
        });
        return created;
    }();
    return (*slots)[sceneId];
}
