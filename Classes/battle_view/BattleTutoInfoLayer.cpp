/*
 * Drives the scripted steps of the tutorial battle with timelines. The static
 * BattleTutoScene::_step selects the timeline. A step plays its intro, then a loop that the
 * completion callback starts again and again, until playAnimationEnd switches to the end timeline.
 * When that completes, nextStep raises the number and actionOfNewStep resumes, redirects or
 * finishes the battle at certain steps. tutorialBattleEnd sets ended_, which turns later
 * callbacks, presses and play calls into no-ops, then stores the result and changes the scene.
 */
#include "battle_view/BattleTutoInfoLayer.h"

#include <initializer_list>
#include <string>

#include "app/data/DebugSwitches.h"
#include "app/framework/CcbiReader.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "app/server/PostData.h"
#include "app/sound/VQAudioEngine.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleEffectCreator.h"
#include "battle_view/BattleEffectValues.h"
#include "battle_view/BattleLayerEffect.h"
#include "battle_view/BattleTutoDataManager.h"
#include "battle_view/BattleTutoLayer.h"
#include "battle_view/BattleTutoLayerManager.h"
#include "battle_view/BattleTutoScene.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/TimelineNotFound.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Control.h"

namespace {

const char* const kLogTag = "BattleTutoInfoLayer";
// These parts complete a timeline name, as in "step_12_intro". The completion callback searches
// for them to tell which phase has finished.
const char* const kIntro = "_intro";
const char* const kLoop = "_loop";
const char* const kEnd = "_end";

bool isOneOf(int step, std::initializer_list<int> steps) {
    for (int s : steps) {
        if (s == step) return true;
    }
    return false;
}

// The steps whose loop lets the player press a command.
bool isCommandStep(int step) { return isOneOf(step, {12, 16, 21, 24, 35}); }

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

BattleTutoInfoLayer* BattleTutoInfoLayer::create() { return engine::createWith<BattleTutoInfoLayer>(); }

BattleTutoInfoLayer* BattleTutoInfoLayer::createFromCcbi() {
    auto* layer = CcbiReader::readRoot<BattleTutoInfoLayer>(kFile, kClassName,
                                                             engine::NodeLoaderFor<BattleTutoInfoLayer>::loader());
    if (!layer) {
        engine::Log::error(kLogTag, std::string("cannot read ") + kFile);
        return nullptr;
    }
    // Has to come after the read, since the buttons it adjusts are assigned while the scene file
    // is being read.
    layer->setupAfterRead();
    return layer;
}

void BattleTutoInfoLayer::setupAfterRead() {
    engine::TimelinePlayer* manager = engine::TimelinePlayer::of(this);
    setCcbAnimationManager(manager);
    if (manager) manager->setDelegate(this);
    if (allSkipButton_) allSkipButton_->setTouchPriority(kAllSkipPriority);
    if (totuSkipButton_) totuSkipButton_->setTouchPriority(kTutoSkipPriority);
    // A button that the scene file did not assign is still null here, so each one is checked.
    for (engine::Control* blocker : {emptyButtonStage_.get(), emptyButtonIcon_.get(), emptyButtonCommand_.get()}) {
        if (blocker) blocker->setTouchPriority(kEmptyPriority);
    }
    if (engine::TextLabel* label = engine::TextLabel::create("0", "Helvetica-Bold", 24)) {
        label->setPosition(VQScene::getHeaderLayerRect().origin);
        label->setAnchorPoint(engine::Vec2(0, 0));
        // Starts out hidden, though nextStep keeps its text up to date all the same.
        label->setVisible(false);
        addChild(label);
        setDebugStepLabel(label);
    }
}

BattleTutoInfoLayer::~BattleTutoInfoLayer() {
    if (animationManager_) animationManager_->setDelegate(nullptr);
}

void BattleTutoInfoLayer::onExit() {
    // Cuts the callback when the layer leaves the stage, so a timeline finishing later cannot
    // advance the step. After tutorialBattleEnd the pointer is already null and there is nothing
    // left to detach.
    if (animationManager_) animationManager_->setDelegate(nullptr);
    VQLayer::onExit();
}

// ----- Scene file

bool BattleTutoInfoLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    // The name picks a setter first, so the type check and the call are written once for the five
    // buttons. An unknown name leaves the pointer null and is reported as not handled.
    void (BattleTutoInfoLayer::*setter)(engine::Control*) = nullptr;
    if (name == "_ccbAllSkipButton") setter = &BattleTutoInfoLayer::setCcbAllSkipButton;
    if (name == "_ccbTotuSkipButton") setter = &BattleTutoInfoLayer::setCcbTotuSkipButton;
    if (name == "_ccbEmptyButtonStage") setter = &BattleTutoInfoLayer::setCcbEmptyButtonStage;
    if (name == "_ccbEmptyButtonIcon") setter = &BattleTutoInfoLayer::setCcbEmptyButtonIcon;
    if (name == "_ccbEmptyButtonCommand") setter = &BattleTutoInfoLayer::setCcbEmptyButtonCommand;
    if (!setter) return false;
    auto* button = dynamic_cast<engine::Control*>(node);
    SOFT_ASSERT(button, std::string(kClassName) + ": " + name + " is no control button");
    if (button) (this->*setter)(button);
    // A known name counts as handled even when its node has the wrong type. The member then keeps
    // its old value.
    return true;
}

