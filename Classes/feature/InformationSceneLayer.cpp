/*
 * Gives the information screens their shared back button: its selector resolves to a handler that
 * pops the scene manager's current scene. A derived layer with labels to fill overrides
 * onAssignCCBMemberVariable, which here binds nothing.
 */
#include "feature/InformationSceneLayer.h"

#include "app/framework/SceneManager.h"

void InformationSceneLayer::tappedBackButton(engine::RefObject*) { SceneManager::sharedManager()->pop(); }

engine::MenuCallback InformationSceneLayer::onResolveCCBCCMenuItemSelector(engine::RefObject* target,
                                                                           const std::string& name) {
    // Both tests must hold, so a matching name aimed at another target still gets an empty
    // callback.
    if (target == this && name == "tappedBackButton")
        return engine::MenuCallback(this, &InformationSceneLayer::tappedBackButton);
    return {};
}

engine::ControlCallback InformationSceneLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string&) {
    return {};
}

bool InformationSceneLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string&, engine::Node*) {
    return false;
}
