/*
 * Shows the banner that opens a wave, starts its music and later reports the end of the stage
 * information to the battle system. moveStageStart picks the banner and readBanner loads it; a
 * separate timer, not the end of the animation, leads to moveStageEnd and the phase change. The
 * playing flag is set by readBanner and cleared by the timeline's completion callback. The
 * battle-end countdown lives outside this layer, under a node of the active-time bar, so it is
 * tracked and removed separately. The battle system is looked up on each use and may be absent.
 */
#include "battle_view/StageInfoLayer.h"

#include <cstdio>

#include "app/data/DataConverter.h"
#include "app/data/DebugSwitches.h"
#include "app/data/GameSettings.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/ATManager.h"
#include "battle/BattleBossConfig.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleData.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleATLayer.h"
#include "battle_view/BattleEndCountLayer.h"
#include "engine/core/RefDict.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/SceneFileReader.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/text/BitmapFontLabel.h"

namespace {

constexpr const char* kLogTag = "StageInfoLayer";
constexpr const char* kFont = "fonts/gsan-serif-std.fnt";
constexpr const char* kAlarm = "sounds/app/se/alerm.mp3";
constexpr const char* kEmergencyMusic = "sounds/app/bgm/battle91.mp3";
constexpr const char* kEndTimer = "moveStageEnd";
constexpr int kStageNumberLabelTag = 1;

BattleSystem* system() { return BattleSystem::existingSystem(); }

BattleDataManager* dataManager() {
    BattleSystem* s = system();
    return s ? s->getDataManager() : nullptr;
}

// 0 stands for no music and is also the answer when the system, its data or the running wave is
// missing.
int runningBgm() {
    BattleDataManager* data = dataManager();
    BattleData* wave = data ? data->getRunningBattleData() : nullptr;
    return wave ? wave->getBgmID() : 0;
}

void playRunningBgm() {
    const int bgm = runningBgm();
    if (bgm != 0 && system()) system()->soundBgmPlayWithDelayAndMappingNo(0.0f, bgm);
}

// Scale against a 640-wide design: a window 1280 wide gives 2, so a size of 20 becomes 40.
float designScale() { return engine::Director::shared().windowSize().width / 640.0f; }

bool debugLabelsOn() { return DebugSwitches::isOn(DebugSwitches::BATTLE_SYSTEM_PARAMETERS); }

}  // namespace

StageInfoLayer* StageInfoLayer::create() { return engine::createWith<StageInfoLayer>(); }

bool StageInfoLayer::init() { return VQLayer::init(); }

StageInfoLayer::~StageInfoLayer() {
    // The player can outlive this layer, so it must not keep a pointer to it. The comparison
    // leaves a delegate set by someone else in place.
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
    cleanupBattleEndCount();
}

void StageInfoLayer::setup() {
    // The size has to be set first, because both debug labels are positioned from it.
    setContentSize(engine::Director::shared().visibleSize());
    setupCurrentContinueCount(this);
    setupTotalWaitAndTimeInBattle(this);
    scheduleUpdate();
}

void StageInfoLayer::setupStageStart() {
    BattleEndMonitor* monitor = system() ? system()->getEndMonitor() : nullptr;
    if (monitor && (monitor->isLimitWaitEnable() || monitor->isLimitTimeEnable())) setupBattleEndCount();
}

void StageInfoLayer::setupNextStage() { cleanupBattleEndCount(); }

// ===== Banners

void StageInfoLayer::moveStageStart(engine::RefDict*) {
    BattleDataManager* data = dataManager();
    if (!data) return;
    const int index = data->getRunningBattleDataIndex();
    const int waves = data->getStageData() ? data->getStageData()->getBattleCount() : 0;
    // A non-null data manager came from the system, so the system exists here. Versus battles are
    // tested first. With 3 waves, index 0 shows 1/3 and index 1 shows 2/3, while index 2 fails 3 <
    // 3 and gets the emergency banner. A stage with a single wave, or without stage data, goes
    // straight to that banner.
    if (system()->isPVP()) {
        playCCBOfPvPStart();
    } else if (index + 1 < waves) {
        playCCBOfStageStart(index + 1, waves);
    } else {
        playCCBOfBossStageStart();
    }
}

