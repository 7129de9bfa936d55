/*
 * Asks whether to pay to continue a lost battle or to surrender, and carries out the answer. The
 * factory loads the scene file, attaches the timeline player, fills in the texts and starts
 * "heal_intro". Most buttons just start a timeline; when "heal_finish" ends, the continue request
 * goes out, and a success reply revives the party. setupForGiveup() turns the same layer into the
 * pause menu's give-up confirmation, where the answers go to delegate_. Surrendering and a granted
 * continue both change the battle phase, detach the player and then call the finish action.
 */
#include "result/BattleContinueLayer.h"

#include <climits>

#include "app/data/GameSettings.h"
#include "app/data/NumberText.h"
#include "app/data/StringTranslator.h"
#include "app/framework/CcbiReader.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQAlertLayer.h"
#include "app/platform/Loading.h"
#include "app/platform/PlatformSupport.h"
#include "app/screens/MaintenanceScene.h"
#include "app/server/ServerAlerts.h"
#include "app/server/ServerReply.h"
#include "app/server/VQHttpConnectionBattleContinue.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "engine/core/Guard.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"

namespace {

// Shared by removeTarget() and addTarget(), so the event whose handler is removed is the one that
// gets the new handler.
const engine::ControlEventMask kUpInside = engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE);
const engine::Rgb8 kYellow{255, 255, 0};

std::string text(const char* key) { return StringTranslator::sharedInstance()->getString(key); }

// The normal state's title in the bitmap font, its label a little below the centre.
void setTitle(engine::Button* button, const char* key) {
    if (!button) return;
    const std::string title = text(key);
    if (engine::BitmapFontLabel* label = engine::BitmapFontLabel::create(title, BattleContinueLayer::kFont)) {
        // Multiplies the label's present scale by the director's content scale, so the title keeps
        // its size relation to the rest of the screen.
        label->setScale(label->getScale() * engine::Director::shared().contentScaleFactor());
        button->setTitleLabelForState(label, engine::Control::State::NORMAL);
    }
    button->setTitleForState(title, engine::Control::State::NORMAL);
    // Only the vertical anchor changes; the horizontal one is read back and kept.
    button->setLabelAnchorPoint(engine::Vec2(button->getLabelAnchorPoint().x, 0.4f));
}

void setNumber(engine::TextLabel* label, int value) {
    if (label) label->setString(NumberText::formatInteger(value));
}

// Two answers come back: the result tells whether the name matched, and typed whether the node had
// the wanted class. A matching name with a node of the wrong class still counts as known, but
// leaves the slot null.
template <class T>
bool bind(const std::string& name, engine::Node* node, const char* member, T*& slot, bool& typed) {
    if (name != member) return false;
    T* as = dynamic_cast<T*>(node);
    // The slot holds a reference, which the destructor gives back with safeRelease().
    engine::assignRetained(slot, as);
    typed = as != nullptr;
    return true;
}

}  // namespace

BattleContinueLayer* BattleContinueLayer::create() { return engine::createWith<BattleContinueLayer>(); }

BattleContinueLayer* BattleContinueLayer::createFromCcbi() {
    auto* layer = CcbiReader::readRoot<BattleContinueLayer>(kFile, kClassName, BattleContinueLayerLoader::loader());
    if (!layer) return nullptr;
    // Must precede the setup, which starts "heal_intro" through this player and would otherwise
    // play nothing.
    layer->setCcbAnimationManager(engine::TimelinePlayer::of(layer));
    layer->setupForLoadedCCB();
    return layer;
}

bool BattleContinueLayer::init() { return VQLayer::init(); }

BattleContinueLayer::~BattleContinueLayer() {
    // Cleared only while it still points here, so a delegate that someone else has set since stays
    // in place.
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
    engine::safeRelease(healButton_);
    engine::safeRelease(surrenderButton_);
    engine::safeRelease(healFinishButton_);
    engine::safeRelease(healCancelButton_);
    engine::safeRelease(haveAmountLabel_);
    engine::safeRelease(silverCoinLabel_);
    engine::safeRelease(manaLabel_);
    engine::safeRelease(boxLabel_);
    engine::safeRelease(boxSilverLabel_);
    engine::safeRelease(boxGoldLabel_);
    engine::safeRelease(continueCountLayer_);
}

