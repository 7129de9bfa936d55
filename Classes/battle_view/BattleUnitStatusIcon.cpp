/*
 * Builds a unit's face from stacked nodes and runs it in one of two modes. In a panel,
 * setupWithCharacter draws the face, shrinks it to nothing and starts a timer that copies the
 * unit's targeting state and action order onto the mark and the number; enterBattle then pops it
 * up. For display only, setupForDisplayOnly switches touch and timer off, and enterStage and
 * dropoutStage move the icon. The unit is remembered by number and looked up again on each tick,
 * with 0 meaning no unit. updateEnable_ gates both the timer and the touches.
 */
#include "battle_view/BattleUnitStatusIcon.h"

#include <cstdio>

#include "app/data/ResourcesManager.h"
#include "battle/BattleAttackTypeConfig.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleIconMotion.h"
#include "engine/action/Delay.h"
#include "engine/action/Eased.h"
#include "engine/action/Loop.h"
#include "engine/action/Move.h"
#include "engine/action/Parallel.h"
#include "engine/action/Rotate.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/gfx/ClipNode.h"
#include "engine/gfx/FrameCache.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/ShapeNode.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/ColorLayer.h"

namespace {

using engine::Easing;
using engine::Eased;
using engine::Vec2;

constexpr float kUpdateInterval = 0.1f;

// The lookup may find nothing, so callers test the frame before using it. Both setup methods call
// loadPack first so that the pack's frames are in the cache.
engine::SpriteFrame* packFrame(const char* name) {
    return engine::FrameCache::shared().frameByName(ResourcesManager::makeSpriteFrameName("images/battle_pack", name));
}

void loadPack() { ResourcesManager::addSpriteFrameCacheWithFile(nullptr, "battle_pack.plist"); }

engine::Texture* battlePicture(const std::string& file) {
    return engine::TextureCache::shared().addImage(ResourcesManager::makeFileUrl("images/battle", file));
}

// Null while no battle system exists; callers then fall back to defaults or skip their work.
BattleDataManager* dataManager() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager() : nullptr;
}

// Pads to two digits, so order 3 gives "b03.png" and order 12 gives "b12.png".
std::string orderPicture(int order) {
    char name[32];
    std::snprintf(name, sizeof name, "b%02d.png", order);
    return name;
}

}  // namespace

BattleUnitStatusIcon* BattleUnitStatusIcon::createWithRect(const engine::Rect& rect) {
    auto* icon = new BattleUnitStatusIcon();
    if (!icon->initWithRect(rect)) {
        icon->release();
        return nullptr;
    }
    return engine::autoreleased(icon);
}

