#pragma once

#include "battle_view/BattleCharacterMotion.h"

// The idle loop after a lead-in jump; a displaced character walks home as it starts.
// The attack and magic idles add their charge or chant effect to party units; the
// ailment and low-HP idles play the damage skeleton.
class IdlingMotion : public BattleCharacterMotion {
public:
    static IdlingMotion* create() { return engine::createWith<IdlingMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    void play(engine::Node* node) override;
    // Delay 0.05 s, then 0.2 s to the layer's home, when it is not there.
    virtual void addActionOfMoveToDefaultPosition(BattleCharacterLayer* layer);

protected:
    // The kind's id and file before the base setup, and the lead-in animation.
    int kindId_ = 2;
    const char* kindFile_ = "attack.json";
    const char* leadIn_ = "jump";
};

// Party units charge an effect over the idle (its file by attack attribute).
class IdlingAttackMotion : public IdlingMotion {
public:
    static IdlingAttackMotion* create() { return engine::createWith<IdlingAttackMotion>(); }
    IdlingAttackMotion() { kindId_ = 3; }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    void play(engine::Node* node) override;
    int getAttackAttribute() const { return attribute_; }

protected:
    // "charge11" .. "charge16" or "chant01" .. "chant06".
    virtual std::string effectFile() const;

    int attribute_ = 0;
};

class IdlingMagicMotion : public IdlingAttackMotion {
public:
    static IdlingMagicMotion* create() { return engine::createWith<IdlingMagicMotion>(); }
    IdlingMagicMotion() { kindId_ = 4; }

protected:
    std::string effectFile() const override;
};

// The active-time bar's idle: "at-jump" then "at-idling".
class IdlingATMotion : public IdlingMotion {
public:
    static IdlingATMotion* create() { return engine::createWith<IdlingATMotion>(); }
    IdlingATMotion() { leadIn_ = "at-jump"; }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

#define VQ_STATUS_IDLING_MOTION(Kind, id)                                    \
    class Kind : public IdlingMotion {                                       \
    public:                                                                  \
        static Kind* create() { return engine::createWith<Kind>(); }         \
        Kind() { kindId_ = id, kindFile_ = "damage.json"; }                  \
    };
VQ_STATUS_IDLING_MOTION(StatusPoisonMotion, 53)
VQ_STATUS_IDLING_MOTION(StatusParalysisMotion, 54)
VQ_STATUS_IDLING_MOTION(StatusSleepMotion, 55)
VQ_STATUS_IDLING_MOTION(StatusPetrifyMotion, 56)
VQ_STATUS_IDLING_MOTION(StatusRegeneMotion, 57)
VQ_STATUS_IDLING_MOTION(StatusAlertMotion, 58)
#undef VQ_STATUS_IDLING_MOTION
