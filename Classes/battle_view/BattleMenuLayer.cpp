#include "battle_view/BattleMenuLayer.h"

#include "app/data/NumberText.h"
#include "app/data/ResourcesManager.h"
#include "app/framework/CcbiReader.h"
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

constexpr const char* kTapSound = "sounds/web/se/dec.mp3";

}  // namespace

BattleMenuLayer* BattleMenuLayer::create() { return engine::createWith<BattleMenuLayer>(); }

BattleMenuLayer* BattleMenuLayer::createFromCcbi() {
    return CcbiReader::readRoot<BattleMenuLayer>(kFile, kClassName, BattleMenuLayerLoader::loader());
}

BattleMenuLayer::~BattleMenuLayer() {
    engine::safeRelease(settingButton_);
    engine::safeRelease(helpButton_);
    engine::safeRelease(giveupButton_);
    engine::safeRelease(stageLabel_);
}

void BattleMenuLayer::onEnter() {
    engine::Layer::onEnter();
    // A page that enters again keeps its buttons: a second set-up would add a second leave
    // button and a second action on every button.
    if (configured_) return;
    configured_ = true;
    setupForLoadedCCB();
}

void BattleMenuLayer::setupForLoadedCCB() {
    const engine::ControlEventMask upInside = engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE);
    const int tags[] = {SETTING_TAG, HELP_TAG, GIVEUP_TAG};
    engine::Button* buttons[] = {settingButton_, helpButton_, giveupButton_};
    const char* names[] = {"settingButton", "helpButton", "giveupButton"};
    for (int i = 0; i < 3; ++i) {
        SOFT_ASSERT(buttons[i], std::string(names[i]) + " is missing");
        if (!buttons[i]) continue;
        buttons[i]->setTag(tags[i]);
        buttons[i]->setTouchPriority(TOUCH_PRIORITY);
        buttons[i]->addTarget(this, &BattleMenuLayer::actionOfButton, upInside);
    }
    BattleSystem* system = BattleSystem::existingSystem();
    BattleDataManager* data = system ? system->getDataManager() : nullptr;
    BattleStageData* stage = data ? data->getStageData() : nullptr;
    SOFT_ASSERT(stageLabel_, "stageLabel is missing");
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
            leave->addTarget(this, &BattleMenuLayer::actionOfButton, upInside);
            addChild(leave);
            leaveButton_ = leave;
        }
    }
}

void BattleMenuLayer::actionOfButton(engine::RefObject* sender, engine::ControlEvent) {
    engine::RetainGuard self(this);
    engine::RetainGuard keepSender(sender);
    auto* node = dynamic_cast<engine::Node*>(sender);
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
    if (page && delegate_) delegate_->changeLayer(page);
    if (BattleSystem* system = BattleSystem::existingSystem()) system->soundEffectPlayWithDelayAndFilepath(0.0f, kTapSound);
}

bool BattleMenuLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    engine::Button** button = name == "settingButton" ? &settingButton_
                              : name == "helpButton"  ? &helpButton_
                              : name == "giveupButton" ? &giveupButton_
                                                       : nullptr;
    if (button) {
        auto* typed = dynamic_cast<engine::Button*>(node);
        SOFT_ASSERT(typed, name + " is no control button");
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