// The origin of rect becomes the icon's centre, because the anchor is in the middle. Drawing order
// from back to front is background, clipped portrait, frame, light, targeting mark. The number
// icon and the attribute mark are created but not added here; the owner of the icon places the
// number itself.
bool BattleUnitStatusIcon::initWithRect(const engine::Rect& rect) {
    if (!engine::Layer::init()) return false;
    const float w = rect.size.width, h = rect.size.height;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoresAnchorPointForPosition(false);
    setPosition(rect.origin);
    setContentSize(rect.size);

    bgSprite_ = engine::Sprite::create();
    frameSprite_ = engine::Sprite::create();
    for (engine::Sprite* s : {bgSprite_.get(), frameSprite_.get()}) {
        s->setAnchorPoint(Vec2(0.5f, 0.5f));
        s->setPosition(w / 2, h / 2);
        s->setContentSize(rect.size);
    }
    light_ = engine::ColorLayer::create(engine::Rgba8{255, 255, 255, 0}, w, h);
    if (!light_) return false;
    light_->setPosition(0, 0);
    light_->setVisible(false);
    light_->setOpacity(0);

    portrait_ = engine::Layer::create();
    portrait_->setContentSize(rect.size);
    portrait_->setAnchorPoint(Vec2(0.5f, 0.5f));
    portrait_->setIgnoresAnchorPointForPosition(false);
    portrait_->setPosition(w / 2, h / 2 + 2);
    engine::ShapeNode* stencil = engine::ShapeNode::create();
    // The portrait shows through a window of 82% of the frame, raised by 2. For a 100 by 100 icon
    // that is x from 9 to 91 and y from 11 to 93. The frame sprite has no picture yet, so its size
    // is the one set from rect above.
    const float sw = frameSprite_->getContentSize().width * 0.82f, sh = frameSprite_->getContentSize().height * 0.82f;
    const Vec2 c(w / 2, h / 2 + 2);
    const engine::RgbaF white{1, 1, 1, 1};
    stencil->drawPolygon({Vec2(c.x - sw / 2, c.y - sh / 2), Vec2(c.x + sw / 2, c.y - sh / 2),
                          Vec2(c.x + sw / 2, c.y + sh / 2), Vec2(c.x - sw / 2, c.y + sh / 2)},
                         white, 1, white);
    clip_ = engine::ClipNode::create(stencil);
    clip_->setInverted(false);
    clip_->setAnchorPoint(Vec2(0.5f, 0.5f));
    clip_->setPosition(w / 2, h / 2);
    clip_->setContentSize(rect.size);
    clip_->addChild(portrait_.get());

    addChild(bgSprite_.get());
    addChild(clip_.get());
    addChild(frameSprite_.get());
    addChild(light_.get());

    numberIcon_ = engine::Sprite::create();
    attributeMark_ = engine::Sprite::create();
    engine::SpriteFrame* mark = packFrame("target_blue.png");
    // An empty sprite stands in when the frame is not cached, so targetMark_ is never null and the
    // later methods can use it without a test.
    targetMark_ = mark ? engine::Sprite::createWithSpriteFrame(mark) : engine::Sprite::create();
    targetMark_->setAnchorPoint(Vec2(0.5f, 0.5f));
    targetMark_->setPosition(w / 2, h / 2);
    targetMark_->setVisible(false);
    addChild(targetMark_.get());

    // Touches are not swallowed because onTouchBegan claims them without looking at their
    // position; swallowing would keep one icon's touch from the others.
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

BattleCharacter* BattleUnitStatusIcon::character() const {
    BattleDataManager* data = dataManager();
    return data && characterNumber_ ? data->getCharacterByNumber(characterNumber_) : nullptr;
}

// Needs a character that is not null. Without character data the frame of attribute 1 is used, and
// when the picture can't be loaded the frame keeps its present one.
void BattleUnitStatusIcon::setFramePicture(BattleCharacter* character) {
    const int attribute = character->getCharacterData() ? character->getCharacterData()->getAttribute() : 1;
    if (engine::Texture* t = battlePicture(ResourcesManager::getFrameFileNameByAttribute(attribute))) {
        frameSprite_->setTexture(t);
    }
}

// Can be called again for another unit: the old timer is dropped first and started anew only at
// the end. A unit that is not on the field gets its number stored but nothing else, so its face
// keeps its old pictures, has no timer and refuses touches.
void BattleUnitStatusIcon::setupWithCharacter(BattleCharacter* character) {
    if (!character) return;
    characterNumber_ = character->getCharacterNumber();
    loadPack();
    unscheduleAllCallbacks();
    updateEnable_ = false;
    if (character->getPositionStatus() != BattleCharacter::POSITION_STATUS_FIELD) return;
    if (engine::SpriteFrame* bg = packFrame("unit_frame_bg.png")) bgSprite_->setDisplayFrame(bg);
    setFramePicture(character);
    setupCharacterBySprite(character);
    setupTargetingMark();
    updateNumberIcon(character);
    // The face stays invisible until enterBattle scales it up; that method does nothing for a face
    // already at full scale.
    setScale(0);
    updateEnable_ = true;
    schedule(&BattleUnitStatusIcon::update, kUpdateInterval);
}

// Draws the card picture once into an offscreen target and shows the result as a single sprite.
// Each early return comes before the portrait's children are removed, so a failed load leaves the
// previous face in place.
void BattleUnitStatusIcon::setupCharacterBySprite(BattleCharacter* character) {
    if (!character || !character->getCharacterData()) return;
    const engine::Size size = portrait_->getContentSize();
    Vec2 p(0.5f * size.width, 0.3f * size.height);
    Vec2 s(0.6f, 0.6f);
    BattleDataManager* data = dataManager();
    if (BattleAttackTypeConfig* config = data ? data->getAttackTypeConfigByType(character->getAttackType()) : nullptr) {
        const Vec2 offset = config->getFaceIconPosition(), scale = config->getFaceIconScale();
        // The attack type's offset is added and its scale multiplied. In a 100 by 100 portrait, an
        // offset of (5, -10) and a scale of 1.5 move the face from (50, 30) to (55, 20) and
        // enlarge it from 0.6 to 0.9.
        p = Vec2(p.x + offset.x, p.y + offset.y);
        s = Vec2(s.x * scale.x, s.y * scale.y);
    }
    char path[64];
    std::snprintf(path, sizeof path, "phtml/sp/image/card/char/%d.png", character->getCharacterData()->getMasterID());
    engine::Texture* texture = engine::TextureCache::shared().addImage(path);
    if (!texture) return;
    engine::RenderTarget* target = engine::RenderTarget::create(static_cast<int>(size.width),
                                                                static_cast<int>(size.height),
                                                                engine::RenderTarget::PixelFormat::RGBA8888, 16);
    engine::Sprite* face = engine::Sprite::createWithTexture(texture);
    if (!target || !face) return;
    face->setFlipX(true);
    face->setPosition(p);
    face->setScaleX(s.x);
    face->setScaleY(s.y);
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(face);
    target->end();
    engine::Sprite* shown = engine::Sprite::createWithTexture(target->getTexture());
    if (!shown) return;
    shown->setPosition(size.width / 2, size.height / 2);
    // A render target's texture comes out upside down, so the sprite showing it is flipped back.
    shown->setFlipY(true);
    portrait_->removeAllChildren();
    portrait_->addChild(shown);
    portraitTarget_ = target;
}

// Plays the idling motion inside the portrait, using the unit's stage layer as its source. That
// layer must therefore exist already; without it, or without the motion, the portrait is left
// alone.
void BattleUnitStatusIcon::setupCharacterByMotion(BattleCharacter* character) {
    if (!character) return;
    BattleSystem* system = BattleSystem::existingSystem();
    BattleStageViews* stage = system && system->getLayerManager() ? system->getLayerManager()->getStageLayer() : nullptr;
    BattleCharacterLayer* layer = stage ? stage->getCharacterLayerByNo(character->getCharacterNumber()) : nullptr;
    BattleIconMotion* motion = BattleIconMotionCreator::createByID(ICON_MOTION_ID_IDLING);
    if (!layer || !motion) return;
    motion->setup(layer, nullptr, nullptr);
    motion->setWaitFinish(false);
    Vec2 offset(0, 0), scale(1, 1);
    BattleDataManager* data = dataManager();
    if (BattleAttackTypeConfig* config = data ? data->getAttackTypeConfigByType(character->getAttackType()) : nullptr) {
        offset = config->getFaceIconPosition();
        scale = config->getFaceIconScale();
    }
    motion->setSkeletonPosition(Vec2(portrait_->getContentSize().width / 2 + offset.x, 10 + offset.y));
    // The negative x scale mirrors the skeleton, as the party's stage layers do. With no config
    // the offset is 0 and the scale 1, giving (-1.5, 1.5).
    motion->setSkeletonScale(Vec2(-1.5f * scale.x, 1.5f * scale.y));
    motion->executeAndPlay(portrait_.get());
}

void BattleUnitStatusIcon::setupNumberIcon(BattleCharacter* character) {
    if (!character) return;
    const unsigned n = character->getCharacterNumber();
    // Numbers 1 to 5 have their own picture and all others, 0 included, share the fifth: 3 gives
    // "b03.png", 7 gives "b05.png".
    if (engine::Texture* t = battlePicture(orderPicture(n >= 1 && n <= 5 ? static_cast<int>(n) : 5))) {
        numberIcon_->setTexture(t);
    }
}

// Acts only when the order differs from the stored one. The timer calls this on each tick, and
// without that test the pop animation would restart every 0.1 s and never finish. A negative order
// hides the number.
void BattleUnitStatusIcon::updateNumberIcon(BattleCharacter* character) {
    if (!character || character->getATOrder() == atOrder_) return;
    atOrder_ = character->getATOrder();
    if (atOrder_ < 0) {
        numberIcon_->setVisible(false);
        numberIcon_->stopAllActions();
        return;
    }
    if (engine::Texture* t = battlePicture(orderPicture(atOrder_))) numberIcon_->setTexture(t);
    numberIcon_->setAnchorPoint(Vec2(0.5f, 0.5f));
    numberIcon_->setVisible(true);
    // Stops a pop still running from an earlier change, so that two scale sequences don't pull at
    // the same sprite.
    numberIcon_->stopAllActions();
    numberIcon_->runAction(engine::Sequence::create(
        {engine::Scale::createTo(0.1f, 0.7f), Eased::create(engine::Scale::createTo(0.4f, 1.0f), Easing::backOut())}));
}

// With a delay of 0.8 the pop starts at 1.0 s and ends at 1.5 s.
void BattleUnitStatusIcon::enterBattle(float delay, int tag) {
    if (getScale() >= 1) return;
    engine::Action* pop = runAction(engine::Sequence::create(
        {engine::Delay::create(delay + 0.2f), Eased::create(engine::Scale::createTo(0.5f, 1.0f), Easing::backOut())}));
    pop->setTag(tag);
}

void BattleUnitStatusIcon::lightIcon() {
    // A face with updates off, such as a bench icon or a unit that has dropped out, returns here
    // and so plays no turn sound.
    if (!updateEnable_ || light_->getOpacity() > 0) return;
    light_->setPosition(0, 0);
    light_->setContentSize(frameSprite_->getContentSize());
    light_->setRotation(0);
    light_->setVisible(true);
    BattleSystem::sharedSystem()->soundEffectPlayWithDelayAndFilepath(0.0f, kTurnSound);
}

void BattleUnitStatusIcon::setTargetingMarkEnable(bool enable) {
    if (enable) {
        targetMark_->setVisible(true);
    } else {
        // Removing the spin as well as hiding the mark lets updateTargetMark find no tagged action
        // next time and start afresh from rotation 0.
        targetMark_->stopAllActions();
        targetMark_->setVisible(false);
    }
}

void BattleUnitStatusIcon::setupTargetingMark() { targetMark_->setVisible(false); }

// Shown at once without asking the unit; while the timer runs, its next tick decides again from
// isTargeting.
void BattleUnitStatusIcon::setupForStageBattleStart() { targetMark_->setVisible(true); }

void BattleUnitStatusIcon::updateTargetMark(BattleCharacter* character) {
    if (!character->isTargeting()) {
        setTargetingMarkEnable(false);
        return;
    }
    // The tag tells whether the spin is already running, so repeated ticks don't stack loops. One
    // round takes 7.6 s: 2.0 turning, 0.2 shrinking, 0.2 waiting, 0.2 growing and 5.0 at rest.
    if (!targetMark_->getActionByTag(kTargetMarkActionTag)) {
        targetMark_->setRotation(0);
        engine::Action* spin = targetMark_->runAction(engine::Loop::create(engine::Sequence::create(
            {Eased::create(engine::Rotate::createTo(2.0f, 720), Easing::backOut()), engine::Scale::createTo(0.2f, 0.9f),
             engine::Delay::create(0.2f), engine::Scale::createTo(0.2f, 1.0f), engine::Delay::create(5.0f)})));
        spin->setTag(kTargetMarkActionTag);
    }
    targetMark_->setVisible(true);
}

// The timer ends itself here, so setUpdateEnable(false) stops it at the next tick. Setting the
// flag to true again does not bring it back; setupWithCharacter has to schedule it. A unit that
// can't be found costs just this tick, and the timer goes on.
void BattleUnitStatusIcon::update(float) {
    if (characterNumber_ == 0 || !updateEnable_) {
        unscheduleAllCallbacks();
        return;
    }
    BattleCharacter* unit = character();
    if (!unit) return;
    updateTargetMark(unit);
    updateNumberIcon(unit);
}

// Unlike the panel setup, this doesn't ask whether the unit is on the field and leaves the scale
// alone, so the face needs no enterBattle to appear. With null it shows an empty frame and forgets
// the unit.
void BattleUnitStatusIcon::setupForDisplayOnly(BattleCharacter* character) {
    loadPack();
    if (engine::SpriteFrame* bg = packFrame("unit_frame_bg.png")) bgSprite_->setDisplayFrame(bg);
    if (character) {
        setFramePicture(character);
        characterNumber_ = character->getCharacterNumber();
        setupCharacterBySprite(character);
        portrait_->setVisible(true);
        attributeMark_->setVisible(true);
    } else {
        if (engine::SpriteFrame* frame = packFrame("unit_frame.png")) frameSprite_->setDisplayFrame(frame);
        portrait_->setVisible(false);
        characterNumber_ = 0;
        attributeMark_->setVisible(false);
    }
    targetMark_->setVisible(false);
    numberIcon_->setVisible(false);
    setTouchEnabled(false);
    engine::TouchDispatcher::shared().removeHandler(this);
    updateEnable_ = false;
    unscheduleAllCallbacks();
}

// Ignored while already on stage. The status changes at once, not when the move ends. For a target
// x of 200 the icon starts at 50, rolls in for 1.0 s, waits 0.2 s and shrinks to 0.6 in 0.4 s, so
// the tag stays findable for 1.6 s.
void BattleUnitStatusIcon::enterStage(const Vec2& target, float, int tag) {
    if (status_ == STATUS_ON_STAGE) return;
    status_ = STATUS_ON_STAGE;
    setPosition(target.x - 150, target.y);
    engine::Action* entry = runAction(engine::Sequence::create(
        {Eased::create(engine::Parallel::create({engine::Move::createTo(1.0f, target), engine::Rotate::createTo(1.0f, 720)}),
                       Easing::backOut()),
         engine::Delay::create(0.2f), Eased::create(engine::Scale::createTo(0.4f, 0.6f), Easing::backIn())}));
    entry->setTag(tag);
}

// Only a second exit is refused: an icon that has never entered may also leave. It rolls out in
// 0.5 s to a point 150 left of start.
void BattleUnitStatusIcon::dropoutStage(const Vec2& start, float, int tag) {
    if (status_ == STATUS_OFF_STAGE) return;
    status_ = STATUS_OFF_STAGE;
    engine::Action* exit = runAction(Eased::create(
        engine::Parallel::create(
            {engine::Move::createTo(0.5f, Vec2(start.x - 150, start.y)), engine::Rotate::createTo(0.5f, -1080)}),
        Easing::backIn()));
    exit->setTag(tag);
}

// Position is not tested here; onTouchEnded does that, so a tap counts by where the finger is
// lifted.
bool BattleUnitStatusIcon::onTouchBegan(engine::Touch*) { return characterNumber_ != 0 && updateEnable_; }

void BattleUnitStatusIcon::onTouchEnded(engine::Touch* touch) {
    if (!touch) return;
    const engine::Size& size = getContentSize();
    // The point is converted into the icon's own coordinates, so the rectangle begins at 0, 0
    // wherever the icon stands and however it is scaled.
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch))) return;
    BattleSystem* system = BattleSystem::sharedSystem();
    system->getDataManager()->setTargetingUnit(characterNumber_);
    system->soundEffectPlayWithDelayAndFilepath(0.0f, kTapSound);
}

void BattleUnitStatusIcon::onEnter() {
    // The layer registers again while its touch handling is on, so a face that re-enters
    // the stage stays touchable; the bench icon has it off.
    engine::Layer::onEnter();
}

void BattleUnitStatusIcon::onExit() {
    // Leaving the stage ends the timer for good; after a return, setupWithCharacter must run again
    // before the mark and the number follow the unit.
    unscheduleAllCallbacks();
    engine::Layer::onExit();
}
