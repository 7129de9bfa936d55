#pragma once

#include <string>

#include "engine/core/RefArray.h"
#include "engine/input/Touch.h"
#include "engine/text/TextLabel.h"
#include "feature/FeatureCcbLayer.h"

class BeginnerMissionGetItemLayer;
class BeginnerMissionPanelLayer;

// The board of the nine missions, from "ccbi/beginnermission/BeginnerMissionLayer.ccbi"
// (with a gauge the code does not touch). It lights the panel of the mission just cleared;
// the first tap plays its clear ("get"), after which the reward pop-up shows; once the
// pop-up's "start" has finished a tap leaves, or, when all nine are cleared, plays the
// board's "end", after which a tap leaves. With no panel to clear ("CLEAR_NO" outside 1 to
// 9) the first tap leaves. Clears the touch dispatcher on exit.
class BeginnerMissionLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "BeginnerMissionLayer";
    static constexpr const char* kFile = "ccbi/beginnermission/BeginnerMissionLayer.ccbi";
    static constexpr int kPanelTag = 0;

    static BeginnerMissionLayer* create();
    static BeginnerMissionLayer* createFromCcbi();
    ~BeginnerMissionLayer() override;
    bool init() override;

    // The localised navigation texts; empty for a mission outside 1 to 9.
    static std::string getNaviClearText(int n);
    static std::string getNaviPresentText(int n);
    static std::string getNaviAllClearText();

    // --- State
    virtual bool getFirstState() const { return firstState_; }
    virtual bool getPresentState() const { return presentState_; }
    virtual bool getLastState() const { return lastState_; }
    // Made on enter, emptied on exit.
    virtual engine::RefArray* getItemNodeArray() const { return itemNodeArray_; }
    virtual void setItemNodeArray(engine::RefArray* array) { engine::assignRetained(itemNodeArray_, array); }
    // "itemNode1" ... "itemNode9" by index 0 to 8; null outside.
    virtual engine::Node* getItemNode(int index) const;
    virtual engine::RefArray* getPanelLayerArray() const { return panelLayerArray_; }
    virtual void setPanelLayerArray(engine::RefArray* array) { engine::assignRetained(panelLayerArray_, array); }
    virtual engine::Node* getItemGetNode() const { return itemGetNode_; }
    virtual void setItemGetNode(engine::Node* node) { engine::assignRetained(itemGetNode_, node); }
    // Belongs to "itemGetNode" once shown.
    virtual BeginnerMissionGetItemLayer* getGetItemlayer() const { return getItemLayer_; }
    virtual void setGetItemlayer(BeginnerMissionGetItemLayer* layer) { getItemLayer_ = layer; }
    virtual engine::TextLabel* getNaviText() const { return naviText_; }
    virtual void setNaviText(engine::TextLabel* label) { engine::assignRetained(naviText_, label); }
    // The panel of mission n (child tag 0 of its item node); null when there is none.
    BeginnerMissionPanelLayer* panelOfMission(int n) const;

    // --- Events
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    using FeatureCcbLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

private:
    static constexpr int kItems = 9;

    void showNavi(const std::string& text);
    void leave();

    bool firstState_ = false;
    bool presentState_ = false;
    bool lastState_ = false;
    bool left_ = false;
    engine::Node* itemNodes_[kItems] = {};  // each bound member retained
    engine::Node* itemGetNode_ = nullptr;
    engine::TextLabel* naviText_ = nullptr;
    engine::RefArray* itemNodeArray_ = nullptr;  // retained while on stage
    engine::RefArray* panelLayerArray_ = nullptr;
    BeginnerMissionGetItemLayer* getItemLayer_ = nullptr;  // not retained: its parent holds it
};
