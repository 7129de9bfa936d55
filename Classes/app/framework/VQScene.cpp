/*
 * Keeps the scene's layer tree, its stack of contents layers and its single modal, and holds its
 * own reference to each of them. The stack, the child list of the contents layer and the current
 * layer are three separate records: a push changes the first two, a pop all three, and an id
 * change only the current layer. Id requests are just stored until update() applies them after the
 * current layer has run. Callbacks may change any of this while they run, so objects are held and
 * pointers cleared before calling out.
 */
#include "app/framework/VQScene.h"

#include <vector>

#include "app/framework/ModalLayer.h"
#include "app/framework/VQLayer.h"
#include "app/framework/VQSceneChangeLayerInterface.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"
#include "engine/node/Layer.h"
#include "engine/platform/Log.h"

namespace {

// Shared by the header, the footer and the space between, so the three fill the visible height:
// 960 splits into 50 + 860 + 50, with the header starting at y 910.
const float kStripHeight = 50;

// The caller owns the extra reference; the scene's destructor gives it back.
engine::Layer* createRetainedLayer() {
    engine::Layer* layer = engine::Layer::create();
    if (layer) layer->retain();
    return layer;
}

// Held, so that a layer may remove its siblings while it is told.
std::vector<engine::RefPtr<VQLayer>> contentsLayersInChildOrder(engine::Node* contents) {
    std::vector<engine::RefPtr<VQLayer>> layers;
    for (engine::Node* child : contents->getChildren())
        if (auto* layer = dynamic_cast<VQLayer*>(child)) layers.emplace_back(layer);
    return layers;
}

}  // namespace

VQScene* VQScene::create() { return engine::createWith<VQScene>(); }

VQScene::VQScene() = default;

VQScene::~VQScene() {
    // Someone else may still hold the modal, so its pointer to this scene is cleared before the
    // release.
    if (modal_) modal_->setDisplayingScene(nullptr);
    engine::safeRelease(modal_);
    if (currentLayer_ && currentLayer_->getParent()) currentLayer_->removeFromParent();
    engine::safeRelease(currentLayer_);
    for (engine::RefObject* o : engine::each(stack_)) {
        auto* layer = static_cast<VQLayer*>(o);
        // A layer pushed to another scene since then keeps that scene as its manager.
        if (layer->managedScene() == this) layer->setManagedScene(nullptr);
    }
    if (stack_) stack_->removeAll();
    engine::safeRelease(stack_);
    engine::safeRelease(backgroundLayer_);
    engine::safeRelease(contentsLayer_);
    engine::safeRelease(headerLayer_);
    engine::safeRelease(footerLayer_);
}

bool VQScene::init() {
    if (!engine::Scene::init()) return false;
    backgroundLayer_ = createRetainedLayer();
    contentsLayer_ = createRetainedLayer();
    headerLayer_ = createRetainedLayer();
    footerLayer_ = createRetainedLayer();
    if (!backgroundLayer_ || !contentsLayer_ || !headerLayer_ || !footerLayer_) return false;
    addChild(backgroundLayer_);
    addChild(contentsLayer_);
    addChild(headerLayer_);
    addChild(footerLayer_);
    stack_ = engine::RefArray::create();
    stack_->retain();
    return true;
}

// --- The visible area

engine::Size VQScene::getVisibleSize() { return engine::Director::shared().visibleSize(); }

engine::Vec2 VQScene::getVisibleOrigin() { return engine::Director::shared().visibleOrigin(); }

engine::Vec2 VQScene::getVisibleCenter() {
    const engine::Size size = getVisibleSize();
    return engine::Vec2(size.width * 0.5f, size.height * 0.5f);
}

engine::Rect VQScene::getVisibleRect() {
    const engine::Vec2 origin = getVisibleOrigin();
    const engine::Size size = getVisibleSize();
    return engine::Rect(origin.x, origin.y, size.width, size.height);
}

engine::Rect VQScene::getBackgroundLayerRect() { return getVisibleRect(); }

engine::Rect VQScene::getContentsLayerRect() { return getVisibleRect(); }

engine::Rect VQScene::getHeaderLayerRect() {
    const engine::Size size = getVisibleSize();
    return engine::Rect(0, size.height - kStripHeight, size.width, kStripHeight);
}

engine::Rect VQScene::getFooterLayerRect() { return engine::Rect(0, 0, getVisibleSize().width, kStripHeight); }

engine::Rect VQScene::getSpaceOfBetweenHeaderAndFooter() {
    const engine::Size size = getVisibleSize();
    return engine::Rect(0, kStripHeight, size.width, size.height - 2 * kStripHeight);
}

// --- Contents layers

void VQScene::changeRunningLayerId(int id) { requestedLayerId_ = id; }

