/*
 * Builds a lone character from a master record, plays motions on its skeleton layer and answers
 * taps with icons that fly off it. A tap chooses the icon and may set a lock; the icon's action
 * sequence then calls back into the layer to change the skeleton and release that lock. The later
 * callbacks carry the tap number, so only the flight that set the lock can open it.
 */
#include "battle_view/DownloadCharacterLayer.h"

#include "app/data/ResourcesManager.h"
#include "app/screens/DownloadLayer.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle/BattleUnit.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleCharacterMotionCreator.h"
#include "battle_view/MotionID.h"
#include "devtools/TestBattleUnit.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Fade.h"
#include "engine/action/Move.h"
#include "engine/action/Parallel.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Random48.h"
#include "engine/skeleton/SkeletonNode.h"

using engine::Vec2;

namespace {

const char* const kHi = "hi.png";
const char* const kN = "n.png";
const char* const kGeho = "geho.png";

}  // namespace

DownloadCharacterLayer* DownloadCharacterLayer::createWithMasterData(engine::RefDict* master) {
    if (!master) return nullptr;
    engine::RefDict* data = TestBattleUnit::createDummyDataWithMasterData(master);
    BattleUnit* unit = BattleUnit::createDummyWithCharacterNumber(1);
    if (!data || !unit) return nullptr;
    unit->setupWithData(data);
    // The directory must exist before files are copied into it, and both copies come before
    // setupForTest, which starts the idle motion.
    ResourcesManager::sharedManager()->createDirectoryOfBattleTemp();
    BattleDataManager* store = BattleSystem::sharedSystem()->getDataManager();
    store->copyCharacterAtlasFiles(unit);
    store->copyCharacterMotionFiles(unit);
    DownloadCharacterLayer* layer = create();
    if (!layer) return nullptr;
    layer->setTag(DownloadLayer::kCharacterTag);
    layer->setupForTest(unit);
    return layer;
}

void DownloadCharacterLayer::installCreator() {
    DownloadLayer::setCharacterCreator(
        [](engine::RefDict* master) -> DownloadCharacter* { return createWithMasterData(master); });
}

// The match is exact and case-sensitive; 0 means no motion, and changeSkeleton relies on that to
// ignore unknown names.
int DownloadCharacterLayer::motionIDOfSkeleton(const std::string& fileName) {
    static const std::pair<const char*, int> table[] = {{"base.json", MOTION_ID_DASH},
                                                        {"attack.json", MOTION_ID_CLEAR_WIN},
                                                        {"poison.json", MOTION_ID_STATUS_POISON},
                                                        {"damage.json", MOTION_ID_STATUS_SLEEP}};
    for (const auto& row : table) {
        if (fileName == row.first) return row.second;
    }
    return 0;
}

DownloadCharacterLayer::~DownloadCharacterLayer() = default;

bool DownloadCharacterLayer::init() {
    if (!BattleCharacterLayer::init()) return false;
    // The handler comes and goes with the stage (onEnter, onExit), not with the base's switch.
    setTouchEnabled(false);
    setContentSize(engine::Size(120, 120));
    setPosition(Vec2(0, 0));
    if (engine::Node* skeleton = getSkeletonLayer()) skeleton->setContentSize(engine::Size(120, 120));
    return true;
}

// ----- Showing a character

void DownloadCharacterLayer::setupForTest(BattleCharacter* battleCharacter) {
    setVisible(true);
    // Has to precede setupDataWithCharacter below, which plays the idle motion only while the
    // layer is enabled.
    setEnable(true);
    setHide(true);
    if (engine::Sprite* mark = getTargetMark()) mark->setVisible(false);
    shown_ = battleCharacter;
    setCharacter(battleCharacter);
    setTargetCharacterNumber(battleCharacter ? battleCharacter->getCharacterNumber() : 0);
    setupDataWithCharacter(nullptr);
}

// The argument is ignored; the character shown is the one setupForTest has already stored.
void DownloadCharacterLayer::setupDataWithCharacter(Character*) {
    if (isEnable()) {
        if (BattleCharacterMotion* motion = BattleCharacterMotionCreator::createByID(MOTION_ID_IDLING)) {
            motion->setUpdateAtlasForce(true);
            motion->setup(this, nullptr, nullptr);
            motion->setWaitFinish(false);
            playMotion(motion);
        }
    }
    // The mirror sits on the skeleton layer alone, so icons, which are added to this layer, are
    // not flipped, and updateScaleOfSkeletonNode can resize the skeleton node without undoing it.
    if (engine::Node* skeleton = getSkeletonLayer()) skeleton->setScaleX(-1.0f);
}

bool DownloadCharacterLayer::changeMotion(BattleCharacterMotion* motion) {
    if (!motion) return false;
    // Holds a reference for the whole call, so the motion survives even if adopting or playing it
    // drops another one.
    engine::RefPtr<BattleCharacterMotion> keep(motion);
    adoptMotion(motion);
    motion->executeAndPlay(getSkeletonLayer());
    return true;
}

void DownloadCharacterLayer::changeSkeleton(const std::string& fileName) {
    if (fileName.empty() || fileName == skeletonFile_) return;
    const int id = motionIDOfSkeleton(fileName);
    if (id == 0) return;
    // Stored only once a motion is known, so an unknown name leaves both the name and the skeleton
    // as they were. The idle motion does not set it, which is why the first request for base.json
    // still switches.
    skeletonFile_ = fileName;
    playMotion(createMotion(id, nullptr, false));
    // Comes after playMotion because the scale goes to the current motion's skeleton node; earlier
    // it would reach the outgoing one.
    updateScaleOfSkeletonNode(kSkeletonScale);
}

