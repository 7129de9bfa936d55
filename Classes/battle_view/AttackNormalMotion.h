/*
 * Declares a family of motions that differ in the kind number and animation file their setup
 * chooses. A caller makes one with create, then calls setup with the layer, the target and the
 * data; until then the motion has no kind of its own. Playing is not overridden here, so it
 * follows BattleCharacterMotion.
 */
#pragma once

#include "battle_view/BattleCharacterMotion.h"

// The attacks and the magic pose that stay in place and end with their animation.
class AttackNormalMotion : public BattleCharacterMotion {
public:
    // Takes no arguments: the layer, target and data arrive only with setup.
    static AttackNormalMotion* create() { return engine::createWith<AttackNormalMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

// A separate type for kind 20; it does not derive from AttackNormalMotion, so a cast to that type
// fails.
class AttackNormal2Motion : public BattleCharacterMotion {
public:
    static AttackNormal2Motion* create() { return engine::createWith<AttackNormal2Motion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

class AttackNormal3Motion : public BattleCharacterMotion {
public:
    static AttackNormal3Motion* create() { return engine::createWith<AttackNormal3Motion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

class AttackFastMotion : public BattleCharacterMotion {
public:
    static AttackFastMotion* create() { return engine::createWith<AttackFastMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

// Derives from AttackNormalMotion, so code that tests for that type also matches this one, though
// its setup does not run the parent's.
class AttackStepMotion : public AttackNormalMotion {
public:
    static AttackStepMotion* create() { return engine::createWith<AttackStepMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

// Differs from its neighbours in the animation file as well as the kind.
class MagicNormalMotion : public BattleCharacterMotion {
public:
    static MagicNormalMotion* create() { return engine::createWith<MagicNormalMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

class AttackComboMotion : public BattleCharacterMotion {
public:
    static AttackComboMotion* create() { return engine::createWith<AttackComboMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

class AttackUpperMotion : public BattleCharacterMotion {
public:
    static AttackUpperMotion* create() { return engine::createWith<AttackUpperMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};