void VQScene::pushContentsLayer(VQLayer* layer) {
    if (!layer) return;
    // Set before addChild, because adding to a scene on stage enters the layer, which may ask for
    // its scene at once.
    layer->setManagedScene(this);
    stack_->append(layer);
    contentsLayer_->addChild(layer);
}

void VQScene::popContentsLayer() {
    if (stack_->count() < 2) return;
    // Held so that the layer outlives its removal from both the tree and the stack.
    engine::RefPtr<VQLayer> top(static_cast<VQLayer*>(stack_->last()));
    top->removeFromParent(true);
    stack_->removeAt(stack_->count() - 1);
    // With A, B, C on the stack, C goes and B becomes current, whichever layer was current before.
    engine::assignRetained(currentLayer_, static_cast<VQLayer*>(stack_->last()));
}

void VQScene::replaceCurrentContentsLayer(VQLayer* layer) {
    if (stack_->empty()) return;
    // The new layer may be the very one being popped, whose last reference could go with the pop.
    // With A, B on the stack and C passed in, the result is A, C with A current, as a push does
    // not change the current layer. A null layer only pops.
    engine::RetainGuard keep(layer);
    popContentsLayer();
    pushContentsLayer(layer);
}

// --- Other children

void VQScene::addToBackgroundLayer(engine::Node* layer) {
    if (layer) backgroundLayer_->addChild(layer);
}

void VQScene::addToHeaderLayer(engine::Node* layer) {
    if (layer) headerLayer_->addChild(layer);
}

void VQScene::addToFooterLayer(engine::Node* layer) {
    if (layer) footerLayer_->addChild(layer);
}

void VQScene::displayModalLayer(ModalLayer* modal) {
    if (!modal || modal == modal_) return;
    if (modal->isDismissed() || modal->getParent()) {
        engine::Log::error("VQScene", "a modal layer already dismissed or shown elsewhere is not displayed");
        return;
    }
    // Closed callbacks run in the loop below and could drop the last outside reference to this
    // modal.
    engine::RetainGuard keep(modal);
    // A closed callback may display a modal of its own; the one asked for here still wins,
    // and each one it would replace is dismissed, callback and all.
    while (modal_ && modal_ != modal) dismissModalLayer();
    // A callback may have displayed this same modal already; adding it again would give it a
    // second parent.
    if (modal_ == modal) return;
    if (modal->isDismissed() || modal->getParent()) return;  // a callback closed or placed it
    engine::assignRetained(modal_, modal);
    modal->setDisplayingScene(this);
    addChild(modal);
}

void VQScene::dismissModalLayer() {
    if (!modal_) return;
    // Forgotten first, so the modal's own report of the dismissal finds nothing to clear.
    ModalLayer* modal = modal_;
    modal_ = nullptr;
    modal->setDisplayingScene(nullptr);
    modal->dismissAndFinalize();
    // Gives up the reference taken when the modal was displayed, which kept it alive through its
    // own dismissal.
    modal->release();
}

void VQScene::modalLayerDidDismiss(ModalLayer* modal) {
    // This check also keeps the reference from being released twice when the report comes from
    // inside dismissModalLayer(), where modal_ is already null.
    if (!modal || modal != modal_) return;
    modal_ = nullptr;
    modal->setDisplayingScene(nullptr);
    modal->release();
}

// --- Frame and application events

void VQScene::update(float dt) {
    engine::Scene::update(dt);
    if (currentLayer_) {
        // The layer may pop or replace itself during its update, so it is held until that returns.
        engine::RefPtr<VQLayer> current(currentLayer_);
        current->update(dt);
    }
    // Run after the layer's update, so an id the layer requests is applied in the same frame.
    updateRunningLayerId();
}

void VQScene::suspend() {
    for (const auto& layer : contentsLayersInChildOrder(contentsLayer_)) layer->suspend();
}

void VQScene::handleOpenURL(const std::string& url) {
    for (const auto& layer : contentsLayersInChildOrder(contentsLayer_)) layer->handleOpenURL(url);
}

void VQScene::updateRunningLayerId() {
    if (requestedLayerId_ == runningLayerId_) return;
    // Adopted before the hook runs, so an id requested inside the hook counts as a new change and
    // waits for the next update. Requests for 2 and then 3 in one frame reach the hook once, as 3.
    // Both ids start at 0, so a first request for 0 changes nothing.
    runningLayerId_ = requestedLayerId_;
    changeContentsLayerWithId();
}

VQLayer* VQScene::changeContentsLayerWithId() {
    if (auto* hook = dynamic_cast<VQSceneChangeLayerInterface*>(this)) {
        // Only the current layer is set here; the hook itself has to push a layer that should be
        // on the stack and in the tree.
        if (VQLayer* next = hook->changeToContentsLayer()) engine::assignRetained(currentLayer_, next);
    }
    return currentLayer_;
}
