#pragma once

#include "engine/node/Layer.h"

namespace engine {

class ScrollViewDelegate;

// A window of viewSize onto a larger container that a drag moves. The node's own
// content size is the view size; setContentSize sizes the container (the scrolled
// content), as scene files and callers expect. Children added to the view go into the
// container. Registers at priority 0 without swallowing, so its children still see
// touches. A drag moves the offset along the allowed axes once it has gone past
// kDragThreshold; releasing clamps the offset into [minContainerOffset, maxContainerOffset]
// (no inertia, no bounce animation).
class ScrollView : public Layer {
public:
    enum class Direction { HORIZONTAL, VERTICAL, BOTH };
    static constexpr float kDragThreshold = 10;  // design units before a touch drags

    // A new, empty container is made when none is given.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container);

    const Size& getViewSize() const { return viewSize_; }
    void setViewSize(const Size& size);
    Node* getContainer() const { return container_; }
    // Replaces the container (the old one is removed with cleanup).
    void setContainer(Node* container);
    Size getContainerSize() const;
    // Sizes the container, not this node.
    void setContentSize(const Size& size) override;
    Direction getDirection() const { return direction_; }
    void setDirection(Direction direction) { direction_ = direction; }

    // The container's position. Setting it tells the delegate; animation is not simulated.
    Vec2 getContentOffset() const;
    virtual void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return Vec2(); }
    float getZoomScale() const;
    void setZoomScale(float scale);

    bool isDragging() const { return dragging_; }
    // The touch being tracked has gone past the drag threshold.
    bool isTouchMoved() const { return touchMoved_; }

    ScrollViewDelegate* getDelegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }  // not retained

    void addChild(Node* child, int z, int tag) override;
    using Layer::addChild;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    // Clamps the offset into bounds (what a release does).
    void relocateContainer();
    virtual void didScroll();

private:
    Size viewSize_;
    Node* container_ = nullptr;  // a child
    Direction direction_ = Direction::BOTH;
    ScrollViewDelegate* delegate_ = nullptr;
    bool dragging_ = false;
    bool touchMoved_ = false;
    int touchId_ = -1;
};

}  // namespace engine
