#pragma once

#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/node/Layer.h"

class BattleCharacter;
class BattleCommandMPBar;
class CommandButton;

// A unit's command row: four buttons (tags 1001-1004) over its mana bar. The tapped slot
// is written into the unit, which the model reads when the unit acts.
class BattleUnitCommandsLayer : public engine::Layer {
public:
    static constexpr int kFirstButtonTag = 1001;
    static constexpr int kButtonCount = 4;

    static BattleUnitCommandsLayer* create();
    bool init() override;
    bool initSubLayers();

    // Only for a party unit on the field: its number and its mana bar.
    void setupWithUnit(BattleCharacter* character);
    // Button i takes command i while both lists last; then the selection is reset.
    void setupCommandButtons(engine::RefArray* commands);
    void setSelectingCommand(int tag);
    // The first lit button; without one the first holding a command; else the first.
    void resetCommand();
    void buttonTapAction(CommandButton* button);
    // Index of the button of that tag; 0 when none has it.
    int getCommandButtonIndex(int tag) const;
    // Writes the selected slot into the unit and lets its stage layer follow.
    void updateSelectedCommandOfCharacter();
    void updateMPBar(BattleCharacter* character);
    // Lights the buttons the unit's mana affords.
    void updateCommandButtons(BattleCharacter* character);
    void setUpdateEnabled(bool enabled);
    void update(float dt) override;
    void onExit() override;

    engine::RefArray* getCommandButtons() const { return buttons_.get(); }
    CommandButton* getCommandButton(int index) const;
    virtual int getSelectedCommandTag() const { return selectedTag_; }
    virtual BattleCommandMPBar* getMPBar() const { return mpBar_.get(); }
    virtual unsigned getCharacterNumber() const { return characterNumber_; }

    static engine::Rect getCommandButtonRect() { return engine::Rect(68, 40, 130, 50); }
    static engine::Rect getMpBarRect() { return engine::Rect(0, 0, 526, 18); }
    // 130 wide per 100 of maximum mana, 526 above 300.
    static engine::Rect getMpBarRect(float mpMax);

private:
    // The tag resetCommand chooses.
    int resetTag() const;

    unsigned characterNumber_ = 0;
    int selectedTag_ = kFirstButtonTag;
    engine::RefPtr<BattleCommandMPBar> mpBar_;
    engine::RefPtr<engine::RefArray> buttons_;
};
