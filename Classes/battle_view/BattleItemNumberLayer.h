#pragma once

#include <string>

#include "battle_view/BattleItemLayer.h"
#include "engine/core/Guard.h"

namespace engine {
class Sprite;
}  // namespace engine
class VQLabelBMFont;

// A header counter whose label rolls up to the new number in about twelve steps, one
// step at most per frame. The background (icon) sprite is kept, not drawn.
class BattleItemNumberLayer : public BattleItemLayer {
public:
    static constexpr float kRollInterval = 0.01f;

    static BattleItemNumberLayer* create() { return engine::createWith<BattleItemNumberLayer>(); }
    ~BattleItemNumberLayer() override;

    void playGetAction(float delay) override;
    void playGetAction() { playGetAction(0); }

    // --- Own virtual operations, in slot order
    virtual void setRestartFlg(bool on) { restart_ = on; }
    virtual void setBgSprite(engine::Sprite* sprite);
    virtual void setNumberLabel(VQLabelBMFont* label);
    virtual void loopDoramRollCountUp();
    // The number in the counter's format on the label.
    virtual void setDisplayString(int number);
    virtual int getStepCountupNumber() const { return step_; }
    virtual void setStepCountupNumber(int step) { step_ = step; }
    virtual bool getRestartFlg() const { return restart_; }
    virtual engine::Sprite* getBgSprite() const { return bgSprite_; }
    virtual VQLabelBMFont* getNumberLabel() const { return numberLabel_; }

    // The text shown for a number: "%d" here.
    virtual std::string formatNumber(int number) const;

protected:
    // Icon frame, initial label text; the counters' shared creation.
    bool initWithNumber(int number, const char* iconFrame, const char* initialText);

private:
    int step_ = 0;
    bool restart_ = false;
    engine::Sprite* bgSprite_ = nullptr;       // retained
    VQLabelBMFont* numberLabel_ = nullptr;     // retained
};
