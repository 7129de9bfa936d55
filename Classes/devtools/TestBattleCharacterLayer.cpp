/*
 * Stages one battle character for the viewer and lets its skeleton file, animation, scale and play
 * speed be changed directly. Setting up a character plays the idle motion, and changing the file
 * plays a new motion; either replaces the current skeleton. Scale and time scale are set on that
 * skeleton, so the caller has to apply them again after a change.
 */
#include "devtools/TestBattleCharacterLayer.h"

#include "battle/BattleCharacter.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/MotionID.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/gfx/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

// Null until a motion with a skeleton exists; the callers here then do nothing or fall back to an
// empty list.
engine::SkeletonNode* skeletonOf(const BattleCharacterLayer* layer) {
    BattleCharacterMotion* motion = layer->getMotion();
    return motion ? motion->getSkeletonNode() : nullptr;
}

}  // namespace

bool TestBattleCharacterLayer::init() {
    if (!BattleCharacterLayer::init()) return false;
    setPosition(engine::Vec2(320, 700));
    setContentSize(engine::Size(120, 120));
    if (engine::Node* skeleton = getSkeletonLayer()) skeleton->setContentSize(engine::Size(120, 120));
    return true;
}

void TestBattleCharacterLayer::setupForTest(BattleCharacter* character) {
    setVisible(true);
    setEnable(true);
    setHide(true);
    if (engine::Sprite* mark = getTargetMark()) mark->setVisible(false);
    setCharacter(character);
    // Number 0 stands for no character.
    setTargetCharacterNumber(character ? character->getCharacterNumber() : 0);
    setupDataWithCharacter(character ? character->getCharacterData() : nullptr);
}

void TestBattleCharacterLayer::setupDataWithCharacter(Character*) {
    // The idle motion with its atlas read again, not waited for.
    if (isEnable()) initMotion();
    // The mirroring sits on the layer around the skeleton, not on the skeleton itself, so
    // updateScaleOfSkeletonNode can set a positive scale without turning the figure round.
    if (engine::Node* skeleton = getSkeletonLayer()) skeleton->setScaleX(-1.0f);
    updateAnimationNames();
}

void TestBattleCharacterLayer::changeSkeleton(const std::string& fileName) {
    if (fileName.empty()) return;
    engine::RefDict* data = engine::RefDict::create();
    data->set("MotionFilePath", engine::StringValue::create(fileName));
    data->set("MotionTexturePath", engine::StringValue::create(kAtlasFile));
    data->set("MotionLoopFlag", engine::StringValue::create("false"));
    playMotion(createMotion(MOTION_ID_PLAY, data, false));
}

bool TestBattleCharacterLayer::changeMotion(BattleCharacterMotion* motion) {
    if (!motion) return false;
    // Holds the motion through adoptMotion and until executeAndPlay has returned, whatever other
    // references are dropped on the way.
    engine::RefPtr<BattleCharacterMotion> keep(motion);
    adoptMotion(motion);
    motion->executeAndPlay(getSkeletonLayer());
    return true;
}

void TestBattleCharacterLayer::changeAnimation(const std::string& name, bool loop) {
    engine::SkeletonNode* skeleton = skeletonOf(this);
    if (!skeleton) return;
    // Track 0 is emptied first, so the new animation does not carry on from the one playing.
    skeleton->clearTrack(0);
    skeleton->setAnimation(0, name, loop);
}

void TestBattleCharacterLayer::updateScaleOfSkeletonNode(float scale) {
    if (engine::SkeletonNode* skeleton = skeletonOf(this)) skeleton->setScale(scale);
}

void TestBattleCharacterLayer::updateTimeScaleOfSkeletonNode(float scale) {
    if (engine::SkeletonNode* skeleton = skeletonOf(this)) skeleton->setTimeScale(scale);
}

void TestBattleCharacterLayer::updateAnimationNames() {
    // The list is a snapshot. changeSkeleton does not refresh it, so a caller that switches to
    // another file must call this afterwards.
    engine::SkeletonNode* skeleton = skeletonOf(this);
    animationNames_ = skeleton ? skeleton->animationNames() : std::vector<std::string>();
}
