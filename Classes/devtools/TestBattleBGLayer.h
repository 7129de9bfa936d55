#pragma once

#include "app/framework/VQLayer.h"
#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/ui/ControlEvent.h"

class BattleBGLayer;
class BattleLayer;
class TestBattleBGEditBox;
namespace engine {
class Node;
class ScrollView;
class Slider;
class Switch;
class TextLabel;
}  // namespace engine

// The background test: one battle background in the battle's stage frame, an id entry,
// scrolling on and off, its speed and direction, and the normal and fast play speeds. The
// battle root layer only lends its placeholders' places; no battle runs.
class TestBattleBGLayer : public VQLayer {
public:
    static constexpr int TAG_SCROLL_SWITCH = 100;
    static constexpr int TAG_DIRECTION_SWITCH = 101;
    static constexpr int TAG_ID_ENTRY = 102;
    static constexpr int TAG_SPEED_SLIDER = 103;
    static constexpr int TAG_SPEED_LABEL = 104;
    static constexpr int TAG_FAST_MODE = 105;
    static constexpr int TAG_NORMAL_MODE = 106;
    static constexpr int TAG_BACK = 107;
    static constexpr int kControlTouchPriority = -138;
    static constexpr int kFirstBackground = 101;

    static TestBattleBGLayer* create();
    bool init() override;
    void update(float dt) override;
    // Background 101, the slider's speed, play mode 1's time scale; the indicator dismissed.
    void onEnter() override;

    void setupWithBattleLayer(BattleLayer* rootLayer);
    void setupControllers(engine::Node* node, const engine::Size& size);
    engine::Node* createController(const engine::Size& size);
    void initScrollView(const engine::Rect& rect, engine::Node* node);
    // The background of the id (below 1: 101) and the scrolling switched off.
    void changeBackGroundByID(int id);

    void actionOfButton(engine::RefObject* sender, engine::ControlEvent event);
    void actionOfSlider(engine::RefObject* sender, engine::ControlEvent event);
    void actionOfSwitch(engine::RefObject* sender, engine::ControlEvent event);

    virtual engine::ScrollView* getScrollView() const { return scrollView_.get(); }
    virtual engine::Node* getContainerNode() const { return container_; }
    virtual BattleBGLayer* getBattleBGLayer() const { return bgLayer_; }
    virtual TestBattleBGEditBox* getTextEditBox() const { return editBox_; }
    virtual engine::Switch* getScrollSwitch() const { return scrollSwitch_; }
    virtual engine::Switch* getDirectionSwitch() const { return directionSwitch_; }
    virtual engine::Slider* getSpeedSlider() const { return speedSlider_; }
    virtual engine::TextLabel* getSpeedLabel() const { return speedLabel_; }

private:
    // The slider's value, negated while the direction switch is on.
    float signedSpeed() const;
    void applySpeed();
    engine::Switch* createSwitch(const char* on, const char* off, int tag);

    engine::RefPtr<engine::ScrollView> scrollView_;
    // Children (of this layer or of the controller).
    engine::Node* container_ = nullptr;
    BattleBGLayer* bgLayer_ = nullptr;
    TestBattleBGEditBox* editBox_ = nullptr;
    engine::Switch* scrollSwitch_ = nullptr;
    engine::Switch* directionSwitch_ = nullptr;
    engine::Slider* speedSlider_ = nullptr;
    engine::TextLabel* speedLabel_ = nullptr;
};
