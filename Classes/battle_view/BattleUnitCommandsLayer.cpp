/*
 * Shows one unit's command buttons and MP bar and passes the chosen command on to that unit. Call
 * setupWithUnit() before setupCommandButtons(): filling the buttons also selects one, and that
 * choice reaches the unit through the stored number. Taps, resets and the tutorial's forced choice
 * all go through setSelectingCommand(). While updates are enabled, each frame copies the unit's MP
 * to the bar and switches buttons on or off by the MP they need. The unit is looked up by number
 * each time instead of being held by pointer.
 */
#include "battle_view/BattleUnitCommandsLayer.h"

#include "app/sound/SoundFiles.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle/CharacterCommand.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleCommandMPBar.h"
#include "battle_view/CommandButton.h"

namespace {

constexpr const char* kTapSound = sound_files::kDecide;

// Number 0 stands for no unit; a missing system or missing data also gives null, so callers need
// to test only the result.
BattleCharacter* characterByNumber(unsigned number) {
    BattleSystem* system = BattleSystem::existingSystem();
    BattleDataManager* data = system ? system->getDataManager() : nullptr;
    return data && number ? data->getCharacterByNumber(number) : nullptr;
}

bool holdsCommand(const CommandButton* button) {
    const int id = button->getCommandID();
    return id != CharacterCommand::ID_BLANK && id != CharacterCommand::ID_EMPTY;
}

}  // namespace

BattleUnitCommandsLayer* BattleUnitCommandsLayer::create() { return engine::createWith<BattleUnitCommandsLayer>(); }

bool BattleUnitCommandsLayer::init() {
    if (!engine::Layer::init()) return false;
    setAnchorPoint(engine::Vec2(0, 0));
    return initSubLayers();
}

bool BattleUnitCommandsLayer::initSubLayers() {
    mpBar_ = BattleCommandMPBar::create();
    if (!mpBar_) return false;
    addChild(mpBar_.get(), 100);
    buttons_ = engine::RefArray::create();
    const engine::Rect rect = getCommandButtonRect();
    for (int i = 0; i < kButtonCount; ++i) {
        CommandButton* button = CommandButton::create();
        if (!button) return false;
        button->setTag(kFirstButtonTag + i);
        button->setCallBackFunction(this, &BattleUnitCommandsLayer::buttonTapAction);
        button->setContentSize(rect.size);
        // Buttons sit side by side: with an origin of 0 and a width of 130, the third one starts
        // at 260.
        button->setPosition(rect.origin.x + rect.size.width * i, rect.origin.y);
        buttons_->append(button);
        addChild(button);
    }
    return true;
}

// The width grows in steps with the maximum MP: 100 gives 130, 101 gives 260, 300 gives 390 and
// anything above 300 gives 526.
engine::Rect BattleUnitCommandsLayer::getMpBarRect(float mpMax) {
    float width = 526;
    if (mpMax <= 100) width = 130;
    else if (mpMax <= 200) width = 260;
    else if (mpMax <= 300) width = 390;
    return engine::Rect(0, 0, width, 18);
}

CommandButton* BattleUnitCommandsLayer::getCommandButton(int index) const {
    if (!buttons_ || index < 0 || static_cast<size_t>(index) >= buttons_->count()) return nullptr;
    return static_cast<CommandButton*>(buttons_->at(static_cast<size_t>(index)));
}

void BattleUnitCommandsLayer::setupWithUnit(BattleCharacter* character) {
    // A refused character leaves the earlier number and the bar as they were.
    if (!character || !character->isTargetEnable() || !character->isUnit()) return;
    characterNumber_ = character->getCharacterNumber();
    if (!mpBar_) return;
    mpBar_->setAnchorPoint(engine::Vec2(0, 0));
    mpBar_->setPosition(0, 0);
    mpBar_->setupWithMaxSize(getMpBarRect(character->getMPMAX()).size);
    mpBar_->setupValues(character->getMPMAX(), 0, character->getMP());
}

void BattleUnitCommandsLayer::setupCommandButtons(engine::RefArray* commands) {
    if (!commands || !buttons_) return;
    // Surplus commands are ignored, and buttons past the end of the list keep what they held.
    const size_t n = std::min(commands->count(), buttons_->count());
    for (size_t i = 0; i < n; ++i) {
        getCommandButton(static_cast<int>(i))->setupWithCommand(dynamic_cast<CharacterCommand*>(commands->at(i)));
    }
    resetCommand();
}