void BattleContinueLayer::setCcbAnimationManager(engine::TimelinePlayer* player) {
    // The old player is let go first, so it cannot go on reporting to this layer. Passing null
    // detaches without attaching another.
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
    animationManager_ = player;
    if (player) player->setDelegate(this);
}

// Null when there is no battle system, data manager or stage; callers must check for it.
BattleStageData* BattleContinueLayer::stageData() {
    BattleSystem* system = BattleSystem::existingSystem();
    BattleDataManager* data = system ? system->getDataManager() : nullptr;
    return data ? data->getStageData() : nullptr;
}

void BattleContinueLayer::playSound(const char* path) {
    if (BattleSystem* system = BattleSystem::existingSystem()) system->soundEffectPlayWithDelayAndFilepath(0.0f, path);
}

bool BattleContinueLayer::runTimeline(const char* name) {
    // A missing player or timeline is a quiet no. No completion follows then, so a step chained to
    // that timeline does not happen either.
    if (!animationManager_ || !animationManager_->hasTimeline(name)) return false;
    animationManager_->runTimeline(name);
    return true;
}

// After this, timeline ends no longer reach the layer, and runTimeline() returns false.
void BattleContinueLayer::detachAnimationManager() { setCcbAnimationManager(nullptr); }

void BattleContinueLayer::callFinishAction() {
    // The callback may remove the layer, so callers hold a guard on it and do their own work
    // first.
    if (finish_) finish_(this);
}

void BattleContinueLayer::showAlertAtOrigin(engine::Node* alert) {
    // A child's position is relative to this layer, so the negated offset cancels the layer's own:
    // at (30, -20) the alert goes to (-30, 20).
    if (alert) alert->setPosition(engine::Vec2(-getPosition().x, -getPosition().y));
}

void BattleContinueLayer::setupForLoadedCCB() {
    for (engine::Button* button : {healButton_, surrenderButton_, healFinishButton_, healCancelButton_}) {
        // A button the scene file did not bind is null and is skipped.
        if (button) button->setTouchPriority(TOUCH_PRIORITY);
    }
    setTitle(surrenderButton_, "BattleContinueLayer_001");
    setTitle(healButton_, "BattleContinueLayer_002");
    setTitle(healFinishButton_, "BattleContinueLayer_003");
    setTitle(healCancelButton_, "BattleContinueLayer_004");

    // Without stage data the labels keep the scene file's text, while the titles above are set
    // regardless.
    if (BattleStageData* stage = stageData()) {
        if (haveAmountLabel_) {
            // The amount stands between two translated pieces, so both the prefix and the suffix
            // can differ by language.
            haveAmountLabel_->setString(text("BattleContinueLayer_005") + NumberText::formatInteger(stage->getAmount()) +
                                        text("BattleContinueLayer_006"));
        }
        setNumber(silverCoinLabel_, stage->getSilverCoinNum());
        setNumber(manaLabel_, stage->getManaNum());
        // The argument is the rarity: 1 fills the plain box label, 2 the silver one and 3 the gold
        // one.
        setNumber(boxLabel_, stage->getTresureBoxCountByRare(1));
        setNumber(boxSilverLabel_, stage->getTresureBoxCountByRare(2));
        setNumber(boxGoldLabel_, stage->getTresureBoxCountByRare(3));
    }
    setupBattleContinueCount();
    runTimeline("heal_intro");
}

void BattleContinueLayer::setupBattleContinueCount() {
    if (!continueCountLayer_) return;
    // The label sits two levels down, found by tag at each level. If either is missing, the layer
    // is left as it is.
    engine::Node* holder = continueCountLayer_->getChildByTag(CONTINUE_COUNT_HOLDER_TAG);
    auto* label = holder ? dynamic_cast<engine::TextLabel*>(holder->getChildByTag(CONTINUE_COUNT_LABEL_TAG)) : nullptr;
    if (!label) return;
    BattleStageData* stage = stageData();
    // No stage and no limit both count as 0, the same as a limit used up, so in all three cases
    // the notice is hidden.
    const int remaining = stage && stage->isSetContinueLimit() ? stage->getRemainingContinueCount() : 0;
    if (remaining > 0) {
        // The text comes from the localisation table: only "%d" is filled in.
        label->setString(NumberText::formatIntegers(text("BattleContinueLayer_009"), {remaining}));
        // The last remaining continue is marked in yellow.
        if (remaining == 1) label->setColor(kYellow);
    } else {
        continueCountLayer_->setVisible(false);
        continueCountLayer_->setScale(0.0f);
    }
}

