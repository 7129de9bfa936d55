#pragma once

#include "battle/BattleATIconViews.h"
#include "battle_view/BattleCharacterMotion.h"
#include "engine/core/Guard.h"
#include "engine/node/Layer.h"

class BattleCharacter;

// One character's small figure on the active-time bar. The strip binds it to a slot's
// character at every wave start and calls update() every frame the clock runs; the
// figure walks from the left (a long wait) to the right (ready). A disabled icon (empty
// slot, bench, dropped out) is hidden and not updated. Main thread.
class BattleATIcon : public engine::Layer, public BattleATIconViews {
public:
    static constexpr int kBGLayerTag = 200;
    static constexpr float kOutOfViewX = -200.0f;

    static BattleATIcon* create() { return engine::createWith<BattleATIcon>(); }
    bool init() override;

    // --- Own virtual operations, in slot order
    virtual unsigned getTargetCharacterNumber() const { return targetNumber_; }
    virtual bool getUpdatePositionFlag() const { return updatePosition_; }
    // No number icon is ever made.
    virtual engine::Node* getNumberIcon() const { return nullptr; }
    virtual engine::Layer* getBGLayer() const { return bgLayer_.get(); }

    engine::Vec2 getPosition() const override { return engine::Layer::getPosition(); }
    BattleCharacterMotion* getMotion() const { return motion_.get(); }
    bool isEnable() const { return enable_; }

    // --- Commands
    void setupWithCharacter(BattleCharacter* character);
    // Per frame of the running clock: visibility, motion by AT status, position by wait.
    void update(float dt) override;
    void updatePosition(float wait);
    // Places the icon at the character's stopping wait (and resets it) when above 0.
    void setPositionAtStoppingWait();
    // Without force nothing while a bar-freezing status motion plays.
    void setPositionOnBar(const engine::Vec2& point, bool force) override;
    void changeMotion(int motionId);
    void playMotion(int motionId) { changeMotion(motionId); }
    void updateMotion(BattleCharacter* character);
    // The hit figure, then the icon at the wait pushed back to.
    void playWaitBack(float wait);
    void enterBattle();
    void dropoutBattle();
    // Dashes out to the right in 2 s; a disabled icon only hides.
    void getOutForView();
    // Also the visibility.
    void setEnable(bool enable);

private:
    BattleCharacter* character() const;

    bool updatePosition_ = true;
    bool enable_ = false;
    unsigned targetNumber_ = 0;
    engine::RefPtr<BattleCharacterMotion> motion_;
    engine::RefPtr<engine::Layer> bgLayer_;
};
