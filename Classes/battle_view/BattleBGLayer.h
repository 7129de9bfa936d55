#pragma once

#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/node/Layer.h"

class ScrolledTextureLayer;

// The battle's scenery behind the characters: three scrolling pictures (most back, back,
// floor: types 0-2, later nearer) moving at different speeds for depth while the party
// walks on. The stage makes it as its lowest child, sized to the visible area. A new
// background id replaces the pictures, never the layers. Main thread.
class BattleBGLayer : public engine::Layer {
public:
    enum Type { TYPE_MOST_BACK = 0, TYPE_BACK = 1, TYPE_FLOOR = 2 };
    static constexpr int kLayerCount = 3;

    static BattleBGLayer* create() { return engine::createWith<BattleBGLayer>(); }
    bool init() override;
    ~BattleBGLayer() override;

    void initBackGrounds();
    engine::RefArray* getBackGrounds() const { return backGrounds_.get(); }
    // Null without layers or for a type out of range.
    ScrolledTextureLayer* getBackGroundByType(int type) const;
    // The three pictures of a background id, at the speeds 0, 2 and 5 from back to front.
    void setupBackGrounds(int id);
    // A speed of 0 keeps each layer's own; a duration of 0 scrolls until stopped.
    void startScroll(float duration, float speed);
    void startScroll() { startScroll(0, 0); }
    void stopScroll();
    void resetScroll();
    // Floor at the speed, each layer behind at 0.3 times the one before, the most back at 0.
    void setScrollSpeedWithFrontBase(float speed);
    void releaseBackGrounds();

private:
    engine::RefPtr<engine::RefArray> backGrounds_;
};
