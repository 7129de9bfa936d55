#include "SceneTracker.h"

#include <algorithm>

#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/node/Scene.h"
#include "engine/node/TypeName.h"

namespace host {

namespace {

// A null scene comes back as null.
engine::Scene* unwrapped(engine::Scene* scene) {
    auto* transition = dynamic_cast<engine::Transition*>(scene);
    return transition ? transition->incoming() : scene;
}

}  // namespace

SceneTracker::~SceneTracker() {
    for (int id : standIns_) SceneManager::sharedManager()->unregisterScene(id);
}

engine::Scene* SceneTracker::runningScene() const { return unwrapped(engine::Director::shared().runningScene()); }

void SceneTracker::watchUnbuiltScenes() {
    SceneManager* scenes = SceneManager::sharedManager();
    for (int id = scene_def::INVALID_SCENE + 1; id < scene_def::SCENE_ID_COUNT; ++id) {
        // Existing creators are left alone, and developer ids stay unregistered.
        if (scene_def::isDeveloperSceneId(id) || scenes->isRegistered(id)) continue;
        scenes->registerScene(id, [this, id]() -> VQScene* {
            unbuilt_.push_back(id);
            return nullptr;
        });
        standIns_.push_back(id);
    }
}

std::vector<SceneChange> SceneTracker::poll() {
    engine::Director& director = engine::Director::shared();
    engine::Scene* pending = unwrapped(director.pendingScene());
    // Scenes the director still holds are the objects they were; anything else may be a
    // new object at a freed address.
    std::vector<const engine::Scene*> held;
    for (engine::Scene* scene : director.sceneStack()) {
        held.push_back(scene);
        if (auto* transition = dynamic_cast<engine::Transition*>(scene)) {
            held.push_back(transition->incoming());
            held.push_back(transition->outgoing());
        }
    }
    tagged_.erase(std::remove_if(tagged_.begin(), tagged_.end(),
                                 [&](const Tagged& t) {
                                     const bool isHeld = std::find(held.begin(), held.end(), t.scene) != held.end();
                                     // A pending scene need not be on the stack yet, so its tag
                                     // survives only if it was already pending at the last poll.
                                     return !isHeld && !(t.pending && t.scene == pending);
                                 }),
                  tagged_.end());
    auto tagOf = [this](const engine::Scene* scene) -> Tagged* {
        for (Tagged& t : tagged_)
            if (t.scene == scene) return &t;
        return nullptr;
    };
    // Refreshed only after the clean-up, which needs the flags of the previous poll.
    for (Tagged& t : tagged_) t.pending = t.scene == pending;
    // A scene is made right before it is handed to the director, so the last id asked for is its id.
    if (pending && !tagOf(pending))
        tagged_.push_back(Tagged{pending, SceneManager::sharedManager()->lastRequestedSceneId(), true});

    std::vector<SceneChange> changes;
    engine::Scene* running = runningScene();
    if (running && running != running_) {
        Tagged* tag = tagOf(running);
        // A scene that began to run without being seen pending has no tag yet.
        const int id = tag ? tag->id : SceneManager::sharedManager()->lastRequestedSceneId();
        if (!tag) tagged_.push_back(Tagged{running, id, false});
        changes.push_back(SceneChange{id, engine::typeNameOf(running), true});
        runningId_ = id;
    }
    // Also stored when null, so a scene that runs after a gap counts as a change.
    running_ = running;
    // Asked for during the frame, after the frame's switch took effect.
    for (int id : unbuilt_) changes.push_back(SceneChange{id, std::string(), false});
    unbuilt_.clear();
    for (const SceneChange& change : changes) passed_.push_back(change.id);
    return changes;
}

}  // namespace host
