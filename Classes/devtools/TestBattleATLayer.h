#pragma once

#include "app/framework/VQLayer.h"
#include "engine/ui/ControlEvent.h"

class BattleCharacter;
class TestBattleEnemy;
class TestBattleUnit;
namespace engine {
class Slider;
class TextLabel;
}  // namespace engine

// The active-time gauge test's panel over the party status area: agility, wait and
// per-frame progress of test unit 3 and test enemy 9, with sliders and buttons that change
// their agility, the active-time speed, their waits and speed buffs. Shown in a transparent
// modal; its controls and the battle's play-speed controller, moved onto it, take touches
// above the modal's.
class TestBattleATLayer : public VQLayer {
public:
    static constexpr int TAG_UNIT_AGILITY_SLIDER = 100;
    static constexpr int TAG_ENEMY_AGILITY_SLIDER = 101;
    static constexpr int TAG_AT_SPEED_SLIDER = 102;
    static constexpr int TAG_UNIT_PLUS = 103;
    static constexpr int TAG_UNIT_MINUS = 104;
    static constexpr int TAG_ENEMY_PLUS = 105;
    static constexpr int TAG_ENEMY_MINUS = 106;
    static constexpr int TAG_WAIT_RESET = 107;
    static constexpr int TAG_BUFF_PLUS = 108;
    static constexpr int TAG_BUFF_MINUS = 109;
    static constexpr int kControlTouchPriority = -148;
    static constexpr int kControllerTouchPriority = -138;
    static constexpr float kDefaultATSpeed = 0.0005f;
    static constexpr float kResetWait = 200;
    static constexpr int kBuffValue = 50;

    static TestBattleATLayer* create();
    bool init() override;
    // Builds the panel the first time only (it enters again when the pause overlay closes),
    // then the start values and the per-frame update.
    void onEnter() override;
    void update(float dt) override;

    virtual int getTestUnitNumber() const { return unitNumber_; }
    virtual int getTestEnemyNumber() const { return enemyNumber_; }
    virtual engine::TextLabel* getUnitAgilityLabel() const { return unitAgilityLabel_; }
    virtual engine::TextLabel* getEnemyAgilityLabel() const { return enemyAgilityLabel_; }
    virtual engine::Slider* getUnitAgilitySlider() const { return unitAgilitySlider_; }
    virtual engine::Slider* getEnemyAgilitySlider() const { return enemyAgilitySlider_; }
    virtual engine::TextLabel* getUnitWaitLabel() const { return unitWaitLabel_; }
    virtual engine::TextLabel* getEnemyWaitLabel() const { return enemyWaitLabel_; }
    virtual engine::TextLabel* getUnitProgressLabel() const { return unitProgressLabel_; }
    virtual engine::TextLabel* getEnemyProgressLabel() const { return enemyProgressLabel_; }
    virtual engine::TextLabel* getATSpeedRateLabel() const { return rateLabel_; }
    virtual engine::Slider* getATSpeedRateSlider() const { return rateSlider_; }

    // The data store's character of the test number when it is of the test class; else null.
    TestBattleUnit* getTestUnit() const;
    TestBattleEnemy* getTestEnemy() const;

    void initSubLayers();
    void setupForStart();
    void actionOfButton(engine::RefObject* sender, engine::ControlEvent event);
    void actionOfSlider(engine::RefObject* sender, engine::ControlEvent event);
    // The side's slider moved by delta; the slider's own change event applies the value
    // within its range. A null character is ignored.
    void updateCharacterAgility(BattleCharacter* character, float delta);
    void updateCharacterAgilityBySlider(BattleCharacter* character, engine::Slider* slider);
    void updateATRateBySlider(engine::Slider* slider);
    void resetWait();
    // One speed buff object per character with the same values: each character counts its
    // own buffs down, so a shared one would run out twice as fast.
    void addBuff(bool positive);
    void updateAgilityLabel();
    void updateCharacterWait();
    void updateCharacterProgress();

private:
    engine::TextLabel* addLabel(const std::string& text, float x, float y);
    void addButton(const std::string& title, int tag, float x, float y, float width, float height);
    engine::Slider* addSlider(float minimum, float maximum, int tag, float x, float y);
    void adoptPlaySpeedController();

    int unitNumber_ = 0;
    int enemyNumber_ = 0;
    bool built_ = false;
    // Children of the panel.
    engine::TextLabel* unitAgilityLabel_ = nullptr;
    engine::TextLabel* enemyAgilityLabel_ = nullptr;
    engine::Slider* unitAgilitySlider_ = nullptr;
    engine::Slider* enemyAgilitySlider_ = nullptr;
    engine::TextLabel* unitWaitLabel_ = nullptr;
    engine::TextLabel* enemyWaitLabel_ = nullptr;
    engine::TextLabel* unitProgressLabel_ = nullptr;
    engine::TextLabel* enemyProgressLabel_ = nullptr;
    engine::TextLabel* rateLabel_ = nullptr;
    engine::Slider* rateSlider_ = nullptr;
};