// An unknown tag gives 0, the same answer as for the first button, so a selection by such a tag
// lands on the first button.
int BattleUnitCommandsLayer::getCommandButtonIndex(int tag) const {
    if (!buttons_) return 0;
    for (size_t i = 0; i < buttons_->count(); ++i) {
        if (getCommandButton(static_cast<int>(i))->getTag() == tag) return static_cast<int>(i);
    }
    return 0;
}

void BattleUnitCommandsLayer::setSelectingCommand(int tag) {
    if (!buttons_) return;
    if (buttons_->empty()) selectedTag_ = kFirstButtonTag;
    const int index = getCommandButtonIndex(tag);
    // One button ends up selected, drawn at order 100 above the others at 1. The stored tag is
    // read from that button, so a requested tag that no button carries is not kept.
    for (size_t i = 0; i < buttons_->count(); ++i) {
        CommandButton* button = getCommandButton(static_cast<int>(i));
        const bool chosen = static_cast<int>(i) == index;
        button->setSelected(chosen);
        reorderChild(button, chosen ? 100 : 1);
        if (chosen) selectedTag_ = button->getTag();
    }
    updateSelectedCommandOfCharacter();
}

// Goes through the buttons twice in order: the first enabled one wins, and only when none is
// enabled does the first one holding a command. With the first disabled and the second enabled,
// the second's tag is returned.
int BattleUnitCommandsLayer::resetTag() const {
    if (!buttons_) return kFirstButtonTag;
    for (engine::RefObject* o : *buttons_) {
        auto* button = static_cast<CommandButton*>(o);
        if (button->getMode() == CommandButton::MODE_ENABLED) return button->getTag();
    }
    for (engine::RefObject* o : *buttons_) {
        auto* button = static_cast<CommandButton*>(o);
        if (holdsCommand(button)) return button->getTag();
    }
    return kFirstButtonTag;
}

void BattleUnitCommandsLayer::resetCommand() { setSelectingCommand(resetTag()); }

void BattleUnitCommandsLayer::buttonTapAction(CommandButton* button) {
    if (!button) return;
    setSelectingCommand(button->getTag());
    BattleSystem::sharedSystem()->soundEffectPlayWithDelayAndFilepath(0.0f, kTapSound);
}

void BattleUnitCommandsLayer::updateSelectedCommandOfCharacter() {
    BattleCharacter* unit = characterByNumber(characterNumber_);
    if (!unit) return;
    unit->setSelectedCommandIndex(getCommandButtonIndex(selectedTag_));
    // The unit was found through this same system, so the system is known to exist here.
    BattleLayerManager* manager = BattleSystem::existingSystem()->getLayerManager();
    BattleStageViews* stage = manager ? manager->getStageLayer() : nullptr;
    if (BattleCharacterLayer* layer = stage ? stage->getCharacterLayerByNo(characterNumber_) : nullptr) {
        layer->selectedCommand();
    }
}

void BattleUnitCommandsLayer::updateMPBar(BattleCharacter* character) {
    if (character && mpBar_) mpBar_->updateCurrentValue(character->getMP());
}

void BattleUnitCommandsLayer::updateCommandButtons(BattleCharacter* character) {
    if (!character || !buttons_) return;
    for (size_t i = 0; i < buttons_->count(); ++i) {
        CommandButton* button = getCommandButton(static_cast<int>(i));
        if (!holdsCommand(button)) continue;
        // A returned value of 120 sets the threshold at 220: 219 MP disables the button and 220
        // enables it.
        const float threshold = (float)((int)BattleCharacter::getUseMPByCommandIndex(static_cast<int>(i)) + 100);
        if (character->getMP() >= threshold) {
            button->setMode(CommandButton::MODE_ENABLED);
        } else {
            // The mode must change before resetTag() is asked, because its first pass takes
            // enabled buttons and could otherwise return this one again.
            button->setMode(CommandButton::MODE_DISABLED);
            // A reset that would keep this very button changes nothing, so the stage's
            // idling is not restarted every frame.
            if (button->getTag() == selectedTag_ && resetTag() != selectedTag_) resetCommand();
        }
        button->update(0);
    }
}

void BattleUnitCommandsLayer::setUpdateEnabled(bool enabled) {
    // Unscheduling first keeps repeated enabling from scheduling the layer twice.
    unscheduleUpdate();
    if (enabled) scheduleUpdate();
}

void BattleUnitCommandsLayer::update(float) {
    if (BattleCharacter* unit = characterByNumber(characterNumber_)) {
        updateMPBar(unit);
        updateCommandButtons(unit);
    }
}

void BattleUnitCommandsLayer::onExit() {
    // A layer that leaves the scene stops updating until setUpdateEnabled(true) is called again.
    unscheduleUpdate();
    engine::Layer::onExit();
}
