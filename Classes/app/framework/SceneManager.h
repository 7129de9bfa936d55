#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/framework/SceneDef.h"
#include "engine/core/RefObject.h"

namespace engine {
class RefArray;
class Scene;
class Transition;
}  // namespace engine

class VQScene;

// The one place where scenes are made and switched. Scenes are named by scene_def::SceneId;
// each subsystem registers the creators of its own scenes at start-up, and an id with no
// creator behaves as an unknown id. Switches go through the director, so they take effect
// at the start of the next frame step; the manager keeps no reference to any scene.
// Main thread only.
class SceneManager : public engine::RefObject {
public:
    // Answers a new autoreleased scene, or null when its initialisation failed.
    using SceneCreator = std::function<VQScene*()>;

    static SceneManager* sharedManager();

    // --- Registration
    // Replaces an earlier creator of the id. Refused (logged) for an id outside 1 to 42,
    // and for the developer scenes in a build without developer tools.
    bool registerScene(int id, SceneCreator creator);
    void unregisterScene(int id);
    bool isRegistered(int id) const;
    // How create() passes the web hub its hand-over flag: called with (id == 6) on every
    // create, before the scene is made, also for unknown ids.
    void setWebTakingOverFlagSetter(std::function<void(bool on)> setter);

    // --- Queries
    // Stored by every create(), also when the id turns out to be unknown; 0 before any.
    int lastRequestedSceneId() const { return lastRequestedId_; }
    // The 13 display names of the transition types: "Invalid type", the eleven, "Enum Count".
    static engine::RefArray* sceneTransitionTypeNames();

    // --- Making scenes
    // The new autoreleased scene of the id; null for an unknown id or a failed init.
    VQScene* create(int id);
    // The transition of the type wrapping the scene; null for an unknown type or no scene.
    engine::Transition* createTransition(engine::Scene* scene, int type, float duration);

    // --- Switching; each answers the created scene (null when none was made)
    // Runs the scene as the director's first scene.
    VQScene* setFirst(int id);
    void replace(engine::Scene* scene);  // null does nothing
    VQScene* replace(int id);
    // An unknown type drops the created scene and nothing changes on screen.
    VQScene* replace(int id, int type, float duration);
    void push(engine::Scene* scene);  // null does nothing
    VQScene* push(int id);
    VQScene* push(int id, int type, float duration);
    void pop();
    void popToRoot();
    // Nothing for a level below 1.
    void popToStackLevel(int level);

    // --- Application events, for the running scene when it is a VQScene (not during a
    // transition, whose wrapper is no VQScene)
    void suspend();
    void handleOpenURL(const std::string& url);

    void resetForTests();

private:
    SceneManager() = default;

    int lastRequestedId_ = 0;
    std::map<int, SceneCreator> creators_;
    std::function<void(bool)> webTakingOverFlagSetter_;
};
