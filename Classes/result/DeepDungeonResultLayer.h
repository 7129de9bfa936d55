#pragma once

#include <string>

#include "result/BattleResultLayer.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine
class DeepDungeonResultData;

// Declares a bound member with its virtual getter and setter (the setter keeps what it is
// given, retained).
#define DEEP_RESULT_MEMBER(Type, Getter, Setter, field) \
public:                                                 \
    virtual Type* Getter() const { return field; }      \
    virtual void Setter(Type* node);                    \
                                                        \
private:                                                \
    Type* field = nullptr;

// The deep-dungeon result: one screen driven by taps. It shows the floor's score and party,
// plays the star timelines one after another (new best, new area, stars added, medal) and
// a tap skips ahead or, at the end, leaves for the hub with "RESULT_URL", silently.
class DeepDungeonResultLayer : public BattleResultLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/DeepDungeonResultLayer.ccbi";
    static constexpr const char* kClassName = "DeepDungeonResultLayer";
    static constexpr const char* kStampPicture = "phtml/img/swf/battleresult/dd_stamp";
    static constexpr int kSlots = 5;
    static constexpr int kStateDone = 10;

    static DeepDungeonResultLayer* create();
    static DeepDungeonResultLayer* createFromCcbi();
    ~DeepDungeonResultLayer() override;
    // The record of the running result scene; tap state 0.
    bool init() override;

    // --- Queries
    int getTapState() const { return tapState_; }
    DeepDungeonResultData* getRecord() const { return record_; }
    // True once the screen has asked for the hub.
    bool hasLeft() const { return left_; }

    // --- Call-backs from the timelines
    void onRewardIn(engine::Node* node);
    void onChangeStamp(engine::Node* node);
    void onNewArea(engine::Node* node);
    void onStarGet(engine::Node* node);
    void onStarAdd(engine::Node* node);
    void onStarAddToChange(engine::Node* node);
    void onMedalGet(engine::Node* node);

    // --- The tap
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void tap();

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    engine::KeyframeCallback onResolveCCBCCCallFuncSelector(engine::RefObject* target,
                                                            const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onEnter() override;
    void onExit() override;

    DEEP_RESULT_MEMBER(engine::Node, getUnitNode0, setUnitNode0, unitNode0_)
    DEEP_RESULT_MEMBER(engine::Node, getUnitNode1, setUnitNode1, unitNode1_)
    DEEP_RESULT_MEMBER(engine::Node, getUnitNode2, setUnitNode2, unitNode2_)
    DEEP_RESULT_MEMBER(engine::Node, getUnitNode3, setUnitNode3, unitNode3_)
    DEEP_RESULT_MEMBER(engine::Node, getUnitNode4, setUnitNode4, unitNode4_)
    DEEP_RESULT_MEMBER(engine::Sprite, getStampOldSprite, setStampOldSprite, stampOldSprite_)
    DEEP_RESULT_MEMBER(engine::Sprite, getStampNewSprite, setStampNewSprite, stampNewSprite_)
    DEEP_RESULT_MEMBER(engine::TextLabel, getStageNameLabel, setStageNameLabel, stageNameLabel_)
    DEEP_RESULT_MEMBER(engine::TextLabel, getTimeValueLabel, setTimeValueLabel, timeValueLabel_)
    DEEP_RESULT_MEMBER(engine::TextLabel, getTimeScoreLabel, setTimeScoreLabel, timeScoreLabel_)
    DEEP_RESULT_MEMBER(engine::TextLabel, getContinueValueLabel, setContinueValueLabel, continueValueLabel_)
    DEEP_RESULT_MEMBER(engine::TextLabel, getContinueScoreLabel, setContinueScoreLabel, continueScoreLabel_)
    DEEP_RESULT_MEMBER(engine::TextLabel, getHpValueLabel, setHpValueLabel, hpValueLabel_)
    DEEP_RESULT_MEMBER(engine::TextLabel, getHpScoreLabel, setHpScoreLabel, hpScoreLabel_)
    DEEP_RESULT_MEMBER(engine::TextLabel, getUnitValueLabel, setUnitValueLabel, unitValueLabel_)
    DEEP_RESULT_MEMBER(engine::TextLabel, getUnitScoreLabel, setUnitScoreLabel, unitScoreLabel_)
    DEEP_RESULT_MEMBER(engine::TextLabel, gettotalScoreLabel, settotalScoreLabel, totalScoreLabel_)
    DEEP_RESULT_MEMBER(engine::TextLabel, getStarGetLabel, setStarGetLabel, starGetLabel_)
    DEEP_RESULT_MEMBER(engine::Sprite, getccStar1GetSprite, setccStar1GetSprite, ccStar1GetSprite_)
    DEEP_RESULT_MEMBER(engine::Sprite, getccStar2GetSprite, setccStar2GetSprite, ccStar2GetSprite_)
    DEEP_RESULT_MEMBER(engine::Sprite, getccStar3GetSprite, setccStar3GetSprite, ccStar3GetSprite_)
    DEEP_RESULT_MEMBER(engine::Node, getccStar1AddNode, setccStar1AddNode, ccStar1AddNode_)
    DEEP_RESULT_MEMBER(engine::Node, getccStar2AddNode, setccStar2AddNode, ccStar2AddNode_)
    DEEP_RESULT_MEMBER(engine::Node, getccStar3AddNode, setccStar3AddNode, ccStar3AddNode_)

private:
    // Sets the state and runs the timeline; a timeline the file lacks ends the screen's
    // sequence (state 10, nothing left playing), so the next tap leaves.
    void play(int state, const std::string& timeline);
    void leave();
    void fillSlots();

    DeepDungeonResultData* record_ = nullptr;  // the scene's; not retained
    int tapState_ = 0;
    bool left_ = false;
};

#undef DEEP_RESULT_MEMBER

using DeepDungeonResultLayerLoader = engine::NodeLoaderFor<DeepDungeonResultLayer>;
