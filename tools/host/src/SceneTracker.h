#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace host {

struct SceneChange {
    int id = 0;
    std::string name;    // the scene's class; empty for a scene that is not built
    bool built = true;   // false: the game asked for an id nothing creates, and stayed
};

// Follows the scenes the game passes through: every change of the running scene (a
// transition counts from its start, named by the scene it brings in), and every switch to
// a scene id the game has not registered yet, which changes nothing on screen.
class SceneTracker {
public:
    SceneTracker() = default;
    ~SceneTracker();
    SceneTracker(const SceneTracker&) = delete;
    SceneTracker& operator=(const SceneTracker&) = delete;

    // The ids of every change so far, unbuilt ones included.
    const std::vector<int>& passed() const { return passed_; }
    int runningId() const { return runningId_; }
    engine::Scene* runningScene() const;

    // After the launch step: a stand-in creator for every ordinary scene id left
    // unregistered. It notes the request and answers no scene, as an unknown id does.
    void watchUnbuiltScenes();
    // After every frame step (and once after the launch): the changes since the last call.
    std::vector<SceneChange> poll();

private:
    struct Tagged {
        const engine::Scene* scene;
        int id;
        bool pending;
    };

    std::vector<Tagged> tagged_;
    std::vector<int> unbuilt_;        // requested since the last poll
    std::vector<int> standIns_;       // ids this tracker registered
    const engine::Scene* running_ = nullptr;
    int runningId_ = 0;
    std::vector<int> passed_;
};

}  // namespace host
