/*
 * Assembles one unit's status panel and moves it in and out of the battle screen. Everything
 * visible hangs under one background sprite, so the whole panel can be detached and put back in
 * one step. setupWithUnit comes first and hands the same character to the face, the effects row
 * and the command row; enterBattle then slides the panel in and dropoutBattle slides it out. The
 * panel itself keeps only the unit's number and looks the unit up when it needs it.
 */
#include "battle_view/BattleUnitStatusLayer.h"

#include "app/data/ResourcesManager.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle_view/BattleAddedEffectsLayer.h"
#include "battle_view/BattleUnitCommandsLayer.h"
#include "battle_view/BattleUnitStatusIcon.h"
#include "engine/action/Delay.h"
#include "engine/action/Eased.h"
#include "engine/action/Fade.h"
#include "engine/action/Move.h"
#include "engine/action/Sequence.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/node/ColorLayer.h"

namespace {

using engine::Eased;
using engine::Easing;
using engine::Vec2;

BattleDataManager* dataManager() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager() : nullptr;
}

}  // namespace

BattleUnitStatusLayer* BattleUnitStatusLayer::create() { return engine::createWith<BattleUnitStatusLayer>(); }

bool BattleUnitStatusLayer::init() {
    if (!engine::Layer::init()) return false;
    // Loaded before the sub layers are built, because the face looks for its targeting mark in
    // this pack during its own init and would otherwise get an empty sprite.
    ResourcesManager::addSpriteFrameCacheWithFile(nullptr, "battle_pack.plist");
    const engine::Rect rect = getLayerRect();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoresAnchorPointForPosition(false);
    setContentSize(rect.size);
    setPosition(rect.origin);
    return initSubLayers();
}

// The command row, the face and the effects row are required and fail the init when missing. The
// name label and the light are optional, and later code tests them before use.
bool BattleUnitStatusLayer::initSubLayers() {
    const engine::Size size = getContentSize();
    bgSprite_ = engine::Sprite::create();
    bgSprite_->setAnchorPoint(Vec2(0.5f, 0.5f));
    bgSprite_->setPosition(size.width / 2, size.height / 2);
    bgSprite_->setContentSize(size);
    addChild(bgSprite_.get());

    commands_ = BattleUnitCommandsLayer::create();
    if (!commands_) return false;
    const engine::Rect commands = getCommandsLayerRect();
    commands_->setPosition(commands.origin);
    commands_->setContentSize(commands.size);
    bgSprite_->addChild(commands_.get());

    // The size follows the window width and is cut to a whole number: 640 gives 22, 750 gives 25.
    const float fontSize = (int)(engine::Director::shared().windowSize().width / 640.0f * 22);
    nameLabel_ = VQLabelBMFont::create("Name", "fonts/gsan-serif-std.fnt", fontSize);
    if (nameLabel_) {
        nameLabel_->setAnchorPoint(Vec2(0, 0.5f));
        nameLabel_->setPosition(getNameRect().origin);
        bgSprite_->addChild(nameLabel_.get());
    }

    icon_ = BattleUnitStatusIcon::createWithRect(getIconRect());
    if (!icon_) return false;
    bgSprite_->addChild(icon_.get());
    icon_->getNumberIcon()->setPosition(getNumberIconRect().origin);
    // Added to the background and not to the face, so the number keeps its size while the face is
    // scaled from 0 to 1.
    bgSprite_->addChild(icon_->getNumberIcon());

    effects_ = BattleAddedEffectsLayer::create();
    if (!effects_) return false;
    const engine::Rect row = getAddedEffectsLayerRect();
    effects_->setPosition(row.origin);
    effects_->setContentSize(row.size);
    bgSprite_->addChild(effects_.get());

    // Not attached yet; lightStatus adds it to the background the first time it flashes.
    light_ = engine::ColorLayer::create(engine::Rgba8{255, 255, 255, 0});
    if (light_) light_->setOpacity(0);
    return true;
}

