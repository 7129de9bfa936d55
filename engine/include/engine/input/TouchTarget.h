#pragma once

namespace engine {

class Touch;

// A single-touch ("targeted") handler. Implemented next to RefObject as first base,
// so the dispatcher can retain the handler while it is registered.
class TouchTarget {
public:
    virtual ~TouchTarget() = default;

    // Answers whether this handler claims the touch; only claimers see its later phases.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* touch) { (void)touch; }
    virtual void onTouchEnded(Touch* touch) { (void)touch; }
    virtual void onTouchCancelled(Touch* touch) { (void)touch; }
};

}  // namespace engine
