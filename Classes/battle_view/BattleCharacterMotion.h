#pragma once

#include <string>

#include "battle_view/CharacterMotion.h"
#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/core/RefDict.h"
#include "engine/action/Action.h"
#include "engine/node/Node.h"
#include "engine/skeleton/SkeletonNode.h"

namespace engine {
class SkeletonAtlas;
}  // namespace engine
class BattleCharacterLayer;
class BattleLayerManager;

// One skeletal animation of one character with the stage movement that goes with it. Made
// by the motion creator, set up, then handed to a character layer, which executes it on its
// skeleton layer. A waited motion registers its action name with the layer manager when it
// is executed and reports it once: when its movement ends (the kinds whose sequence ends
// with finish), when the layer sees its animation end, when its "Duration" has passed (a
// looping or timed motion), right after play when there is nothing to wait for (no
// skeleton, an animation the skeleton lacks, no target to move to), or when a stop cancels
// it. Main thread.
class BattleCharacterMotion : public engine::Node, public CharacterMotion {
public:
    static BattleCharacterMotion* create() { return engine::createWith<BattleCharacterMotion>(); }
    ~BattleCharacterMotion() override;

    // --- Own operations
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    engine::SkeletonNode* getSkeletonNode() override { return skeletonNode_.get(); }
    // Registers when waited, then plays on node after the delay.
    void execute(engine::Node* node) override;
    // Registers when waited, then plays at once.
    virtual void executeAndPlay(engine::Node* node);
    // Replaces the skeleton node under node, starts the animation and the actions.
    virtual void play(engine::Node* node);
    // Ends the motion; reports it when waited (at most once).
    virtual void finish();
    virtual void reverseX();
    virtual void reverseY();
    virtual engine::Vec2 getStageCenter();
    virtual engine::Size getStageSize();
    virtual float getMotionTimeScaleFromData(engine::RefDict* data);
    virtual engine::Vec2 getDistanceToTargetWithData(engine::RefDict* data, const engine::Vec2& offset);
    virtual void setExecutorZOrderToTarget(engine::RefDict* data, BattleCharacterLayer* layer,
                                           BattleCharacterLayer* target);
    // From the battle's skeleton cache, else from the staged files; null when neither reads.
    virtual engine::SkeletonNode* createSkeletonNode();

    // --- Accessors
    virtual int getID() const { return id_; }
    virtual const std::string& getActionName() const { return actionName_; }
    virtual const std::string& getDataFilePath() const { return dataFile_; }
    virtual const std::string& getTextureAtlasPath() const { return atlasFile_; }
    virtual bool getUpdateAtlasForce() const { return updateAtlasForce_; }
    virtual void setUpdateAtlasForce(bool force) { updateAtlasForce_ = force; }
    virtual bool getLoop() const { return loop_; }
    virtual void setLoop(bool loop) { loop_ = loop; }
    virtual unsigned getCharacterNumber() const { return characterNumber_; }
    virtual void setCharacterNumber(unsigned number) { characterNumber_ = number; }
    virtual unsigned getTargetNumber() const { return targetNumber_; }
    virtual void setTargetNumber(unsigned number) { targetNumber_ = number; }
    virtual float getDelay() const { return delay_; }  // seconds
    virtual void setDelay(float seconds) { delay_ = seconds; }
    virtual float getDuration() const { return duration_; }  // seconds
    virtual void setDuration(float seconds) { duration_ = seconds; }
    virtual bool getWaitFinish() const { return waitFinish_; }
    virtual void setWaitFinish(bool wait) { waitFinish_ = wait; }
    virtual engine::FiniteTimeAction* getSkeletonAction() const { return skeletonAction_.get(); }
    virtual engine::Vec2 getSkeletonPosition() const { return skeletonPosition_; }
    virtual void setSkeletonPosition(const engine::Vec2& position) { skeletonPosition_ = position; }
    virtual engine::Vec2 getSkeletonScale() const { return skeletonScale_; }
    virtual void setSkeletonScale(const engine::Vec2& scale) { skeletonScale_ = scale; }
    virtual float getSkeletonTimeScale() const { return skeletonTimeScale_; }
    virtual void setSkeletonTimeScale(float scale) { skeletonTimeScale_ = scale; }
    virtual engine::RefDict* getSetupData() const { return setupData_.get(); }