engine::Node* StageInfoLayer::readBanner(const std::string& file) {
    // The old player is detached before the new banner is read, so a late completion from it
    // cannot clear the playing flag of the new one.
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
    animationManager_.reset();
    engine::RefPtr<engine::SceneFileReader> reader(engine::SceneFileReader::create());
    engine::Node* banner = reader->read(file);
    // On failure the method returns before the old banner is removed and without setting the
    // playing flag.
    if (!banner) {
        engine::Log::error(kLogTag, "no banner in " + file);
        return nullptr;
    }
    animationManager_ = reader->timelinePlayer();
    if (animationManager_) animationManager_->setDelegate(this);
    removeChildByTag(BANNER_TAG);
    addChild(banner, 0, BANNER_TAG);
    playing_ = true;
    return banner;
}

void StageInfoLayer::playCCBOfStageStart(int number, int total) {
    // Music is started before the banner is read, so a missing banner or label does not silence
    // the wave.
    playRunningBgm();
    engine::Node* banner = readBanner(kStageNumberFile);
    auto* label = banner ? dynamic_cast<engine::BitmapFontLabel*>(banner->getChildByTag(kStageNumberLabelTag)) : nullptr;
    if (!label) return;
    char text[64];
    std::snprintf(text, sizeof text, "%s %d/%d", "STAGE", number, total);
    label->setFntFile(kFont);
    label->setString(text);
    label->setWidth(-1);
    label->setAlignment(engine::TextHAlignment::CENTER);
    label->setScale(engine::Director::shared().contentScaleFactor() * 1.5f);
}

void StageInfoLayer::playCCBOfPvPStart() {
    playRunningBgm();
    readBanner(kBattleStartFile);
}

void StageInfoLayer::playCCBOfBossStageStart() {
    BattleSystem* s = system();
    if (!s) return;
    // Running sound is stopped first, then the alarm plays at once and the music follows 3 seconds
    // later. A wave without a music number gets the emergency track instead of silence.
    s->stopSound();
    s->soundEffectPlayWithDelayAndFilepath(0.0f, kAlarm);
    const int bgm = runningBgm();
    if (bgm != 0) {
        s->soundBgmPlayWithDelayAndMappingNo(3.0f, bgm);
    } else {
        s->soundBgmPlayWithDelayAndFilepath(3.0f, kEmergencyMusic);
    }
    std::string file = kEmergencyFile;
    BattleDataManager* data = dataManager();
    // A special boss of the running wave can bring its own banner file; with no boss, no
    // configuration or an empty path the standard emergency banner stays.
    BattleCharacter* boss = data ? data->getSpecialBossByStageIndex(data->getRunningBattleDataIndex()) : nullptr;
    if (boss && boss->getBossConfig()) {
        // Already checked as a safe relative name when the configuration was read.
        const std::string& own = boss->getBossConfig()->getEmargencyCCBPath();
        if (!own.empty()) file = own;
    }
    readBanner(file);
}

void StageInfoLayer::sendMessageByMoveStageEndWithInterval(float seconds) {
    // Cancelling a pending timer first means a second request replaces the earlier one, so the
    // stage end is reported once, after the newest interval.
    unschedule(kEndTimer);
    scheduleOnce(kEndTimer, [this](float) { moveStageEnd(); }, seconds);
}

void StageInfoLayer::sendMessageByMoveStageEndWithInterval(engine::RefDict* movie) {
    auto* actions = movie ? movie->getAs<engine::RefDict>("actions") : nullptr;
    float seconds = 0.0f;
    if (actions && actions->count() > 0) {
        const std::vector<std::string> keys = actions->keys();
        // The last entry counts, not the largest: values 3.0 then 2.0 wait 2 seconds.
        engine::RefObject* last = actions->get(keys.back());
        seconds = DataConverter::toFloat(last);
    }
    sendMessageByMoveStageEndWithInterval(seconds);
}

// The banner is removed even when there is no battle system left to receive the phase change.
void StageInfoLayer::moveStageEnd() {
    removeChildByTag(BANNER_TAG, true);
    if (BattleSystem* s = system()) s->changePhase(BattleSystem::PHASE_STAGE_INFO_FINISH);
}

void StageInfoLayer::completedAnimationSequenceNamed(const std::string& name) {
    // Sequences with other names leave the flag set, so a banner file must name its main sequence
    // exactly like this for isPlayingCCB to turn false.
    if (name == "Default Timeline") playing_ = false;
}

// ===== Battle-end count