void DownloadCharacterLayer::updateScaleOfSkeletonNode(float scale) {
    engine::SkeletonNode* skeleton = getMotion() ? getMotion()->getSkeletonNode() : nullptr;
    if (skeleton) skeleton->setScale(scale);
}

void DownloadCharacterLayer::updateTimeScaleOfSkeletonNode(float scale) {
    engine::SkeletonNode* skeleton = getMotion() ? getMotion()->getSkeletonNode() : nullptr;
    if (skeleton) skeleton->setTimeScale(scale);
}

void DownloadCharacterLayer::changeAnimation(const std::string& name, bool loop) {
    engine::SkeletonNode* skeleton = getMotion() ? getMotion()->getSkeletonNode() : nullptr;
    if (skeleton) skeleton->setAnimation(0, name, loop);
}

// ----- Stage and touches

void DownloadCharacterLayer::onEnter() {
    BattleCharacterLayer::onEnter();
    engine::TouchDispatcher::shared().addTargetedHandler(this, 0, false);
}

void DownloadCharacterLayer::onExit() {
    engine::TouchDispatcher::shared().removeHandler(this);
    BattleCharacterLayer::onExit();
}

bool DownloadCharacterLayer::onTouchBegan(engine::Touch*) {
    if (locked_ || poisoned_) return true;
    ++tapCount_;
    // Ignored taps never reach the counter, so this is true at counted taps 12, 24 and so on. Both
    // flags are set before the flight because its first callback, half a second later, reads
    // poisoned_ to choose the skeleton.
    if (tapCount_ % kPoisonEvery == 0) {
        locked_ = true;
        poisoned_ = true;
        lockId_ = tapCount_;
        streak_ = 0;
        flyIcon(kGeho, true);
        return true;
    }
    const long r = engine::Random48::shared().nextRaw31() % 5;
    // An n.png needs r to be 0, one remainder in five, and at least one hi.png since the last
    // reset of streak_. With streak_ 0 and r 0 the icon is still hi.png and streak_ becomes 1;
    // another 0 then gives n.png. A hi.png sets no lock, so several can fly at once.
    if (r != 0 || streak_ < 1) {
        ++streak_;
        flyIcon(kHi, false);
    } else {
        locked_ = true;
        lockId_ = tapCount_;
        streak_ = 0;
        flyIcon(kN, false);
    }
    return true;
}

void DownloadCharacterLayer::flyIcon(const char* file, bool poison) {
    const long k = engine::Random48::shared().nextRaw31() % 50;
    // k runs from 0 to 49, so ordinary icons scale from 0.70 to 1.19; k = 25 gives 0.95.
    const float scale = poison ? 1.0f : 0.7f + static_cast<float>(k) / 100.0f;
    engine::Sprite* icon = engine::Sprite::create(ResourcesManager::makeFileUrl(kIconFolder, file));
    // A missing picture still runs the flight, or the lock it set would never open.
    if (!icon) icon = engine::Sprite::create();
    icon->setPosition(Vec2(40, 100));
    icon->setRotation(15.0f);
    icon->setOpacity(0);
    if (poison) icon->setScale(0);
    // An ordinary icon unlocks at 1.0 s and is gone at 1.3 s; a poison icon waits 0.5 s first, so
    // 1.5 s and 1.8 s. The second move keeps the speed of the first: 0.3 of (70, 300) is (21, 90),
    // which hides the join.
    icon->runAction(engine::Sequence::create({
        engine::Delay::create(poison ? 0.5f : 0.0f),
        engine::CallBack::create(this, &DownloadCharacterLayer::onCallGehoFunc),
        engine::Parallel::create({engine::Scale::createTo(poison ? 0.1f : 0.0f, scale), engine::Fade::createIn(0.3f),
                                  engine::Move::createBy(1.0f, Vec2(70, 300))}),
        engine::CallBack::create(this, &DownloadCharacterLayer::onCallUnlockFunc, tapCount_),
        engine::Parallel::create({engine::Move::createBy(0.3f, Vec2(21, 90)), engine::Fade::createOut(0.3f)}),
        engine::CallBack::create(this, &DownloadCharacterLayer::onCallUngehoFunc, tapCount_),
        engine::RemoveSelf::create(),
    }));
    engine::Node* holder = engine::Node::create();
    holder->addChild(icon);
    addChild(holder);
}

// Runs in every flight, but changeSkeleton ignores the name already shown, so ordinary taps do not
// restart the run. Since onCallUngehoFunc only clears flags, the poisoned skeleton stays until
// another is requested, as the next flight does.
void DownloadCharacterLayer::onCallGehoFunc() { changeSkeleton(poisoned_ ? "poison.json" : "base.json"); }

void DownloadCharacterLayer::onCallUnlockFunc(int tapNumber) {
    // If tap 3 sent hi.png and tap 4 locked with n.png, the callback of tap 3 finds 3 against 4
    // and leaves the lock closed. After a poison tap, poisoned_ still blocks taps once this opens.
    if (tapNumber == lockId_) locked_ = false;
}

void DownloadCharacterLayer::onCallUngehoFunc(int tapNumber) {
    // An n.png flight also arrives here, 0.3 s after its unlock. If tap 11 was that flight and tap
    // 12 has since started the poison, the numbers differ and the new lock holds.
    if (tapNumber != lockId_) return;
    locked_ = false;
    poisoned_ = false;
}