    // --- Not virtual
    // Retained; null clears.
    void setSkeletonAction(engine::FiniteTimeAction* action);
    // A null node keeps the old one (not retained); a null sequence keeps the old one.
    void setActionNodeWithSequence(engine::Node* node, engine::FiniteTimeAction* sequence);
    engine::Node* getActionNode() const { return actionNode_; }
    // The layer's atlas for this motion, read into the layer when it has none that fits.
    engine::SkeletonAtlas* getAtlas(const std::string& prefix, BattleCharacterLayer* layer);
    // A stop cancelled the motion's play or its movement: it reports when it registered.
    void cancelled();
    // The sequence ends with finish: the layer's animation-end test only clears the name.
    bool finishesOnMovement() const { return finishesOnMovement_; }
    bool isRegistered() const { return registered_; }
    bool isReported() const { return reported_; }

protected:
    // Kinds set these in their setup, before the base setup.
    void setMotionKind(int id, const char* dataFile, bool loop);
    void setActionName(const std::string& name) { actionName_ = name; }
    void setDataFilePath(const std::string& file) { dataFile_ = file; }
    // The sequence set with setActionNodeWithSequence is followed by finish when it runs.
    void setFinishesOnMovement(bool on) { finishesOnMovement_ = on; }
    // Base play with another skeleton animation (the motion keeps its action name).
    void playAnimation(engine::Node* node, const std::string& animation, bool loop);
    // Replaces every child of node with a new, untagged skeleton node (null when none reads).
    engine::SkeletonNode* replaceSkeletonNode(engine::Node* node);
    // Sets track 0; false (remembered) when the skeleton refuses the name.
    bool startAnimation(const std::string& name, bool loop);
    // Queues on track 0; a refused name is remembered as for startAnimation.
    void queueAnimation(const std::string& name, bool loop);
    // Runs the movement on the action node (with finish at the end when the kind asks),
    // tagged with the id when tagged; false when there is no node or no movement.
    bool runMovement(bool tagged);
    // Runs the skeleton action on the skeleton node, tagged with the id when tagged.
    void runSkeletonAction(bool tagged);
    // What a waited motion does once its play has started (see the class comment).
    void afterPlayStarted(engine::Node* node);
    engine::FiniteTimeAction* getSequence() const { return sequence_.get(); }
    void setID(int id) { id_ = id; }
    // The layer's position + the difference to the target lengthened by the offset (the
    // data's "DistanceTargetX" / "Y" replace it).
    engine::Vec2 approach(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data,
                          const engine::Vec2& offset);
    static float numberOf(engine::RefDict* data, const char* key, float fallback);
    // "ActionDuration" from the data, else the dash time over the x distance.
    static float dashDurationOf(engine::RefDict* data, const engine::Vec2& start, const engine::Vec2& end);
    static BattleLayerManager* layerManager();

private:
    void report();

    int id_ = 0;
    std::string actionName_;
    std::string dataFile_;
    std::string atlasFile_;
    bool updateAtlasForce_ = false;
    bool loop_ = false;
    unsigned characterNumber_ = 0;
    unsigned targetNumber_ = 0;
    float delay_ = 0;
    float duration_ = 0;
    bool waitFinish_ = true;
    engine::RefPtr<engine::SkeletonNode> skeletonNode_;  // its parent owns it; kept to read it back
    engine::RefPtr<engine::FiniteTimeAction> skeletonAction_;
    engine::RefPtr<engine::FiniteTimeAction> sequence_;
    engine::Node* actionNode_ = nullptr;  // not retained
    engine::Vec2 skeletonPosition_{0, 0};
    engine::Vec2 skeletonScale_{1, 1};
    float skeletonTimeScale_ = 1.0f;
    engine::RefPtr<engine::RefDict> setupData_;
    bool finishesOnMovement_ = false;
    bool movementStarted_ = false;
    bool animationRefused_ = false;
    bool registered_ = false;
    bool reported_ = false;
};