// Call this after the normal setup: it replaces the running "heal_intro" and the handlers the
// scene file installed. The heal button becomes the cancel button and the surrender button the
// confirmation.
void BattleContinueLayer::setupForGiveup(ButtonActionDelegate* pausingLayer) {
    // Stored without being retained here, so the pausing layer has to outlive this one's button
    // presses.
    delegate_ = pausingLayer;
    runTimeline("giveup");
    if (healButton_) {
        // The old handler goes first; otherwise one tap would both start the heal timeline and
        // cancel the confirmation.
        healButton_->removeTarget(this, kUpInside);
        healButton_->addTarget(this, &BattleContinueLayer::pressToGiveupCancel, kUpInside);
    }
    // One handler for the confirmation: the file's surrender would request game over and
    // play a second click beside the overlay's own give-up.
    if (surrenderButton_) {
        surrenderButton_->removeTarget(this, kUpInside);
        surrenderButton_->addTarget(this, &BattleContinueLayer::pressToGiveup, kUpInside);
    }
}

void BattleContinueLayer::pressToHeal(engine::RefObject* sender, engine::ControlEvent) {
    // The guards keep the layer and the pressed button alive to the end of the handler, whatever
    // the calls below release. The other handlers do the same.
    engine::RetainGuard self(this);
    engine::RetainGuard keepSender(sender);
    playSound(kDecideSound);
    runTimeline("intro_to_heal");
}

void BattleContinueLayer::pressToHealFinish(engine::RefObject* sender, engine::ControlEvent) {
    engine::RetainGuard self(this);
    engine::RetainGuard keepSender(sender);
    playSound(kDecideSound);
    // Nothing is sent yet: the request starts when this timeline has ended, in
    // completedAnimationSequenceNamed().
    runTimeline("heal_finish");
}

void BattleContinueLayer::pressToHealCancel(engine::RefObject* sender, engine::ControlEvent) {
    engine::RetainGuard self(this);
    engine::RetainGuard keepSender(sender);
    playSound(kCancelSound);
    // When "heal_cancel" ends, "intro" follows.
    runTimeline("heal_cancel");
}

void BattleContinueLayer::pressToSurrender(engine::RefObject* sender, engine::ControlEvent) {
    engine::RetainGuard self(this);
    engine::RetainGuard keepSender(sender);
    playSound(kDecideSound);
    if (BattleSystem* system = BattleSystem::existingSystem()) {
        // Set before the phase change, so whatever the new phase runs already sees the flag.
        if (BattleDataManager* data = system->getDataManager()) data->setGiveUpFlag(true);
        system->changePhase(BattleSystem::PHASE_GAME_OVER_INIT);
    }
    // Detached before the finish action, so no timeline end can start a further step once the
    // answer is given.
    detachAnimationManager();
    callFinishAction();
}

void BattleContinueLayer::pressToGiveup(engine::RefObject* sender, engine::ControlEvent) {
    engine::RetainGuard self(this);
    engine::RetainGuard keepSender(sender);
    // The result post reads the flag: a given-up party posts no HP left.
    if (delegate_) {
        if (BattleSystem* system = BattleSystem::existingSystem()) {
            if (BattleDataManager* data = system->getDataManager()) data->setGiveUpFlag(true);
        }
    }
    playSound(kDecideSound);
    // The delegate carries out the give-up; unlike pressToSurrender(), this handler changes no
    // phase and calls no finish action.
    if (delegate_) delegate_->giveup();
}

void BattleContinueLayer::pressToGiveupCancel(engine::RefObject* sender, engine::ControlEvent) {
    engine::RetainGuard self(this);
    engine::RetainGuard keepSender(sender);
    playSound(kCancelSound);
    // Returning is also the delegate's work, and the give-up flag is left alone.
    if (delegate_) delegate_->back();
}

