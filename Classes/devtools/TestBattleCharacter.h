#pragma once

#include <algorithm>
#include <cmath>

#include "battle/BattleCharacter.h"
#include "battle/BattleEnums.h"
#include "battle/Character.h"
#include "battle/CharacterCommand.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"

// What the test unit and the test enemy share: a character that never loses HP, whose
// agility and active-time speed a test screen sets directly and whose command it forces.
// Base is BattleUnit or BattleEnemy.
template <class Base>
class TestBattleCharacter : public Base {
public:
    // The speed factor of the battle model; a negative test speed counts as this.
    static constexpr float kNormalATSpeed = 0.0005f;

    // The base set-up, then the record's test values: HP 999999, active-time speed normal.
    void setupWithData(engine::RefDict* data) override {
        Base::setupWithData(data);
        Character* record = this->getCharacterData();
        record->setupForTest();
        this->setHPMax(record->getOrgHPMax());
        this->setHP(record->getOrgHPMax());
        testATSpeed_ = kNormalATSpeed;
        testAgility_ = this->getAgility();
    }

    CharacterCommand* getSelectedCommand() const override { return selectedCommand_.get(); }
    // Keeps the command and makes it the character's only one; null clears the selection and
    // leaves the record's list as it is (a record keeps its list when given an empty one).
    virtual void setSelectedCommand(CharacterCommand* command) {
        selectedCommand_ = command;
        if (!command) return;
        Character* record = this->getCharacterData();
        engine::RefArray* commands = engine::RefArray::create();
        commands->append(command);
        record->setCommands(commands);
    }

    virtual float getTestAgility() const { return testAgility_; }
    virtual void setTestAgility(float agility) { testAgility_ = agility; }
    virtual float getTestATSpeed() const { return testATSpeed_; }
    virtual void setTestATSpeed(float speed) { testATSpeed_ = speed; }
    // How much the wait went down in the last active-time update.
    virtual float getTestProgressWait() const { return testProgressWait_; }
    virtual void setTestProgressWait(float wait) { testProgressWait_ = wait; }

    // The test agility with the speed buff, bounded to -9999..150.
    float getAgilityWithApplyBuffEffect() const override {
        int agility = this->applyBuffEffect(BUFF_EFFECT_TYPE_SPEED, static_cast<int>(testAgility_));
        return static_cast<float>(std::max(-9999, std::min(agility, 150)));
    }
    float getProgressSpeed() const override {
        float p = std::fabs(150.0f - getAgilityWithApplyBuffEffect());
        if (p <= 0.0f) p = 0.1f;
        return p * (testATSpeed_ < 0.0f ? kNormalATSpeed : testATSpeed_);
    }
    // HP never falls; a character already at 0 dies as any hit would make it.
    void receiveDamage(int) override { Base::receiveDamage(0); }
    float updateWait(float dt) override {
        testProgressWait_ = Base::updateWait(dt);
        return testProgressWait_;
    }

private:
    engine::RefPtr<CharacterCommand> selectedCommand_;
    float testAgility_ = -1.0f;
    float testATSpeed_ = -1.0f;
    float testProgressWait_ = 0.0f;
};