void StageInfoLayer::setupBattleEndCount() {
    // Removing an earlier count first keeps repeated calls from stacking two of them on the bar.
    cleanupBattleEndCount();
    BattleSystem* s = system();
    BattleLayerManager* layers = s ? s->getLayerManager() : nullptr;
    auto* bar = layers ? dynamic_cast<BattleATLayer*>(layers->getATLayer()) : nullptr;
    engine::Node* node = bar ? bar->getBattleEndCountNode() : nullptr;
    if (!node) return;
    BattleEndCountLayer* count = BattleEndCountLayer::create();
    if (!count) return;
    const engine::Size size = node->getContentSize();
    // The centre of the node, lowered by 4: a 100 by 40 node gives (50, 16).
    const engine::Vec2 position(size.width * 0.5f, size.height * 0.5f - 4.0f);
    count->setPosition(position);
    node->addChild(count);
    battleEndCountLayer_ = count;
    BattleEndMonitor* monitor = s->getEndMonitor();
    // The wait limit wins when both limits are enabled. setupStageStart calls this only when at
    // least one is, so the count normally gets one of the two set-ups.
    if (monitor && monitor->isLimitWaitEnable()) {
        count->setupForLimitWait(32);
    } else if (monitor && monitor->isLimitTimeEnable()) {
        count->setupForLimitTime(32, position);
    }
}

void StageInfoLayer::cleanupBattleEndCount() {
    if (!battleEndCountLayer_) return;
    // The reference held here keeps the count alive while it is detached from its parent.
    battleEndCountLayer_->removeFromParent(true);
    battleEndCountLayer_.reset();
}

// ===== Debug labels

void StageInfoLayer::setupCurrentContinueCount(engine::Node* node) {
    if (!node || !debugLabelsOn()) return;
    // The label is found again by its tag, so an older one is removed first to keep a repeated
    // call from leaving two.
    node->removeChildByTag(CONTINUE_LABEL_TAG);
    VQLabelBMFont* label = VQLabelBMFont::create("continue", kFont, 20 * designScale());
    if (!label) return;
    const engine::Size size = node->getContentSize();
    label->setPosition(size.width * 0.5f, size.height - 60);
    node->addChild(label, 0, CONTINUE_LABEL_TAG);
}

void StageInfoLayer::updateCurrentContinueCount(engine::Node* node) {
    auto* label = node ? dynamic_cast<engine::BitmapFontLabel*>(node->getChildByTag(CONTINUE_LABEL_TAG)) : nullptr;
    BattleDataManager* data = dataManager();
    // With the debug switch off at set-up there is no label, and the per-frame update ends here.
    if (!label || !data || !data->getStageData()) return;
    char text[64];
    std::snprintf(text, sizeof text, "Continue %d/%d", GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT),
                  data->getStageData()->getContinueCountLimit());
    label->setString(text);
}

void StageInfoLayer::setupTotalWaitAndTimeInBattle(engine::Node* node) {
    if (!node || !debugLabelsOn()) return;
    node->removeChildByTag(WAIT_AND_TIME_LABEL_TAG);
    VQLabelBMFont* label = VQLabelBMFont::create("Total Wait and Time: ", kFont, 14 * designScale());
    if (!label) return;
    const engine::Size size = node->getContentSize();
    // The anchor at the bottom right pins the right end 60 from the node's edge, so longer text
    // grows to the left. It only takes effect because ignoring the anchor is switched off.
    label->setAnchorPoint(engine::Vec2(1, 0));
    label->setIgnoresAnchorPointForPosition(false);
    label->setPosition(size.width - 60, 20 + size.height * 0.5f);
    node->addChild(label, 0, WAIT_AND_TIME_LABEL_TAG);
}

void StageInfoLayer::updateTotalWaitAndTimeInBattle(engine::Node* node) {
    auto* label = node ? dynamic_cast<engine::BitmapFontLabel*>(node->getChildByTag(WAIT_AND_TIME_LABEL_TAG)) : nullptr;
    BattleSystem* s = system();
    if (!label || !s || !s->getATManager() || !s->getEndMonitor()) return;
    char text[128];  // room for the largest totals
    // Rounded to whole numbers and padded to four digits: 7.6 prints as 0008, while 12345 keeps
    // all five.
    std::snprintf(text, sizeof text, "Total Wait: %04.0f  Time: %04.0f", s->getATManager()->getTotalProgressWait(),
                  static_cast<double>(s->getEndMonitor()->getElapsedTimeTotal()));
    label->setString(text);
}

// Runs per frame once setup has called scheduleUpdate; both label updates read the current values
// afresh.
void StageInfoLayer::update(float dt) {
    VQLayer::update(dt);
    updateCurrentContinueCount(this);
    updateTotalWaitAndTimeInBattle(this);
}
