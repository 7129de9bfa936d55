/*
 * Maps scene ids to creator functions and hands the scenes they make to the director. The
 * switching methods that take an id go through create, which records the id, tells the web hub its
 * mode and looks up the creator; the timed ones then wrap the result with createTransition. Null
 * runs through the whole chain harmlessly: a scene or transition that could not be made leaves the
 * director untouched. Creators must be registered before their ids are asked for.
 */
#include "app/framework/SceneManager.h"

#include <cstdio>

#include "app/data/DebugSwitches.h"
#include "app/framework/VQScene.h"
#include "engine/core/RefArray.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/platform/Log.h"
#include "engine/testing/EngineTestEnv.h"

namespace {

const char* const kTag = "SceneManager";

// Indexed by the transition type's value, so the order must follow the enum: entry 5 is "Fade
// Black", and the last entry sits at TRANSITION_TYPE_COUNT, 12.
const char* const kTransitionTypeNames[scene_def::TRANSITION_TYPE_COUNT + 1] = {
    "Invalid type",   "Slide In Top",  "Slide In Bottom", "Slide In Left",   "Slide In Right",
    "Fade Black",     "Fade White",    "Flip Up Over",    "Flip Down Over",  "Flip Left Over",
    "Flip Right Over", "Turn Off Tiles", "Enum Count",
};

// The diagnostics are shown nowhere; a development build logs them.
void diagnose(const char* format, int value) {
    // The longer format gives 26 characters and a 32-bit int at most 11 more, so 64 leaves room;
    // snprintf would cut anything longer.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
#ifdef VQ_DEV_TOOLS
    engine::Log::write(engine::LogPriority::DEBUG, kTag, text);
#endif
}

}  // namespace

SceneManager* SceneManager::sharedManager() {
    // Built on first use and never deleted. The initialiser runs once, so the test reset is
    // registered once too.
    static SceneManager* instance = [] {
        auto* manager = new SceneManager();
        engine::registerTestReset("SceneManager", [manager] { manager->resetForTests(); });
        return manager;
    }();
    return instance;
}

// --- Registration

bool SceneManager::registerScene(int id, SceneCreator creator) {
    if (!scene_def::isKnownSceneId(id) || !creator) {
        engine::Log::error(kTag, "refused to register scene id " + std::to_string(id));
        return false;
    }
    if (scene_def::isDeveloperSceneId(id) && !DebugSwitches::honoured()) {
        engine::Log::error(kTag, "developer scene " + std::to_string(id) + " not registered in this build");
        return false;
    }
    creators_[id] = std::move(creator);
    return true;
}

void SceneManager::unregisterScene(int id) { creators_.erase(id); }

bool SceneManager::isRegistered(int id) const { return creators_.count(id) != 0; }

void SceneManager::setWebTakingOverFlagSetter(std::function<void(bool on)> setter) {
    webTakingOverFlagSetter_ = std::move(setter);
}

engine::RefArray* SceneManager::sceneTransitionTypeNames() {
    engine::RefArray* names = engine::RefArray::createWithCapacity(scene_def::TRANSITION_TYPE_COUNT + 1);
    for (const char* name : kTransitionTypeNames) names->append(engine::StringValue::create(name));
    return names;
}

// --- Making scenes

VQScene* SceneManager::create(int id) {
    // Stored before the lookup, so a failed request changes it as well. VQAlertLayer reads this id
    // to recognise the tutorial battle, so creating any scene, even one that is not shown, affects
    // how alerts react to touches.
    lastRequestedId_ = id;
    if (webTakingOverFlagSetter_) webTakingOverFlagSetter_(id == scene_def::WEB_TAKING_OVER_SCENE);
    auto found = creators_.find(id);
    // Asked again at creation although registerScene has already checked it, so registration alone
    // is not enough to open a developer scene.
    const bool allowed = !scene_def::isDeveloperSceneId(id) || DebugSwitches::honoured();
    if (found == creators_.end() || !allowed) {
        diagnose("Invalid scene ID = %d", id);
        return nullptr;
    }
    // A copy, so a creator may re-register its own id.
    SceneCreator creator = found->second;
    return creator();
}

