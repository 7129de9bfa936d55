/*
 * Shows a container node through a layer of the view's size and moves it by dragging. The
 * container's position is the scroll offset, and children added to the view go into the container.
 * A touch claimed in onTouchBegan() moves the container in onTouchMoved(); when it ends or is
 * cancelled, relocateContainer() brings the offset back within its bounds. These offset changes
 * pass through setContentOffset(), which calls didScroll() to tell the delegate.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        view->release();
        return nullptr;
    }
    return autoreleased(view);
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setIgnoresAnchorPointForPosition(false);
    setAnchorPoint(Vec2());
    setViewSize(viewSize);
    setContainer(container ? container : Node::create());
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // Qualified because setContentSize() of this class resizes the container, not the view.
    Layer::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    // A null container is ignored, so one that is set can be replaced but not cleared. Setting the
    // same one again must stop here, or it would be removed with cleanup and its offset reset.
    if (!container || container == container_) return;
    if (container_) Layer::removeChild(container_, true);
    container_ = container;
    container_->setIgnoresAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2());
    container_->setPosition(0, 0);
    Layer::addChild(container_, 0, container_->getTag());
}

Size ScrollView::getContainerSize() const { return container_ ? container_->getContentSize() : Size(); }

void ScrollView::setContentSize(const Size& size) {
    if (container_) container_->setContentSize(size);
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    (void)animated;
    if (!container_) return;
    container_->setPosition(offset);
    didScroll();
}

Vec2 ScrollView::minContainerOffset() const {
    const Size content = getContainerSize();
    const float sx = container_ ? container_->getScaleX() : 1;
    const float sy = container_ ? container_->getScaleY() : 1;
    // This offset lines up the far edges of content and view: a view 200 high over content 500
    // high at scale 1 gives -300. Content smaller than the view gives a positive value.
    return Vec2(viewSize_.width - content.width * sx, viewSize_.height - content.height * sy);
}

float ScrollView::getZoomScale() const { return container_ ? container_->getScale() : 1; }

void ScrollView::setZoomScale(float scale) {
    if (!container_) return;
    container_->setScale(scale);
    RetainGuard self(this);
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

void ScrollView::didScroll() {
    RetainGuard self(this);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::relocateContainer() {
    const Vec2 min = minContainerOffset();
    const Vec2 max = maxContainerOffset();
    Vec2 offset = getContentOffset();
    // The upper bound is applied last, so it wins when the content is smaller than the view and
    // min exceeds max.
    if (direction_ != Direction::VERTICAL) offset.x = std::min(std::max(offset.x, min.x), max.x);
    if (direction_ != Direction::HORIZONTAL) offset.y = std::min(std::max(offset.y, min.y), max.y);
    // An offset already in bounds is left alone, which spares the delegate a scroll call without a
    // scroll.
    if (offset != getContentOffset()) setContentOffset(offset);
}

void ScrollView::addChild(Node* child, int z, int tag) {
    if (container_ && child != container_) {
        container_->addChild(child, z, tag);
    } else {
        Layer::addChild(child, z, tag);
    }
}

bool ScrollView::onTouchBegan(Touch* touch) {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // A drag whose touch no longer comes here ended without a cancel.
    if (dragging_ && !TouchDispatcher::shared().isClaiming(this)) dragging_ = false;
    // One touch drags at a time; a second finger is refused until the first ends.
    if (dragging_) return false;
    if (!Rect(Vec2(), viewSize_).containsPoint(convertTouchToNodeSpace(touch))) return false;
    dragging_ = true;
    touchMoved_ = false;
    touchId_ = touch->id();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!dragging_ || touch->id() != touchId_) return;
    if (!touchMoved_) {
        if (touch->location().distance(touch->startLocation()) < kDragThreshold) return;
        touchMoved_ = true;  // the drag starts from here
        // The move that crosses the threshold is not applied either, so the content does not jump
        // by the distance already travelled.
        return;
    }
    Vec2 delta = touch->delta();
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!dragging_ || touch->id() != touchId_) return;
    // relocateContainer() can reach the delegate, which may release this view.
    RetainGuard self(this);
    dragging_ = false;
    relocateContainer();
}

void ScrollView::onTouchCancelled(Touch* touch) { onTouchEnded(touch); }

}  // namespace engine
