#pragma once

#include "engine/core/Guard.h"
#include "engine/ui/Control.h"

namespace engine {

class Sprite;

// An on/off switch: a mask, the on and off pictures, a thumb and two captions (any
// nodes, may be null). Its size is the mask's. A tap toggles it; a drag decides by the
// side of the switch it ends on. setOn always sends value-changed.
class Switch : public Control {
public:
    static Switch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel = nullptr,
                          Node* offLabel = nullptr);
    bool initWithSprites(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel, Node* offLabel);

    bool isOn() const { return on_; }
    // Animation is not simulated.
    void setOn(bool on, bool animated = false);

    Sprite* getMaskSprite() const { return mask_.get(); }
    Sprite* getThumbSprite() const { return thumb_.get(); }
    Node* getOnLabel() const { return onLabel_.get(); }
    Node* getOffLabel() const { return offLabel_.get(); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

private:
    void layOut();

    RefPtr<Sprite> mask_;
    RefPtr<Sprite> onSprite_;
    RefPtr<Sprite> offSprite_;
    RefPtr<Sprite> thumb_;
    RefPtr<Node> onLabel_;
    RefPtr<Node> offLabel_;
    bool on_ = true;
    bool tracking_ = false;
    bool moved_ = false;
};

}  // namespace engine
