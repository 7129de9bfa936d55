#pragma once

#include <string>

#include "battle_view/BattlePausePage.h"
#include "engine/scenefile/NodeLoader.h"

namespace engine {
class BitmapFontLabel;
class Button;
enum class ControlEvent : unsigned;
}  // namespace engine

class BattlePausingLayer;

// The pause overlay's root page, from "ccbi/battle/BattleMenuLayer.ccbi": sound settings
// (tag 1), help (2), give up (3) and, in debug mode, a leave button (9999) that requests the
// title. The chosen page goes to the overlay's changeLayer.
class BattleMenuLayer : public BattlePausePage {
public:
    static constexpr const char* kClassName = "BattleMenuLayer";
    static constexpr const char* kFile = "ccbi/battle/BattleMenuLayer.ccbi";
    static constexpr int SETTING_TAG = 1;
    static constexpr int HELP_TAG = 2;
    static constexpr int GIVEUP_TAG = 3;
    static constexpr int LEAVE_TAG = 9999;

    static BattleMenuLayer* create();
    // Null when the file cannot be read or its root is of another class.
    static BattleMenuLayer* createFromCcbi();
    ~BattleMenuLayer() override;

    // --- Queries
    virtual BattlePausingLayer* getButtonActionDelegate() const { return delegate_; }
    engine::Button* getSettingButton() const { return settingButton_; }
    engine::Button* getHelpButton() const { return helpButton_; }
    engine::Button* getGiveupButton() const { return giveupButton_; }
    engine::BitmapFontLabel* getStageLabel() const { return stageLabel_; }
    // Null outside debug mode and before the first enter.
    engine::Button* getLeaveButton() const { return leaveButton_; }

    // --- Commands
    // Not retained: the overlay holds this page.
    void setButtonActionDelegate(BattlePausingLayer* pausingLayer) { delegate_ = pausingLayer; }
    void actionOfButton(engine::RefObject* sender, engine::ControlEvent event);
    // The buttons' tags and action, the stage line and, in debug mode, the leave button; once.
    void setupForLoadedCCB() override;

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    BattlePausingLayer* delegate_ = nullptr;
    engine::Button* settingButton_ = nullptr;  // bound from the file; retained
    engine::Button* helpButton_ = nullptr;
    engine::Button* giveupButton_ = nullptr;
    engine::BitmapFontLabel* stageLabel_ = nullptr;
    engine::Button* leaveButton_ = nullptr;  // a child
};

class BattleMenuLayerLoader : public engine::NodeLoaderFor<BattleMenuLayer> {
public:
    static BattleMenuLayerLoader* loader() { return engine::autoreleased(new BattleMenuLayerLoader()); }
};
