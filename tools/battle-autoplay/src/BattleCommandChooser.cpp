/*
 * Reads the party's status panels in the running scene and taps the command button the policy
 * wants. findTap goes through the panels in display order and settles on the first whose button
 * qualifies, and chooseAndTap sends that point to the touch dispatcher. The class keeps no record
 * of earlier taps: whether a command can still be chosen is read each time from the button's mode
 * and its selected frame. Only the scan for the status layer carries over between calls.
 */
#include "BattleCommandChooser.h"

#include "FirstNodeScan.h"
#include "NodeKind.h"

#include "battle_view/BattlePartyStatusLayer.h"
#include "battle_view/BattleUnitCommandsLayer.h"
#include "battle_view/BattleUnitStatusLayer.h"
#include "battle_view/CommandButton.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"

// An unknown name leaves policy unchanged, so the caller's earlier value stands.
bool BattleCommandChooser::policyByName(const std::string& name, Policy& policy) {
    if (name == "highest") {
        policy = POLICY_HIGHEST;
    } else if (name == "attack") {
        policy = POLICY_ATTACK;
    } else {
        return false;
    }
    return true;
}

namespace {

bool isPartyStatusLayer(engine::Node* node) { return dynamic_cast<BattlePartyStatusLayer*>(node) != nullptr; }

BattlePartyStatusLayer* asPartyStatusLayer(engine::Node* node) {
    static NodeKind<bool> kind(isPartyStatusLayer);
    // The static_cast is sound only because the kind test before it is a dynamic_cast to the same
    // class.
    return kind(node) ? static_cast<BattlePartyStatusLayer*>(node) : nullptr;
}

}  // namespace

// The scan is shared by copies of the chooser. Its false argument lets it find a hidden status
// layer too; visibility is tested later, panel by panel.
BattleCommandChooser::BattleCommandChooser(Policy policy)
    : policy_(policy), statusScan_(std::make_shared<FirstNodeScan>(isPartyStatusLayer, false)) {}

BattlePartyStatusLayer* BattleCommandChooser::findPartyStatusLayer(engine::Node* root) {
    if (!root) return nullptr;
    if (auto* layer = asPartyStatusLayer(root)) return layer;
    for (engine::Node* child : root->getChildren()) {
        if (BattlePartyStatusLayer* found = findPartyStatusLayer(child)) return found;
    }
    return nullptr;
}

bool BattleCommandChooser::findTap(Tap& tap) const {
    // The scan answers null for a null scene, so a missing scene ends as "no tap". The cast relies
    // on the scan keeping only nodes that pass isPartyStatusLayer.
    auto* status = static_cast<BattlePartyStatusLayer*>(statusScan_->find(engine::Director::shared().runningScene()));
    if (!status) return false;
    for (int index : status->getStatusLayerDisplayOrders()) {
        BattleUnitStatusLayer* panel = status->getStatusLayer(static_cast<size_t>(index));
        if (!panel || !panel->isInBattle() || !panel->isVisible()) continue;
        BattleUnitCommandsLayer* row = panel->getCommandsLayer();
        CommandButton* wanted = nullptr;
        int slot = -1;
        // This policy looks at slot 0 alone: if it is not lit, the search moves to the next panel,
        // not to another slot.
        if (policy_ == POLICY_ATTACK) {
            wanted = row->getCommandButton(0);
            slot = 0;
        } else {
            // Runs from the last slot down, so with slots 0 and 2 lit and none above them, slot 2
            // is taken.
            for (int i = BattleUnitCommandsLayer::kButtonCount - 1; i >= 0; --i) {
                CommandButton* button = row->getCommandButton(i);
                if (button && button->getMode() == CommandButton::MODE_ENABLED) {
                    wanted = button;
                    slot = i;
                    break;
                }
            }
        }
        // As a player sees it: lit, and without the selected frame.
        if (!wanted || wanted->getMode() != CommandButton::MODE_ENABLED) continue;
        // A framed button passes over the whole panel; a lower lit slot of the same unit is not
        // tried instead.
        if (wanted->getSelectSprite() && wanted->getSelectSprite()->isVisible()) continue;
        const engine::Size& size = wanted->getContentSize();
        tap.unit = panel->getCharacterNumber();
        tap.slot = slot;
        // The button's middle in its own coordinates, (50, 40) for a 100 by 80 button, is
        // converted to the world coordinates that the dispatcher is given.
        tap.point = wanted->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        return true;
    }
    return false;
}

// When nothing is wanted, tapped is left as it was, so callers must go by the return value.
bool BattleCommandChooser::chooseAndTap(Tap* tapped) const {
    Tap tap;
    if (!findTap(tap)) return false;
    engine::TouchDispatcher::shared().tap(tap.point);
    if (tapped) *tapped = tap;
    return true;
}
