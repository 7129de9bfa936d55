/*
 * Turns the state of the running battle scene into at most one tap per call. step() asks its
 * players in a fixed order (continue screen, pause menu, closing overlay, command buttons) and
 * returns at the first that acts, so a later one is not asked in that frame. Overlays are looked
 * up in two ways that share one type test: step() uses a scan that keeps its answer between
 * frames, while overlayOnStage() walks the tree below whatever node it is given.
 */
#include "BattleAutoplay.h"

#include "FirstNodeScan.h"
#include "NodeKind.h"

#include "battle/BattleRandom.h"
#include "battle_view/BattleAfterEffectLayer.h"
#include "battle_view/BattleScene.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/platform/Random48.h"
#include "engine/sched/Clock.h"
#include "result/BattleClearLayerForCCB.h"
#include "result/BattleGameOverLayerForCCB.h"

namespace {

// The overlays that end a battle and close on a tap anywhere.
const char* overlayClassOfType(engine::Node* node) {
    if (dynamic_cast<BattleClearLayerForCCB*>(node)) return "BattleClearLayerForCCB";
    if (dynamic_cast<BattleGameOverLayerForCCB*>(node)) return "BattleGameOverLayerForCCB";
    if (dynamic_cast<BattleAfterEffectLayer*>(node)) return "BattleAfterEffectLayer";
    return nullptr;
}

const char* overlayClass(engine::Node* node) {
    static NodeKind<const char*> kind(overlayClassOfType);
    return kind(node);
}

constexpr double kOverlayTapInterval = 1.0;  // seconds of game time

// One hidden ancestor is enough for false. A null node gives true, so overlayOnStage tests its
// root for null first.
bool isOnStage(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The first overlay in the subtree of a node that is on stage; a hidden node hides its
// whole subtree, so the walk does not go below one.
const char* overlayUnder(engine::Node* node) {
    // The node is tested before its children, so an outer overlay wins over one nested in it. Its
    // own visibility is not looked at here: the caller has checked the root, and the loop below
    // checks each child.
    if (const char* overlay = overlayClass(node)) return overlay;
    for (engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (const char* found = overlayUnder(child)) return found;
    }
    return nullptr;
}

}  // namespace

BattleAutoplay::BattleAutoplay(BattleCommandChooser::Policy policy)
    : chooser_(policy),
      overlayScan_(new FirstNodeScan([](engine::Node* node) { return overlayClassOfType(node) != nullptr; }, true)) {}

// Defined here because destroying the unique_ptr needs the complete FirstNodeScan, which the
// header only declares.
BattleAutoplay::~BattleAutoplay() = default;

void BattleAutoplay::seedBattle(long seed) {
    BattleRandom::shared().seed(seed);
    // The xor gives the second generator a different starting value that still follows from the
    // seed: seed 1 becomes 0x5eec.
    engine::SystemRandom::shared().seed(seed ^ 0x5eed);
}

bool BattleAutoplay::isBattleSceneRunning() {
    static NodeKind<bool> battleScene([](engine::Node* node) { return dynamic_cast<BattleScene*>(node) != nullptr; });
    engine::Scene* running = engine::Director::shared().runningScene();
    return running && battleScene(running);
}

std::string BattleAutoplay::overlayOnStage(engine::Node* root) {
    // Found under the running scene and visible all the way up is on stage (a layer's
    // isRunning() may mean something of its own).
    if (!root || !isOnStage(root)) return std::string();
    const char* found = overlayUnder(root);
    return found ? std::string(found) : std::string();
}

BattleAutoplay::Tap BattleAutoplay::step() {
    Tap tap;
    engine::Director& director = engine::Director::shared();
    // Checked before any player is asked, so their progress stays as it is through a scene change
    // or while touches are off. The running scene is known to be non-null from here on.
    if (!isBattleSceneRunning() || director.hasPendingChange() || director.isInTransition() ||
        !engine::TouchDispatcher::shared().isDispatchEnabled())
        return tap;
    // Only records a tap in the result; the continue and pause players have done their own
    // pressing by the time it is called.
    const auto screenTap = [&tap](Tap::Kind kind, const std::string& control, const engine::Vec2& point) {
        tap.kind = kind;
        tap.control = control;
        tap.point = point;
        return tap;
    };
    const ContinueAutoplay::Tap answer = continue_.step();
    if (answer.made) return screenTap(Tap::CONTINUE, answer.selector, answer.point);
    const PauseAutoplay::Tap giveUp = pause_.step();
    if (giveUp.made) return screenTap(Tap::PAUSE, giveUp.what, giveUp.point);
    engine::Node* found = overlayScan_->find(director.runningScene());
    // overlayClass cannot give null for a found node, since the scan keeps nodes by the same type
    // test; a null would be no valid source for the string.
    const std::string overlay = found ? overlayClass(found) : "";
    if (!overlay.empty()) {
        const double now = engine::Clock::nowSeconds();
        // With a tap at 10.0, a call at 10.4 returns kind NONE and one at 11.0 taps again.
        // Returning here also keeps the command chooser from tapping while the overlay is up. The
        // time is not reset between overlays, so a new one appearing within the second waits as
        // well.
        if (lastOverlayTap_ != 0 && now - lastOverlayTap_ < kOverlayTapInterval) return tap;
        lastOverlayTap_ = now;
        const engine::Size size = director.visibleSize();
        const engine::Vec2 origin = director.visibleOrigin();
        tap.kind = Tap::OVERLAY;
        tap.overlay = overlay;
        tap.point = engine::Vec2(origin.x + size.width / 2, origin.y + size.height / 2);
        engine::TouchDispatcher::shared().tap(tap.point);
        return tap;
    }
    // The chooser fills tap.command only when it has tapped; the point is copied up so that a
    // caller can read tap.point for every kind of tap.
    if (chooser_.chooseAndTap(&tap.command)) {
        tap.kind = Tap::COMMAND;
        tap.point = tap.command.point;
    }
    return tap;
}
