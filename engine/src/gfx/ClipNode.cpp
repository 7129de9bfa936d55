/*
 * Holds a stencil node next to its ordinary children and records a clip marker when drawn. The
 * stencil is kept in its own reference and not added as a child, so each lifecycle call has to be
 * forwarded to it by hand: after the base class on entry, before it on exit and cleanup.
 */
#include "engine/gfx/ClipNode.h"

#include "engine/node/DrawRecorder.h"

namespace engine {

ClipNode* ClipNode::create() { return createWith<ClipNode>(); }

ClipNode* ClipNode::create(Node* stencil) {
    ClipNode* clip = new ClipNode();
    clip->initWithStencil(stencil);
    return autoreleased(clip);
}

bool ClipNode::init() { return initWithStencil(nullptr); }

bool ClipNode::initWithStencil(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClipNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // Keeps the previous stencil alive past the assignment, so it can still get its exit calls.
    RefPtr<Node> old = stencil_;
    stencil_ = stencil;
    // A stencil set while off stage gets its enter calls later, from onEnter.
    if (isOnStage()) {
        if (old) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        if (stencil) {
            stencil->onEnter();
            stencil->onEnterTransitionDidFinish();
        }
    }
}

void ClipNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClipNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClipNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClipNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClipNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClipNode::draw(DrawRecorder* recorder, const AffineTransform& toWorld) {
    recorder->add(this, std::string("clip") + (inverted_ ? " inverted" : ""), toWorld);
}

}  // namespace engine
