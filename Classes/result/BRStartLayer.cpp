/*
 * Shows the battle's gains and animates the experience gauge, stopping for a level-up pop-up at
 * each full band that has a record. The end of "start" runs the gauge; a full band calls
 * onGaugeMax(), which opens the pop-up, and the pop-up's "end" raises levelUpCount_ and runs the
 * gauge again. That count links the parts: it picks the pop-up's data and the band whose remaining
 * experience update() prints. When the gain is used up, "wait" runs once.
 */
#include "result/BRStartLayer.h"

#include <cmath>

#include "app/sound/AudioManager.h"
#include "app/widgets/VQSpriteGaugeOfSceneEditor.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/text/TextLabel.h"
#include "result/BRLevelUpLayer.h"
#include "result/BattleResultData.h"
#include "result/ResultPages.h"

BRStartLayer* BRStartLayer::create() { return engine::createWith<BRStartLayer>(); }

BRStartLayer* BRStartLayer::createFromCcbi() {
    engine::LoaderRegistry& loaders = engine::LoaderRegistry::shared();
    // The scene file names the gauge class, so its loader must be registered before the read. It
    // is taken out again right after, also when the read yields null.
    loaders.registerLoader(VQSpriteGaugeOfSceneEditor::kClassName, VQSpriteGaugeOfSceneEditor::loader());
    BRStartLayer* page = readPage<BRStartLayer>(kCcbiFile, kClassName);
    loaders.unregisterLoader(VQSpriteGaugeOfSceneEditor::kClassName);
    return page;
}

BRStartLayer::~BRStartLayer() {
    ResultPages::release(coinValue_);
    ResultPages::release(manaValue_);
    ResultPages::release(expValue_);
    ResultPages::release(restExpLabel_);
    ResultPages::release(restExpValue_);
    ResultPages::release(expBar_);
}

long long BRStartLayer::restExperience(int bandWidth, float fill) {
    // Adding 0.999 before the floor rounds up but forgives float noise below a thousandth. A band
    // of 100 at fill 0.255 leaves 74.5, which becomes 75.499 and then 75; a full band gives 0.
    return static_cast<long long>(std::floor(static_cast<double>(bandWidth) * (1.0 - fill) + 0.999));
}

void BRStartLayer::queueSound(int mappingNo, bool loop) {
    AUDIO_MAPPING_DATA sound;
    sound.mappingNo = mappingNo;
    sound.loop = loop;
    AudioManager::sharedManager()->pushWithAudioMappingData(sound);
}

void BRStartLayer::onPressButtonToExpEnd(engine::RefObject*, engine::ControlEvent) {
    ResultPages::click();
    runTimeline("end");
}

engine::ControlCallback BRStartLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressButtonToExpEnd") return engine::ControlCallback(this, &BRStartLayer::onPressButtonToExpEnd);
    return {};
}

bool BRStartLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) {
    if (target != this) return false;
    if (name == "getCoinValue") return ResultPages::bind(coinValue_, node, kClassName, name), true;
    if (name == "getManaValue") return ResultPages::bind(manaValue_, node, kClassName, name), true;
    if (name == "getExpValue") return ResultPages::bind(expValue_, node, kClassName, name), true;
    if (name == "restExpLabel") return ResultPages::bind(restExpLabel_, node, kClassName, name), true;
    if (name == "restExpValue") return ResultPages::bind(restExpValue_, node, kClassName, name), true;
    if (name == "expBar") return ResultPages::bind(expBar_, node, kClassName, name), true;
    return false;
}

void BRStartLayer::onEnter() {
    BRPageLayer::onEnter();
    const engine::Rgb8 black{0, 0, 0};
    if (restExpLabel_) restExpLabel_->enableStroke(black, 2);
    if (restExpValue_) restExpValue_->enableStroke(black, 2);
    const BattleResultData* data = ResultPages::record(kClassName);
    if (!data) return;
    if (expBar_) {
        expBar_->setDelegate(this);
        // With the automatic loop off, the gauge does not start the next band by itself;
        // runAnimation() is called when the pop-up closes.
        expBar_->setAnimationAutoLoopByMax(false);
        expBar_->setAnimationSpeedPer(kGaugeSpeed);
        expBar_->setGaugePerAdd(data->calcAddPer());
        expBar_->setGaugePerStart(data->calcStartPer());
    }
    if (restExpValue_) {
        // The text is set before the label is placed, since the width used below depends on it.
        ResultPages::setNumber(restExpValue_, data->getExpRest(0));
        if (restExpLabel_) {
            const engine::Vec2& at = restExpValue_->getPosition();
            // The caption goes left by the value's width: a value at x 300 that is 40 wide puts it
            // at x 260. It is placed once and does not follow later, shorter numbers.
            restExpLabel_->setPosition(at.x - restExpValue_->getContentSize().width, at.y);
        }
    }
    ResultPages::setNumber(coinValue_, data->getCoinValue());
    ResultPages::setNumber(manaValue_, data->getManaValue());
    ResultPages::setNumber(expValue_, data->getExpGet());
    scheduleUpdate();
}

void BRStartLayer::update(float) {
    if (!restExpValue_ || !expBar_) return;
    const BattleResultData* data = ResultPages::record(kClassName);
    if (!data) return;
    // The closed pop-ups select the band: after the first one closes, getExpRest(1) is the width
    // used.
    ResultPages::setNumber(restExpValue_, restExperience(data->getExpRest(levelUpCount_), expBar_->getGaugePerNow()));
}

void BRStartLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // Keeps the page alive until the base call below has returned, even if a step here drops the
    // last other reference.
    engine::RetainGuard keep(this);
    if (node == this && name == "start") {
        if (expBar_) expBar_->runAnimation();
        queueSound(kGaugeSound, false);
    } else if (node && node == levelUp_ && name == "end") {
        // Raised before the gauge restarts, so the next full band and the next update() already
        // use the new level.
        ++levelUpCount_;
        if (expBar_) expBar_->runAnimation();
        queueSound(kGaugeSound, false);
        levelUp_->removeFromParent();
        // Cleared because onGaugeMax() opens nothing while a pop-up is set.
        levelUp_ = nullptr;
    }
    BRPageLayer::completedAnimationSequenceNamed(name, node);
}

void BRStartLayer::onGaugeMax(VQSpriteGaugeOfSceneEditor*) {
    const BattleResultData* data = ResultPages::record(kClassName);
    // More maxima than level-up records: no pop-up of zeroes; the gauge stays paused and
    // the page waits for its button.
    if (!data || levelUpCount_ >= data->getLevelUpDataCount()) {
        runWaitOnce();
        return;
    }
    if (levelUp_) return;
    levelUp_ = BRLevelUpLayer::createFromCcbiWithData(data->getLevelUpData(levelUpCount_));
    if (levelUp_) addChild(levelUp_);
}

void BRStartLayer::onGaugeAnimationEnd(VQSpriteGaugeOfSceneEditor*) { runWaitOnce(); }

void BRStartLayer::runWaitOnce() {
    // Both the end of the gain and a full band without a record lead here, so the flag keeps
    // "wait" from starting twice.
    if (waitRun_) return;
    waitRun_ = true;
    runTimeline("wait");
}

void BRStartLayer::onExit() {
    unscheduleUpdate();
    // The versus page binds no gauge.
    if (expBar_) expBar_->setDelegate(nullptr);
    BRPageLayer::onExit();
}
