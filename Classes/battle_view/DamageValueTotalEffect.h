#pragma once

#include "battle_view/BattleLayerEffect.h"
#include "app/widgets/VQLabelBMFont.h"
#include "engine/core/Color.h"


// The running total of damage over a character (tag 9900 + its number; one per
// character on screen). The figures register and report the key "Damage".
class DamageValueTotalEffect : public BattleLayerEffect {
public:
    static DamageValueTotalEffect* create() { return engine::createWith<DamageValueTotalEffect>(); }
    ~DamageValueTotalEffect() override;

    using BattleLayerEffect::setup;
    // From a damage dictionary, standing at point.
    virtual void setup(engine::RefDict* dictionary, const engine::Vec2& point);
    virtual int getDamageOne() const { return damageOne_; }
    virtual void setDamageOne(int value) { damageOne_ = value; }
    virtual int getTargetNo() const { return targetNo_; }
    virtual void setTargetNo(int number) { targetNo_ = number; }
    virtual int getAttrAffinity() const { return attrAffinity_; }
    virtual void setAttrAffinity(int affinity) { attrAffinity_ = affinity; }
    virtual int getDamageType() const { return damageType_; }
    virtual void setDamageType(int type) { damageType_ = type; }

    // Red for advantage, white for disadvantage, else yellow.
    engine::Rgb8 getFontColor(engine::RefDict* dictionary);
    // 1.38 / 0.82 times the base for advantage / disadvantage; records the affinity.
    float getFontSize(engine::RefDict* dictionary, float baseSize);

    void play(engine::Node* node) override;

    VQLabelBMFont* getLabel() const { return label_.get(); }

protected:
    // The rate of the executor's attribute against the figure's character's; 100 when
    // there is no command, or a fixed-damage command without attribute.
    int affinityRate(engine::RefDict* dictionary);
    // Fields, text, tag and place shared by the damage figures.
    void setupFigure(engine::RefDict* dictionary, const engine::Vec2& point, const char* textKey, int tagBase);
    // Label of "damage_value_total" in the colour, at (0, 0); null font leaves no label.
    void setupRecoveryLabel(engine::RefDict* dictionary, float size, const engine::Rgb8& color);
    void playRise();

    engine::RefPtr<VQLabelBMFont> label_;
    int damageOne_ = 0;
    int targetNo_ = 0;
    int attrAffinity_ = 0;
    int damageType_ = 0;
};

// The single hit over a character (tag 9800 + its number).
class DamageValueAddEffect : public DamageValueTotalEffect {
public:
    static DamageValueAddEffect* create() { return engine::createWith<DamageValueAddEffect>(); }
    using BattleLayerEffect::setup;
    void setup(engine::RefDict* dictionary, const engine::Vec2& point) override;
    void play(engine::Node* node) override;
};

// A recovered amount floating up (light green; cyan for MP); raises the HP displays.
class RecoveryValueEffect : public DamageValueTotalEffect {
public:
    static RecoveryValueEffect* create() { return engine::createWith<RecoveryValueEffect>(); }
    using BattleLayerEffect::setup;
    void setup(engine::RefDict* dictionary, const engine::Vec2& point) override;
    void play(engine::Node* node) override;
};

// The HP of a drop item, smaller, light green.
class RecoveryValueOfDropItemEffect : public RecoveryValueEffect {
public:
    static RecoveryValueOfDropItemEffect* create() { return engine::createWith<RecoveryValueOfDropItemEffect>(); }
    using BattleLayerEffect::setup;
    void setup(engine::RefDict* dictionary, const engine::Vec2& point) override;
    void play(engine::Node* node) override;
};

// The MP of a drop item, smaller, cyan.
class MPChargeValueOfDropItemEffect : public RecoveryValueEffect {
public:
    static MPChargeValueOfDropItemEffect* create() { return engine::createWith<MPChargeValueOfDropItemEffect>(); }
    using BattleLayerEffect::setup;
    void setup(engine::RefDict* dictionary, const engine::Vec2& point) override;
    void play(engine::Node* node) override;
};
