/*
 * Puts a clip node between this node and its children, once; later enters find clipping_ set and
 * leave the tree alone.
 */
#include "app/framework/VQClippingNodeOfSceneEditor.h"

#include <vector>

#include "engine/core/Guard.h"
#include "engine/gfx/ClipNode.h"
#include "engine/node/ColorLayer.h"

VQClippingNodeOfSceneEditor* VQClippingNodeOfSceneEditor::create() {
    return engine::createWith<VQClippingNodeOfSceneEditor>();
}

void VQClippingNodeOfSceneEditor::onEnter() {
    if (!clipping_) buildClippingNode();
    engine::Node::onEnter();
}

void VQClippingNodeOfSceneEditor::buildClippingNode() {
    const engine::Size& size = getContentSize();
    engine::ColorLayer* stencil = engine::ColorLayer::create(engine::Rgba8{0, 0, 0, 255}, size.width, size.height);
    // On a failure here or below, clipping_ stays null and the children stay in place unclipped,
    // so the next enter tries again.
    if (!stencil) return;
    stencil->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    stencil->setIgnoresAnchorPointForPosition(true);

    engine::ClipNode* clipping = engine::ClipNode::create(stencil);
    if (!clipping) return;
    clipping->setAnchorPoint(engine::Vec2(0, 0));
    clipping->setIgnoresAnchorPointForPosition(false);
    clipping->setContentSize(size);

    // A copy, because removeChild changes the list being walked. Its references also keep each
    // child alive between the two parents.
    std::vector<engine::RefPtr<engine::Node>> children(getChildren().begin(), getChildren().end());
    for (const auto& child : children) {
        // Moved without cleanup, since the child lives on under the clip node.
        removeChild(child.get(), false);
        clipping->addChild(child.get());
    }
    addChild(clipping);
    clipping_ = clipping;
}
