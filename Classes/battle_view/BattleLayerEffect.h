#pragma once

#include <string>
#include <vector>

#include "battle_view/BattleEffect.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/node/Layer.h"

class BattleCharacter;
class BattleCharacterLayer;

// Base of every battle effect: set up once from an effect dictionary, executed on a
// parent (which runs the delay), played into it, finished after its duration. A waiting
// effect registers its key with the layer manager when executed and reports it once
// when it finishes; one that never finishes reports from its clean-up or destructor, so
// the direction is never held by an effect that is gone. Main thread.
class BattleLayerEffect : public engine::Layer, public BattleEffect {
public:
    static BattleLayerEffect* create() { return engine::createWith<BattleLayerEffect>(); }
    ~BattleLayerEffect() override;

    void setup(engine::RefDict* dictionary) override;
    // Null: nothing (no key, no play). A dead effect (its set-up failed) registers and plays nothing.
    void execute(engine::Node* node) override;
    // Called by the parent's delay; null finishes at once.
    virtual void play(engine::Node* node);
    virtual void finish();
    virtual void playSE();

    // --- Characters on the stage (null / (0, 0) when there is none)
    virtual BattleCharacterLayer* getCharacterLayer(engine::RefDict* dictionary);
    // "executor_number" when "CharacterType" is "executor", else "target_number".
    virtual std::string getCharacterType(engine::RefDict* dictionary);
    virtual BattleCharacterLayer* getCharacterLayer(int number);
    virtual BattleCharacter* getCharacterByNumber(int number);
    virtual engine::Vec2 getPositionCharacterOverHead(int number);
    virtual engine::Vec2 getPositionCharacterUnderFoot(int number);
    // The layer's position and centre plus the offset (scaled by the character's size,
    // plus "PositionXY", mirrored for enemies).
    virtual engine::Vec2 getPositionCharacterCenter(int number, engine::Vec2 offset, engine::RefDict* dictionary);

    // --- Conversions
    virtual engine::Vec2 convertPositionXY(engine::RefArray* array);
    // Opaque white for a missing or empty array.
    virtual engine::RgbaF convertColorRGBA(engine::RefArray* array);
    // "free", "relative", "grouped" (exact); anything else free. Direct children only.
    virtual void setParticlePositionTypeOfLayer(const std::string& type, engine::Node* layer);
    virtual int getMappingNoSEByAttackAttribute(int attribute);
    virtual int getMappingNoSEByAttackType(int type, int offset);

    // --- Fields
    virtual int getID() const { return id_; }
    virtual const std::string& getFilepath() const { return filepath_; }
    virtual float getDuration() const { return duration_; }
    virtual void setDuration(float seconds) { duration_ = seconds; }
    virtual float getDelay() const { return delay_; }
    virtual void setDelay(float seconds) { delay_ = seconds; }
    virtual bool getWaitFinish() const { return waitFinish_; }
    virtual void setWaitFinish(bool wait) { waitFinish_ = wait; }
    virtual const std::string& getFilepathSE() const { return filepathSE_; }
    virtual int getMappingNoSE() const { return mappingNoSE_; }
    virtual float getDelaySE() const { return delaySE_; }
    virtual float getDurationSE() const { return durationSE_; }
    virtual engine::Vec2 getTargetPos() const { return targetPos_; }
    virtual void setTargetPos(const engine::Vec2& point) { targetPos_ = point; }
    virtual engine::RefDict* getSetupData() const { return setupData_.get(); }
    virtual bool getFinishedRemoveFlag() const { return finishedRemoveFlag_; }
    virtual void setFinishedRemoveFlag(bool on) { finishedRemoveFlag_ = on; }
    virtual bool getAutoReverseFlag() const { return autoReverseFlag_; }
    virtual void setAutoReverseFlag(bool on) { autoReverseFlag_ = on; }

    // Starts at from, targetPos becomes to, one eased (in, rate 2) move to it.
    void setupMoveToTargetPoint(const engine::Vec2& from, const engine::Vec2& to, float duration);

    // A failed set-up: the effect registers, plays and reports nothing.
    bool isDead() const { return dead_; }
    // Keys registered and not yet reported.
    size_t pendingReports() const { return registered_.size(); }

    void cleanup() override;

protected:
    // Ends an effect whose set-up failed: no key, no play, zero timing.
    void markDead();
    void reportOne();
    void reportAll();

    int id_ = 0;
    std::string filepath_;
    float duration_ = 0;
    float delay_ = 0;
    bool waitFinish_ = true;
    std::string filepathSE_;
    int mappingNoSE_ = -1;
    float delaySE_ = 0;
    float durationSE_ = 0;
    engine::Vec2 targetPos_;
    engine::RefPtr<engine::RefDict> setupData_;
    bool finishedRemoveFlag_ = true;
    bool autoReverseFlag_ = true;

private:
    bool dead_ = false;
    bool finishing_ = false;
    std::vector<std::string> registered_;
};