// Serves for the first unit and for later ones; null leaves the panel as it is. A unit without a
// data record gets an empty name and no command list.
void BattleUnitStatusLayer::setupWithUnit(BattleCharacter* character) {
    if (!character) return;
    characterNumber_ = character->getCharacterNumber();
    inBattle_ = character->getPositionStatus() == BattleCharacter::POSITION_STATUS_FIELD;
    // The face's timer stopped when the background left the stage, and the face's setup below
    // starts it again for a unit on the field.
    if (!bgSprite_->getParent()) addChild(bgSprite_.get());  // after a disable
    setVisible(true);
    if (engine::Texture* t = engine::TextureCache::shared().addImage(
            ResourcesManager::makeFileUrl("images/battle", "battle-table_1.png"))) {
        bgSprite_->setTexture(t);
    }
    Character* record = character->getCharacterData();
    if (nameLabel_) {
        nameLabel_->setString(record ? record->getName() : std::string());
        nameLabel_->setPosition(getNameRect().origin);
    }
    icon_->setupWithCharacter(character);
    effects_->setupForUnitStatusLayer(character);
    commands_->setupWithUnit(character);
    commands_->setupCommandButtons(record ? record->getCommands() : nullptr);
}

// The member reference keeps the detached background and its children alive for the next
// setupWithUnit. With the number at 0, lightStatus finds no unit and returns.
void BattleUnitStatusLayer::setupForDisable() {
    setVisible(false);
    if (bgSprite_->getParent()) bgSprite_->removeFromParent(false);
    characterNumber_ = 0;
}

// Returns false when the panel already stands in its place and no slide was started. The face
// waits for the slide: with a delay of 0.5 the panel moves from 0.5 to 1.3 s and the face pops
// from 1.5 to 2.0 s. Both actions carry the same tag.
bool BattleUnitStatusLayer::enterBattle(float delay, int tag) {
    if (getPosition() == defaultPosition_) return false;
    if (delay <= 0) delay = 0;
    engine::Action* slide = runAction(engine::Sequence::create(
        {engine::Delay::create(delay), Eased::create(engine::Move::createTo(0.8f, defaultPosition_), Easing::sineOut())}));
    slide->setTag(tag);
    icon_->enterBattle(delay + 0.8f, tag);
    return true;
}

// Works once per setup, since inBattle_ is cleared at the start. Switching the face's updates off
// makes it refuse touches before the slide begins.
bool BattleUnitStatusLayer::dropoutBattle(int tag) {
    if (!inBattle_) return false;
    inBattle_ = false;
    icon_->setUpdateEnable(false);
    // The anchor is in the middle, so a panel 600 wide goes to x 900 and its left edge to 600.
    const Vec2 out(1.5f * getContentSize().width, getPositionY());
    engine::Action* slide = runAction(Eased::create(engine::Move::createTo(1.0f, out), Easing::exponentialIn()));
    slide->setTag(tag);
    return true;
}

void BattleUnitStatusLayer::setupForStageBattleStart() { commands_->setUpdateEnabled(true); }

void BattleUnitStatusLayer::setupForBeforeResult() { commands_->setUpdateEnabled(false); }

// Hides the mark for now; a running face timer shows it again if the unit is still targeting.
void BattleUnitStatusLayer::setupForNextStage() { icon_->setTargetingMarkEnable(false); }

void BattleUnitStatusLayer::lightIcon() { icon_->lightIcon(); }

// Flashes the panel when its unit is charging or ready and waits no longer than the next attacker:
// with the next attacker's wait at 5, a unit at 3 flashes and one at 6 does not.
void BattleUnitStatusLayer::lightStatus() {
    BattleDataManager* data = dataManager();
    BattleCharacter* next = data ? data->getCharacterByNextAttacker() : nullptr;
    BattleCharacter* own = data && characterNumber_ ? data->getCharacterByNumber(characterNumber_) : nullptr;
    if (!next || !own || !light_) return;
    const int status = own->getATStatus();
    if (status != BattleCharacter::AT_STATUS_CHARGING && status != BattleCharacter::AT_STATUS_READY) return;
    if (!(next->getWait() >= own->getWait())) return;
    if (!light_->getParent()) {
        const engine::Size size = bgSprite_->getContentSize();
        light_->setContentSize(size);
        light_->setPosition(0, -10);
        bgSprite_->addChild(light_.get());
    }
    // A flash takes 1.0 s, 0.1 up and 0.9 down, and is left to finish, so frequent calls don't
    // restart it.
    if (light_->numberOfRunningActions() > 0) return;
    light_->setOpacity(0);
    light_->setScale(1.0f);
    light_->runAction(engine::Sequence::create({engine::Fade::createTo(0.1f, 128), engine::Fade::createTo(0.9f, 0)}));
}

// The action result is not read; the panel is refreshed from the character alone.
void BattleUnitStatusLayer::updateWithActionResult(BattleActionResultData*, BattleCharacter* character) {
    updateWithUnitData(character);
}

void BattleUnitStatusLayer::updateAddedEffectIcons(BattleCharacter* character) {
    effects_->updateWithCharacter(character);
}