// Sends the battle's key and id and shows the loading display, which onHttpRequestContinue() takes
// down. Nothing is charged or counted here, so a failed try can be repeated through
// continueRetry().
void BattleContinueLayer::httpContinue() {
    auto* request = VQHttpConnectionBattleContinue::createWithCallback(this, &BattleContinueLayer::onHttpRequestContinue);
    BattleStageData* stage = stageData();
    request->addPostParam("key", stage ? stage->getEncryptionKey() : std::string());
    request->addPostParam("bid", NumberText::formatInteger(stage ? stage->getBattleID() : 0));
    request->httpConnectStart();
    Loading::show();
    brisel::plugin::PlatformSupport::surfaceVisible();
}

void BattleContinueLayer::continueRetry(engine::Node*) {
    engine::RetainGuard self(this);
    httpContinue();
}

void BattleContinueLayer::onBackContinue(engine::Node*) {
    engine::RetainGuard self(this);
    // Shows the heal question again, from which the player can try once more or surrender.
    runTimeline("heal_intro");
}

void BattleContinueLayer::openStore(engine::Node*) {
    engine::RetainGuard self(this);
    ServerAlerts::openStore();
    // The battle's sound is stopped before the scene that follows replaces the battle.
    if (BattleSystem* system = BattleSystem::existingSystem()) system->stopSound();
    SceneManager::sharedManager()->replace(scene_def::ATTENTION_SCENE);
}

// Sorts the reply from the outside in: first whether the transfer worked, then whether the body
// holds a code, then the code itself. Only the success code grants the continue; the other
// outcomes leave the balance and the count unchanged.
void BattleContinueLayer::onHttpRequestContinue(engine::HttpClient*, engine::HttpResponse* response) {
    engine::RetainGuard self(this);
    // Done before any branch, so no outcome leaves the loading display over an alert or a new
    // scene.
    Loading::dismiss();
    const ServerReply reply(response);
    // A broken transfer offers a retry without a way back, unlike the alert for an unreadable or
    // refused reply.
    if (reply.transferFailed()) {
        showAlertAtOrigin(ServerAlerts::showRetry(this, VQNodeCallback(this, &BattleContinueLayer::continueRetry)));
        return;
    }
    // errorCode() is read only after this check, so a reply without a code cannot be taken for one
    // of the cases below.
    if (!reply.isAnswered() || !reply.hasErrorCode()) {
        showRetryOrBack();
        return;
    }
    switch (reply.errorCode()) {
        case ServerReply::CODE_SUCCESS:
            grantContinue();
            return;
        case ServerReply::CODE_APP_UPDATE_REQUIRED:
            ServerAlerts::showStore(this, VQNodeCallback(this, &BattleContinueLayer::openStore));
            return;
        case ServerReply::CODE_MAINTENANCE:
            // The reply's data is handed over before the scene is replaced, so it is there when
            // the maintenance scene starts.
            if (VQJSON* json = reply.createJson()) MaintenanceScene::setDownloadJsonList(json);
            if (BattleSystem* system = BattleSystem::existingSystem()) system->stopSound();
            SceneManager::sharedManager()->replace(scene_def::MAINTENANCE_SCENE);
            return;
        default:
            Loading::dismiss();
            showRetryOrBack();
            return;
    }
}

void BattleContinueLayer::grantContinue() {
    // The phase changes first, and the finish action comes last because it may end the layer's
    // use.
    if (BattleSystem* system = BattleSystem::existingSystem()) system->changePhase(BattleSystem::PHASE_RESURRECTION_INIT);
    detachAnimationManager();
    // Shown only: the server keeps the real balance.
    if (BattleStageData* stage = stageData()) {
        const int amount = stage->getAmount();
        // The comparison is made before subtracting, because signed overflow is undefined in C++.
        // With a price of 5, an amount of 12 becomes 7 and an amount of 3 becomes -2; near the
        // lowest int the result stays at INT_MIN.
        stage->setAmount(amount < INT_MIN + CONTINUE_PRICE ? INT_MIN : amount - CONTINUE_PRICE);
    }
    const int used = GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT);
    // The count stops at INT_MAX instead of overflowing.
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, used == INT_MAX ? used : used + 1);
    // Written out before the finish action, so the new count does not depend on what that action
    // does.
    GameSettings::flush();
    callFinishAction();
}