engine::MenuCallback BattleTutoInfoLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) {
    return {};
}

engine::ControlCallback BattleTutoInfoLayer::onResolveCCBCCControlSelector(engine::RefObject*,
                                                                           const std::string& name) {
    if (name == "onPressButtonToTutoSkip") return engine::ControlCallback(this, &BattleTutoInfoLayer::onPressButtonToTutoSkip);
    if (name == "onPressToSkip") return engine::ControlCallback(this, &BattleTutoInfoLayer::onPressToSkip);
    if (name == "onPressEmpty") return engine::ControlCallback(this, &BattleTutoInfoLayer::onPressEmpty);
    return {};
}

// The node argument is ignored by the other overload, so both forms of the callback behave alike.
void BattleTutoInfoLayer::completedAnimationSequenceNamed(const std::string& name) {
    completedAnimationSequenceNamed(name, this);
}

void BattleTutoInfoLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node*) {
    if (ended_) return;
    if (contains(name, kIntro) || contains(name, kLoop)) {
        // A finished loop lands here as well, which is what keeps it repeating while the step
        // waits for its end timeline.
        playAnimationLoop();
    } else if (contains(name, kEnd)) {
        // The order matters: nextStep raises _step, and the action must see the new number. When
        // "step_11_end" completes, step 12 gets its intro first and then its action.
        nextStep();
        actionOfNewStep(BattleTutoScene::_step);
    }
    // With the debug switch on, the first timeline to finish ends the tutorial. If the step action
    // has just ended it, this second call returns at once.
    if (DebugSwitches::isOn(DebugSwitches::TUTORIAL_SKIP)) tutorialBattleEnd();
}

void BattleTutoInfoLayer::actionOfNewStep(int step) {
    if (ended_) return;
    BattleSystem* system = BattleSystem::sharedSystem();
    if (step == 3) {
        if (auto* root = dynamic_cast<BattleTutoLayer*>(getParent())) root->updateStageInfoAfter();
    } else if (isOneOf(step, {9, 13, 17, 22, 26, 36, 52})) {
        // At these steps the battle runs on while the timelines of the new step play over it. For
        // example, the end of step 8 enters step 9, asks for its intro and then resumes the
        // battle.
        system->play();
    } else if (step == 31 || step == 42) {
        system->play();
        // Replaces the pending resume: the battle goes on with the next wave's set-up.
        system->changePhase(BattleSystem::PHASE_SETUP_STAGE);
    } else if (step == 55) {
        // The waits and the layers are arranged before play(), so the battle resumes with unit 1
        // already due to act.
        if (auto* data = dynamic_cast<BattleTutoDataManager*>(system->getDataManager())) data->setTutoLastAttack();
        if (auto* layers = dynamic_cast<BattleTutoLayerManager*>(system->getLayerManager())) layers->setTutoLastAttack();
        system->play();
    } else if (step == 60) {
        playLastBossAttack();
    } else if (step == 62) {
        tutorialBattleEnd();
    }
}

