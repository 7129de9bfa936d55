#pragma once

#include "battle_view/BattleLayerEffect.h"

// Thin wrappers that place a particle or scene-file child on a character or the stage,
// and the effects that show nothing (time control, sound).

// Id 12: particles over the character's head.
class CharacterTopParticlesEffect : public BattleLayerEffect {
public:
    static CharacterTopParticlesEffect* create() { return engine::createWith<CharacterTopParticlesEffect>(); }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;
};

// Id 13: particles under the character's feet.
class CharacterBottomParticlesEffect : public BattleLayerEffect {
public:
    static CharacterBottomParticlesEffect* create() { return engine::createWith<CharacterBottomParticlesEffect>(); }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;
};

// Id 14: a character scene file, standing where it places itself.
class CharacterCCBEffect : public BattleLayerEffect {
public:
    static CharacterCCBEffect* create() { return engine::createWith<CharacterCCBEffect>(); }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;
};

// Id 21: a stage scene file.
class StageCCBEffect : public BattleLayerEffect {
public:
    static StageCCBEffect* create() { return engine::createWith<StageCCBEffect>(); }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;
};

// Id 22: count (10 unless "Count") character scene files falling from the top of the stage.
class MoveToPointFromTopAtRandomCCBEffect : public BattleLayerEffect {
public:
    static MoveToPointFromTopAtRandomCCBEffect* create() {
        return engine::createWith<MoveToPointFromTopAtRandomCCBEffect>();
    }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;
    virtual int getCount() const { return count_; }
    virtual void setCount(int count) { count_ = count; }

private:
    int count_ = 10;
};

// Id 23: shows nothing; when waiting, holds the direction for its duration.
class TimeControlEffect : public BattleLayerEffect {
public:
    static TimeControlEffect* create() { return engine::createWith<TimeControlEffect>(); }
    void setup(engine::RefDict* dictionary) override;
};

// Id 24: plays "SEMappingNo"; presets no wait and duration 0.
class PlaySEEffect : public BattleLayerEffect {
public:
    static PlaySEEffect* create() { return engine::createWith<PlaySEEffect>(); }
    void setup(engine::RefDict* dictionary) override;
};
