#pragma once

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/node/Layer.h"

// The pause overlay's place in the modal until the real menu is built: one full-screen tap
// reports the action set here (resume unless a test says otherwise) to the root layer.
class BattlePausingStandIn : public engine::Layer {
public:
    // Above the modal (-138), as the buttons inside the battle's modal overlays.
    static constexpr int TOUCH_PRIORITY = -148;

    static BattlePausingStandIn* create();
    bool init() override;

    void setupWithRect(const engine::Rect& rect);
    void setSelectedAction(std::function<void(int)> action) { action_ = std::move(action); }
    // The PausingActionID a tap reports.
    void setReportedAction(int action) { reported_ = action; }
    int getReportedAction() const { return reported_; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    std::function<void(int)> action_;
    int reported_ = 1;
};
