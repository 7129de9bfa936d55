/*
 * Runs a card's timelines and ties the card to its page. A keyframe call-back climbs the parents
 * to ask for the next card, while finished timelines are handed to the nearest listening ancestor.
 * The card also keeps a reference to its latest pop-up, which hangs on an ancestor and not on the
 * card itself.
 */
#include "result/BRNode.h"

#include "engine/gfx/Sprite.h"
#include "result/BRDetailLayer.h"
#include "result/BRItemPageLayer.h"
#include "result/ResultPages.h"

BRNode* BRNode::create() { return engine::createWith<BRNode>(); }

BRNode::~BRNode() {
    ResultPages::release(beforeSprite_);
    ResultPages::release(afterSprite_);
    ResultPages::release(newSprite_);
    ResultPages::release(detail_);
}

// The manager is not retained. Becoming its delegate is what brings finished timelines to this
// card.
void BRNode::attachAnimationManager(engine::TimelinePlayer* manager) {
    animationManager_ = manager;
    if (manager) manager->setDelegate(this);
}

void BRNode::runCardTimeline(const std::string& name) { ResultPages::runTimeline(animationManager_, name); }

void BRNode::runAnimationsForOpen() { runCardTimeline("change"); }

void BRNode::runAnimationsForAfter() { runCardTimeline("after"); }

void BRNode::runAnimationsForClose() { runCardTimeline("end"); }

// The climb starts at the parent of the node passed in, but the page is given this card as the
// sender. A null node, or no item page above it, ends the request without effect.
void BRNode::onNextOpen(engine::Node* node) {
    for (engine::Node* up = node ? node->getParent() : nullptr; up; up = up->getParent()) {
        if (auto* page = dynamic_cast<BRItemPageLayer*>(up)) {
            page->onNextOpen(this);
            return;
        }
    }
}

void BRNode::keepDetailLayer(BRDetailLayer* detail) {
    // Keeping the same pop-up again must change nothing: going on would take it off its parent and
    // release it before it is retained anew.
    if (detail_ == detail) return;
    if (detail_) {
        if (detail_->getParent()) detail_->removeFromParent();
        detail_->release();
    }
    detail_ = detail;
    if (detail_) detail_->retain();
}

void BRNode::showDetailLayer(BRDetailLayer* detail) {
    keepDetailLayer(detail);
    engine::Node* up = getParent();
    // The parent is level 1, so the loop climbs at most twice more, to level 3. With fewer
    // ancestors it ends at null, and the pop-up is kept but not added anywhere.
    for (int level = 1; up && level < 3; ++level) up = up->getParent();
    if (detail && up) up->addChild(detail);
}

bool BRNode::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) {
    if (target != this) return false;
    if (name == "beforeSprite") return ResultPages::bind(beforeSprite_, node, "BRNode", name), true;
    if (name == "afterSprite") return ResultPages::bind(afterSprite_, node, "BRNode", name), true;
    if (name == "newSprite") return ResultPages::bind(newSprite_, node, "BRNode", name), true;
    return false;
}

engine::MenuCallback BRNode::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) { return {}; }

engine::ControlCallback BRNode::onResolveCCBCCControlSelector(engine::RefObject*, const std::string&) { return {}; }

engine::KeyframeCallback BRNode::onResolveCCBCCCallFuncSelector(engine::RefObject*, const std::string& name) {
    if (name == "onNextOpen") return engine::KeyframeCallback(this, &BRNode::onNextOpen);
    return {};
}

// Names this card as the node, which lets the page tell a card's timelines from its own.
void BRNode::completedAnimationSequenceNamed(const std::string& name) { completedAnimationSequenceNamed(name, this); }

void BRNode::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    passToNearestAncestor(this, name, node);
}

void BRNode::onEnter() {
    engine::Node::onEnter();
    // The flag is read once per entry, so the item has to be stored before the card is added, as
    // readCard does.
    if (!item_.isNew && newSprite_) newSprite_->setOpacity(0);
}

void BRNode::onExit() {
    // Clears the delegate only while it is still this card, so one set by someone else stays.
    // After leaving, the card hears of its timelines again only once a manager is attached anew.
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
    engine::Node::onExit();
}
