#pragma once

#include <string>

#include "app/framework/VQLayer.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/SelectorResolver.h"

// The base of the seven information screens' layers: the file's "tappedBackButton" pops
// the screen back to the menu below it; nothing else resolves, nothing is bound.
class InformationSceneLayer : public VQLayer, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    void tappedBackButton(engine::RefObject* sender);

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
};