// A lasting refusal or an unreadable body must not trap the player in the retry: the
// second button goes back to the heal question.
void BattleContinueLayer::showRetryOrBack() {
    // The first callback sends the request again; the second restarts "heal_intro".
    VQAlertLayer* alert = VQAlertLayer::create(ServerAlerts::retryText(ServerAlerts::Style::CONFIRM),
                                               VQNodeCallback(this, &BattleContinueLayer::continueRetry),
                                               VQNodeCallback(this, &BattleContinueLayer::onBackContinue));
    if (!alert) return;
    // Added before it is moved, as its position is meant relative to this layer.
    addChild(alert);
    showAlertAtOrigin(alert);
}

bool BattleContinueLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    // Starts true so that an unknown name, which no bind() call touches, does not trip the
    // assertion below.
    bool typed = true;
    // The chain stops at the first matching name, so typed speaks of that one member alone.
    const bool known = bind(name, node, "ccbButtonHeal", healButton_, typed) ||
                       bind(name, node, "ccbButtonSurrender", surrenderButton_, typed) ||
                       bind(name, node, "ccbButtonHealFinish", healFinishButton_, typed) ||
                       bind(name, node, "ccbButtonHealCancel", healCancelButton_, typed) ||
                       bind(name, node, "_ccbHaveAmountHeal", haveAmountLabel_, typed) ||
                       bind(name, node, "_ccbSilverCoinByHeal", silverCoinLabel_, typed) ||
                       bind(name, node, "_ccbManaByHeal", manaLabel_, typed) ||
                       bind(name, node, "_ccbBoxByHeal", boxLabel_, typed) ||
                       bind(name, node, "_ccbBoxSilverByHeal", boxSilverLabel_, typed) ||
                       bind(name, node, "_ccbBoxGoldByHeal", boxGoldLabel_, typed) ||
                       bind(name, node, "ccbLayerContinueCount", continueCountLayer_, typed);
    SOFT_ASSERT(typed, name + " is of another class");
    return known;
}

engine::MenuCallback BattleContinueLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) {
    // Menu items have no handlers in this layer; its buttons are resolved as controls below.
    return {};
}

engine::ControlCallback BattleContinueLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    using Handler = void (BattleContinueLayer::*)(engine::RefObject*, engine::ControlEvent);
    // The names must match the selectors in the scene file. pressToGiveup() and
    // pressToGiveupCancel() are absent because setupForGiveup() attaches them in code.
    static const struct {
        const char* name;
        Handler handler;
    } kSelectors[] = {
        {"pressToHeal", &BattleContinueLayer::pressToHeal},
        {"pressToSurrender", &BattleContinueLayer::pressToSurrender},
        {"pressToHealFinish", &BattleContinueLayer::pressToHealFinish},
        {"pressToHealCancel", &BattleContinueLayer::pressToHealCancel},
    };
    for (const auto& selector : kSelectors) {
        if (name == selector.name) return engine::ControlCallback(this, selector.handler);
    }
    // An empty callback tells the caller that this layer has no such handler.
    return {};
}

void BattleContinueLayer::completedAnimationSequenceNamed(const std::string& name) {
    // The short form passes this layer as the node, so both forms share one set of rules.
    completedAnimationSequenceNamed(name, this);
}

// Continues the chains the buttons began; ends of timelines other than the two named here are
// ignored.
void BattleContinueLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node*) {
    engine::RetainGuard self(this);
    if (name == "heal_finish") {
        // The pause menu's confirmation never buys a continue.
        if (!isGiveupMode()) httpContinue();
    } else if (name == "heal_cancel") {
        runTimeline("intro");
    }
}

void BattleContinueLayer::onEnter() {
    VQLayer::onEnter();
    // Attaches again after onExit() has let go, so a layer that is added a second time still hears
    // its timelines end. After detachAnimationManager() the player is null and stays detached.
    if (animationManager_) animationManager_->setDelegate(this);
}

void BattleContinueLayer::onExit() {
    // Off the scene, a timeline's end must not start a request. The player itself is kept for the
    // next onEnter().
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
    VQLayer::onExit();
}
