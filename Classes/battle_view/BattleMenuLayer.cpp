/*
 * Runs the root page of the pause overlay: it binds buttons and a stage label from the scene file,
 * gives the buttons tags and one shared action, and turns a tap into a new page or a phase change.
 * Binding through onAssignCCBMemberVariable has to come before setupForLoadedCCB, which reads the
 * bound members. actionOfButton chooses by the sender's tag and hands the page to the delegate, so
 * without a delegate no page opens.
 */
#include "battle_view/BattleMenuLayer.h"

#include "app/data/NumberText.h"
#include "app/data/ResourcesManager.h"
#include "app/framework/CcbiReader.h"
#include "app/sound/SoundFiles.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleHelpLayer.h"
#include "battle_view/BattlePausingLayer.h"
#include "battle_view/SettingLayer.h"
#include "engine/core/Guard.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/ui/Button.h"
#include "result/BattleContinueLayer.h"

namespace {

constexpr const char* kTapSound = sound_files::kDecide;

}  // namespace

BattleMenuLayer* BattleMenuLayer::create() { return engine::createWith<BattleMenuLayer>(); }

BattleMenuLayer* BattleMenuLayer::createFromCcbi() {
    return CcbiReader::readRoot<BattleMenuLayer>(kFile, kClassName, BattleMenuLayerLoader::loader());
}

BattleMenuLayer::~BattleMenuLayer() {
    // Balances the retains made while binding. The leave button is absent here because it is held
    // only as a child.
    engine::safeRelease(settingButton_);
    engine::safeRelease(helpButton_);
    engine::safeRelease(giveupButton_);
    engine::safeRelease(stageLabel_);
}

void BattleMenuLayer::setupForLoadedCCB() {
    // A second run would multiply the label's scale again and add another leave button.
    if (!beginSetup()) return;
    const engine::ControlCallback action(this, &BattleMenuLayer::actionOfButton);
    setupButtons({{settingButton_, "settingButton", SETTING_TAG},
                  {helpButton_, "helpButton", HELP_TAG},
                  {giveupButton_, "giveupButton", GIVEUP_TAG}},
                 action);
    BattleSystem* system = BattleSystem::existingSystem();
    BattleDataManager* data = system ? system->getDataManager() : nullptr;
    BattleStageData* stage = data ? data->getStageData() : nullptr;
    SOFT_ASSERT(stageLabel_, "stageLabel is missing");
    // The index counts from zero, so index 0 of 3 battles reads "STAGE 1/3". Without a battle
    // system the label keeps the text it was loaded with.
    if (stageLabel_ && stage) {
        stageLabel_->setString(NumberText::formatIntegers(
            "STAGE %d/%d", {data->getRunningBattleDataIndex() + 1, stage->getBattleCount()}));
        stageLabel_->setScale(stageLabel_->getScale() * engine::Director::shared().contentScaleFactor());
    }
    if (system && system->getDebugMode()) {
        if (engine::Button* leave = ResourcesManager::createButton("\xC3\x97", LEAVE_TAG, 24)) {
            leave->setTouchPriority(TOUCH_PRIORITY);
            leave->setAnchorPoint(engine::Vec2(0, 0));
            leave->setPosition(0, 0);
            leave->setPreferredSize(engine::Size(50, 50));
            leave->addTarget(action, engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
            addChild(leave);
            leaveButton_ = leave;
        }
    }
}

void BattleMenuLayer::actionOfButton(engine::RefObject* sender, engine::ControlEvent) {
    // The calls below may release this page or the tapped button, so both are held until the
    // method ends.
    engine::RetainGuard self(this);
    engine::RetainGuard keepSender(sender);
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is no node gets tag 0, which matches no case; the tap sound still plays.
    const int tag = node ? node->getTag() : 0;
    engine::Layer* page = nullptr;
    switch (tag) {
        case SETTING_TAG:
            page = SettingLayer::createFromCcbi();
            break;
        case HELP_TAG:
            page = BattleHelpLayer::createFromCcbi();
            break;
        case GIVEUP_TAG:
            if (BattleContinueLayer* confirm = BattleContinueLayer::createFromCcbi()) {
                confirm->setupForGiveup(delegate_);
                page = confirm;
            }
            break;
        case LEAVE_TAG:
            if (BattleSystem* system = BattleSystem::existingSystem()) system->changePhase(BattleSystem::PHASE_GOTO_TITLE);
            break;
        default:
            break;
    }
    // The page is null after the leave button and when a page could not be created; the menu then
    // stays as it is.
    if (page && delegate_) delegate_->changeLayer(page);
    if (BattleSystem* system = BattleSystem::existingSystem()) system->soundEffectPlayWithDelayAndFilepath(0.0f, kTapSound);
}

bool BattleMenuLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    // Choosing the member's address by name lets one block check the type and retain the node for
    // all three buttons.
    engine::Button** button = name == "settingButton" ? &settingButton_
                              : name == "helpButton"  ? &helpButton_
                              : name == "giveupButton" ? &giveupButton_
                                                       : nullptr;
    if (button) {
        auto* typed = dynamic_cast<engine::Button*>(node);
        SOFT_ASSERT(typed, name + " is no control button");
        // A node of the wrong type arrives as null, and setupButtons later skips that button.
        engine::assignRetained(*button, typed);
        return true;
    }
    if (name == "stageLabel") {
        auto* typed = dynamic_cast<engine::BitmapFontLabel*>(node);
        SOFT_ASSERT(typed, name + " is no bitmap-font label");
        engine::assignRetained(stageLabel_, typed);
        return true;
    }
    return false;
}
