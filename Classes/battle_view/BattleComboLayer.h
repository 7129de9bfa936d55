#pragma once

#include "app/framework/VQNodeRGBA.h"
#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"

namespace engine {
class RefObject;
}  // namespace engine
class BattleCombo;
class SpriteBar;
class VQLabelBMFont;

// The party's running combo on the stage: the hit number with a bouncing count-up, the word
// "HIT" and a thin gauge. Reads the data store's combo record and never changes it. Hidden
// until the first count-up and again once the gauge is empty or the combo has expired.
// Opacity cascades to the children. Main thread.
class BattleComboLayer : public VQNodeRGBA {
public:
    static BattleComboLayer* create();
    bool init() override;

    // Nothing while the record's own count is below 1.
    void animationComboCountUp(int count);
    // The record's count.
    void animationComboCountUp();
    // An engine integer's value; any other object (or none) uses the record's count. The
    // stage's delayed call-back form.
    void animationComboCountUp(engine::RefObject* object);
    void updateBarWithValue(float value);
    void updateBarFromBattleCombo();
    static engine::Rect getComboBarRect() { return engine::Rect(-30, -36, 130, 18); }

    // Gauge refresh and hiding; scheduled, and stepped by the stage while the battle runs.
    void update(float dt) override;

    VQLabelBMFont* getComboLabel() const { return comboLabel_.get(); }
    VQNodeRGBA* getComboNumberNode() const { return numberNode_.get(); }
    VQLabelBMFont* getComboNumberLabel() const { return numberLabel_.get(); }
    BattleCombo* getComboData() const { return combo_.get(); }
    SpriteBar* getComboBar() const { return bar_.get(); }

    // Digits less one; 0 below 10, so 0 and negative counts sit where 1 does.
    static int digitsBelow(int count);

private:
    VQLabelBMFont* makeNumberLabel(int count) const;

    engine::RefPtr<VQLabelBMFont> comboLabel_;
    engine::RefPtr<VQNodeRGBA> numberNode_;
    engine::RefPtr<VQLabelBMFont> numberLabel_;
    engine::RefPtr<BattleCombo> combo_;
    engine::RefPtr<SpriteBar> bar_;
};
