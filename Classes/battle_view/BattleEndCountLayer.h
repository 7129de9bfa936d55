#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/node/Layer.h"

class VQLabelBMFont;

// The countdown on the active-time bar of a wave with a wait or a time limit: the end
// monitor's remaining wait count ("%03d") or remaining seconds ("%03.0f", never below 0),
// refreshed every frame on the scheduler, so at the battle's play speed. Main thread.
class BattleEndCountLayer : public engine::Layer {
public:
    static constexpr const char* kFont = "fonts/gsan-serif-number.fnt";

    static BattleEndCountLayer* create();
    bool init() override;
    ~BattleEndCountLayer() override;

    // Font size in design points (scaled by the screen's width over 640).
    void setupForLimitTime(float fontSize, const engine::Vec2& position);
    void setupForLimitWait(float fontSize);
    // A new label at the centre, retained; the set-ups add it as a child.
    void createCountLabel(const std::string& text, const std::string& font, float size);
    void cleanupCountLabel();
    void updateCountLabel(const std::string& text);
    engine::Vec2 getCenterPosition() const;
    virtual VQLabelBMFont* getCountLabel() const { return countLabel_.get(); }

    void updateForLimitTime(float dt);
    void updateForLimitWait(float dt);
    // What the label shows: "%03.0f" of the seconds, "%03d" of the count.
    static std::string limitTimeText(float seconds);
    static std::string limitWaitText(int count);

private:
    engine::RefPtr<VQLabelBMFont> countLabel_;
};