engine::Transition* SceneManager::createTransition(engine::Scene* scene, int type, float duration) {
    using engine::TransitionKind;
    // Left unset here: each case assigns it, and the default case returns before it is read. A new
    // case must assign it too.
    TransitionKind kind;
    engine::Rgb8 color = engine::colors::black;
    switch (type) {
        case scene_def::SLIDE_IN_TOP: kind = TransitionKind::SlideInFromTop; break;
        case scene_def::SLIDE_IN_BOTTOM: kind = TransitionKind::SlideInFromBottom; break;
        case scene_def::SLIDE_IN_LEFT: kind = TransitionKind::SlideInFromLeft; break;
        case scene_def::SLIDE_IN_RIGHT: kind = TransitionKind::SlideInFromRight; break;
        case scene_def::FADE_BLACK: kind = TransitionKind::Fade; break;
        case scene_def::FADE_WHITE:
            kind = TransitionKind::Fade;
            color = engine::colors::white;
            break;
        case scene_def::FLIP_UP_OVER: kind = TransitionKind::FlipUpOver; break;
        case scene_def::FLIP_DOWN_OVER: kind = TransitionKind::FlipDownOver; break;
        case scene_def::FLIP_LEFT_OVER: kind = TransitionKind::FlipLeftOver; break;
        case scene_def::FLIP_RIGHT_OVER: kind = TransitionKind::FlipRightOver; break;
        case scene_def::TURN_OFF_TILES: kind = TransitionKind::TurnOffTiles; break;
        // The type is judged before the scene, so an unknown type is logged even when the scene is
        // null.
        default: diagnose("Invalid transition type = %d", type); return nullptr;
    }
    if (!scene) return nullptr;
    return engine::Transition::create(kind, duration, scene, color);
}

// --- Switching

VQScene* SceneManager::setFirst(int id) {
    VQScene* scene = create(id);
    if (scene) engine::Director::shared().runWithScene(scene);
    return scene;
}

void SceneManager::replace(engine::Scene* scene) {
    if (scene) engine::Director::shared().replaceScene(scene);
}

VQScene* SceneManager::replace(int id) {
    VQScene* scene = create(id);
    replace(scene);
    return scene;
}

VQScene* SceneManager::replace(int id, int type, float duration) {
    VQScene* scene = create(id);
    // The created scene is returned even when the type is unknown and no switch takes place, so a
    // non-null answer does not prove that the scene will be shown. In that case the director has
    // not received it, and a caller that wants to keep the autoreleased scene must retain it.
    if (scene) replace(createTransition(scene, type, duration));
    return scene;
}

void SceneManager::push(engine::Scene* scene) {
    if (scene) engine::Director::shared().pushScene(scene);
}

VQScene* SceneManager::push(int id) {
    VQScene* scene = create(id);
    push(scene);
    return scene;
}

VQScene* SceneManager::push(int id, int type, float duration) {
    VQScene* scene = create(id);
    if (scene) push(createTransition(scene, type, duration));
    return scene;
}

void SceneManager::pop() { engine::Director::shared().popScene(); }

void SceneManager::popToRoot() { engine::Director::shared().popToRootScene(); }

void SceneManager::popToStackLevel(int level) {
    if (level < 1) return;
    engine::Director::shared().popToSceneStackLevel(level);
}

// --- Application events

void SceneManager::suspend() {
    // The cast also gives null when no scene is running, so the event is then dropped and not kept
    // for a later scene.
    if (auto* scene = dynamic_cast<VQScene*>(engine::Director::shared().runningScene())) scene->suspend();
}

void SceneManager::handleOpenURL(const std::string& url) {
    if (auto* scene = dynamic_cast<VQScene*>(engine::Director::shared().runningScene())) {
        // The scene gets a local copy, so the text stays valid if handling it changes or destroys
        // the caller's string.
        const std::string copy = url;
        scene->handleOpenURL(copy);
    }
}

void SceneManager::resetForTests() {
    lastRequestedId_ = 0;
    // After this no id can be created until the scenes are registered again.
    creators_.clear();
    webTakingOverFlagSetter_ = nullptr;
}