// ----- Queries

std::string BattleTutoInfoLayer::runningTimelineName() const {
    // The name is empty without a player or after the end, so the checks for a running intro or
    // end timeline then come out false.
    return animationManager_ && !ended_ ? animationManager_->runningTimelineName() : std::string();
}

bool BattleTutoInfoLayer::isTutoSkipPressable() const {
    if (ended_ || !totuSkipButton_ || !totuSkipButton_->isEnabled()) return false;
    // A node can be visible itself and still be hidden by an ancestor, so the whole parent chain
    // is checked.
    for (const engine::Node* n = totuSkipButton_.get(); n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool BattleTutoInfoLayer::runningContains(const char* part) const { return contains(runningTimelineName(), part); }

// ----- Play operations

void BattleTutoInfoLayer::runStepTimeline(const char* part) {
    if (!animationManager_) return;
    try {
        animationManager_->runTimeline("step_" + std::to_string(BattleTutoScene::_step) + part);
        return;
    } catch (const engine::TimelineNotFound&) {
    }
    // Fallback for a step without a timeline of its own: if "step_14_loop" is missing,
    // "step_0_loop" plays. The completion callback looks only at the ending of the name, so the
    // shared timeline moves the step on in the same way. If that is missing too, the failure is
    // just logged.
    try {
        animationManager_->runTimeline(std::string("step_0") + part);
    } catch (const engine::TimelineNotFound& missing) {
        engine::Log::error(kLogTag, missing.what());
    }
}

// Disabling the empty button opens the commands to the player, and enabling it closes them again.
void BattleTutoInfoLayer::setCommandBlocker(bool enabled) {
    if (emptyButtonCommand_) emptyButtonCommand_->setEnabled(enabled);
}

void BattleTutoInfoLayer::playAnimationIntro() {
    // A repeated call does not restart an intro that is already running.
    if (ended_ || runningContains(kIntro)) return;
    runStepTimeline(kIntro);
    // Step 52 opens the commands as soon as its intro starts, while the command steps wait for
    // their loop.
    if (BattleTutoScene::_step == 52) setCommandBlocker(false);
}

void BattleTutoInfoLayer::playAnimationLoop() {
    // An end timeline under way must be left to finish, because its completion is what advances
    // the step.
    if (ended_ || runningContains(kEnd)) return;
    runStepTimeline(kLoop);
    if (isCommandStep(BattleTutoScene::_step)) setCommandBlocker(false);
}

void BattleTutoInfoLayer::playAnimationEnd() {
    // Ignores further presses of the skip button while the end timeline runs, so it is not started
    // over and the step advances once.
    if (ended_ || runningContains(kEnd)) return;
    runStepTimeline(kEnd);
    // Closes what the loop, or at step 52 the intro, had opened. Step 52 is named separately
    // because isCommandStep does not include it.
    if (isCommandStep(BattleTutoScene::_step) || BattleTutoScene::_step == 52) setCommandBlocker(true);
}

void BattleTutoInfoLayer::nextStep() {
    if (ended_) return;
    // Raised before the intro is requested, since runStepTimeline builds the timeline name from
    // this number.
    ++BattleTutoScene::_step;
    playAnimationIntro();
    if (debugStepLabel_) debugStepLabel_->setString("[d]step : " + std::to_string(BattleTutoScene::_step));
}

void BattleTutoInfoLayer::playLastBossAttack() {
    if (ended_) return;
    BattleSystem* system = BattleSystem::sharedSystem();
    BattleLayerManager* layers = system->getLayerManager();
    if (layers) layers->resetPlayingDirectionKeys();
    // Any missing link in this chain leaves base null, and the effect is then replaced by a log
    // entry.
    BattleStageViews* stage = layers ? layers->getStageLayer() : nullptr;
    engine::Node* base = stage ? stage->getEffectBaseLayer() : nullptr;
    BattleLayerEffect* effect = BattleEffectCreator::createEffectByID(kBossAttackEffect);
    if (effect && base) {
        engine::RefDict* setup = engine::RefDict::create();
        BattleEffectValues::setText(setup, "Filepath", kBossAttackFile);
        BattleEffectValues::setNumber(setup, "Duration", kBossAttackSeconds);
        effect->setup(setup);
        // Set before execute, so the effect already carries its values and the wait flag when it
        // starts.
        effect->setWaitFinish(true);
        effect->execute(base);
    } else {
        engine::Log::error(kLogTag, "the boss attack has no effect or no stage to play on");
    }
    // Four sounds are queued at once with rising delays: number 529 at 0 and 1.6, 533 at 4.1 and
    // 554 at 5.3. They are requested even when the effect could not be played.
    system->soundEffectPlayWithDelayAndMappingNo(0.0f, 529);
    system->soundEffectPlayWithDelayAndMappingNo(1.6f, 529);
    system->soundEffectPlayWithDelayAndMappingNo(4.1f, 533);
    system->soundEffectPlayWithDelayAndMappingNo(5.3f, 554);
}

void BattleTutoInfoLayer::tutorialBattleEnd() {
    if (ended_) return;
    // Set before anything else, so that a second call, from a button or a finished timeline,
    // cannot store the result or change the scene twice.
    ended_ = true;
    BattleDataManager* data = BattleSystem::sharedSystem()->getDataManager();
    BattleStageData* stage = data ? data->getStageData() : nullptr;
    std::string key;
    if (stage) {
        // Marked before saveStageData below, so the battle already counts as ended when the stage
        // data is saved.
        stage->setBattleEnded(true);
        key = stage->getEncryptionKey();
        data->saveStageData();
    }
    PostData* post = PostData::create();
    post->addValueWithKey(key, "key");
    // The result is fixed: 1 with zero combo and damage values, whether the tutorial was played
    // through or skipped.
    post->addValueWithKey(1, "result");
    post->addValueWithKey(0, "comb");
    post->addValueWithKey(0, "damage");
    post->addValueWithKey(0, "damage_comb");
    // A failed store is only logged, and the change to the web scene goes ahead either way.
    if (!post->savePostDatas()) engine::Log::error(kLogTag, "the tutorial result could not be stored");
    delete post;
    // Detached before the reference is dropped, because the player may live on elsewhere and would
    // still call this layer.
    if (animationManager_) animationManager_->setDelegate(nullptr);
    animationManager_ = nullptr;
    SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
}

// ----- Buttons

void BattleTutoInfoLayer::onPressButtonToTutoSkip(engine::RefObject*, engine::ControlEvent) { playAnimationEnd(); }

void BattleTutoInfoLayer::onPressToSkip(engine::RefObject*, engine::ControlEvent) {
    // Checked here as well as in tutorialBattleEnd, so a late press does not play the skip sound.
    if (ended_) return;
    VQAudioEngine::sharedInstance()->playEffect(kSkipSound);
    tutorialBattleEnd();
}

// The scene file's "onPressEmpty" resolves to this handler, so pressing a blocking button has no
// effect on the tutorial.
void BattleTutoInfoLayer::onPressEmpty(engine::RefObject*, engine::ControlEvent) {}

// ----- Members

void BattleTutoInfoLayer::setCcbAllSkipButton(engine::Control* button) { allSkipButton_ = button; }

void BattleTutoInfoLayer::setCcbTotuSkipButton(engine::Control* button) { totuSkipButton_ = button; }

void BattleTutoInfoLayer::setCcbEmptyButtonStage(engine::Control* button) { emptyButtonStage_ = button; }

void BattleTutoInfoLayer::setCcbEmptyButtonIcon(engine::Control* button) { emptyButtonIcon_ = button; }

void BattleTutoInfoLayer::setCcbEmptyButtonCommand(engine::Control* button) { emptyButtonCommand_ = button; }

void BattleTutoInfoLayer::setDebugStepLabel(engine::TextLabel* label) { debugStepLabel_ = label; }
