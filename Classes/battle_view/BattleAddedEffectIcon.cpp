/*
 * Holds the value and turn count of one status effect and slides the sprite along its row to a
 * given slot. Storing a slot turns on per-frame updates, and the update switches itself off on
 * landing. The name functions turn type numbers into picture files; their empty result makes the
 * texture step do nothing.
 */
#include "battle_view/BattleAddedEffectIcon.h"

#include <cmath>

#include "app/data/ResourcesManager.h"
#include "battle/BattleStatusEffect.h"
#include "engine/gfx/TextureCache.h"

bool BattleAddedEffectIcon::init() { return engine::Sprite::init(); }

void BattleAddedEffectIcon::setupWithEffect(BattleStatusEffect* effect) { updateWithEffect(effect); }

// Category, type and picture stay as they are, so this suits only an effect that still fits the
// current picture.
void BattleAddedEffectIcon::updateWithEffect(BattleStatusEffect* effect) {
    if (!effect) return;
    effectValue_ = effect->getEffectValue();
    turn_ = effect->getEffectiveTurn();
}

void BattleAddedEffectIcon::setDefaultPosition(const engine::Vec2& position) {
    defaultPosition_ = position;
    moveToDefaultPosition();
}

void BattleAddedEffectIcon::moveToDefaultPosition() { scheduleUpdate(); }

void BattleAddedEffectIcon::update(float) {
    const float x = getPositionX();
    const float dx = defaultPosition_.x;
    // The step ignores the frame time, so the slide's speed follows the frame rate. From x 0 to
    // slot 14 the first step is 1.4, the next 1.26.
    const float step = (dx - x) * 0.1f;
    const float next = x + step;
    // A tenth of the distance never overshoots: land once close, or the update runs for ever.
    const bool overshot = step > 0 ? next > dx : next < dx;
    if (overshot || std::fabs(dx - next) < kLandingDistance) {
        setPosition(dx, defaultPosition_.y);
        unscheduleUpdate();
        return;
    }
    // Only x glides; y takes the slot's height on the first update.
    setPosition(next, defaultPosition_.y);
}

void BattleAddedEffectIcon::updateTexture(const std::string& fileName) {
    if (fileName.empty()) return;
    engine::Texture* texture =
        engine::TextureCache::shared().addImage(ResourcesManager::makeFileUrl("images/battle", fileName));
    // A failed load keeps the earlier texture, or none on a new icon, which the layer then refuses
    // to add.
    if (texture) setTexture(texture);
}

std::string BattleAddedEffectIcon::getIconFileNameForAbnormalType(int type) {
    switch (type) {
    case 1: return "icon_poison.png";
    case 2: return "icon_paralyze.png";
    case 3: return "icon_sleep.png";
    case 4: return "icon_petrify.png";
    case 5: return "icon_heal.png";
    default: return std::string();
    }
}

std::string BattleAddedEffectIcon::getIconFileNameForUpBuffType(int type) {
    switch (type) {
    case 1: return "icon_a_up.png";
    case 2: return "icon_d_up.png";
    case 4: return "icon_s_up.png";
    default: return std::string();  // recovery (3) has no picture
    }
}

std::string BattleAddedEffectIcon::getIconFileNameForDownBuffType(int type) {
    switch (type) {
    case 1: return "icon_a_down.png";
    case 2: return "icon_d_down.png";
    case 4: return "icon_s_down.png";
    default: return std::string();
    }
}
