/*
 * Mirrors a character's active buffs and ailments as a row of icons. Each refresh walks the known
 * types, then updates, adds or removes the icon of each, and finally hands out slots from the left
 * in display order. An icon is identified by its category and type together, and it must be both a
 * child of the layer and an entry of the icon array, so adding and removing handle the two as a
 * pair.
 */
#include "battle_view/BattleAddedEffectsLayer.h"

#include <utility>

#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleCharacter.h"
#include "battle_view/BattleAbnormalIcon.h"
#include "battle_view/BattleBuffIcon.h"

namespace {

using Icon = BattleAddedEffectIcon;

// Left to right: the buffs, then regeneration before the other ailments.
const std::pair<int, int> kDisplayOrder[] = {
    {Icon::CATEGORY_BUFF, 1},     {Icon::CATEGORY_BUFF, 2},     {Icon::CATEGORY_BUFF, 3},
    {Icon::CATEGORY_BUFF, 4},     {Icon::CATEGORY_ABNORMAL, 5}, {Icon::CATEGORY_ABNORMAL, 1},
    {Icon::CATEGORY_ABNORMAL, 3}, {Icon::CATEGORY_ABNORMAL, 2}, {Icon::CATEGORY_ABNORMAL, 4},
};

// Zero falls on the negative side: 5 and 1 match, 0 and -3 match, 1 and 0 do not.
bool sameSignClass(int a, int b) { return (a < 1) == (b < 1); }

// Slot n of the row; the stage places every character's row on every frame.
engine::Vec2 iconSlot(size_t n) { return engine::Vec2(14.0f + 30.0f * static_cast<float>(n), 18.0f); }

}  // namespace

BattleAddedEffectsLayer* BattleAddedEffectsLayer::create() { return engine::createWith<BattleAddedEffectsLayer>(); }

bool BattleAddedEffectsLayer::init() {
    if (!engine::Layer::init()) return false;
    setAnchorPoint(engine::Vec2(0, 0));
    icons_ = engine::RefArray::create();
    return icons_ != nullptr;
}

std::vector<engine::Vec2> BattleAddedEffectsLayer::getIconPositions() {
    std::vector<engine::Vec2> slots;
    // Nine slots, one per entry of the display order; the last is at x 254.
    for (size_t n = 0; n < 9; ++n) slots.push_back(iconSlot(n));
    return slots;
}

void BattleAddedEffectsLayer::updateWithCharacter(BattleCharacter* character) {
    if (!icons_ || !character) return;
    // No icon and no effect, as on most frames of most characters: nothing to add, remove or place.
    if (icons_->count() == 0 && !character->isAddedBuffEffect() && !character->isAddedAbnormalEffect()) return;
    for (int type = 1; type <= 4; ++type) {
        if (BattleBuffEffect* effect = character->getAddedBuffEffect(type)) {
            updateBuffIconWithEffect(effect);
        } else {
            removeEffectIcon(Icon::CATEGORY_BUFF, type);
        }
    }
    for (int type = 1; type <= 5; ++type) {
        if (BattleAbnormalEffect* effect = character->getAddedAbnormalEffect(type)) {
            updateAbnormalIconWithEffect(effect);
        } else {
            removeEffectIcon(Icon::CATEGORY_ABNORMAL, type);
        }
    }
    // Runs after both loops, so that icons close the gaps left by removals and make room for new
    // ones.
    updateIconsPosition();
}

BattleAddedEffectIcon* BattleAddedEffectsLayer::getIcon(int category, int type) const {
    for (engine::RefObject* o : engine::each(icons_.get())) {
        auto* icon = static_cast<Icon*>(o);
        if (icon->getCategory() == category && icon->getEffectType() == type) return icon;
    }
    return nullptr;
}

void BattleAddedEffectsLayer::removeEffectIcon(int category, int type) {
    Icon* icon = getIcon(category, type);
    if (!icon) return;
    // Keeps the icon alive until both the parent and the array have let go of it.
    engine::RetainGuard keep(icon);
    icon->removeFromParent();
    icons_->removeObject(icon);
}

void BattleAddedEffectsLayer::addIcon(BattleAddedEffectIcon* icon) {
    // No picture (the recovery buff, or a file that did not load): no icon.
    if (!icon || !icon->getTexture()) return;
    // A new icon starts at the row's left end and slides out to the slot it gets in the next
    // layout.
    icon->setPosition(0, 0);
    addChild(icon);
    icons_->append(icon);
}

void BattleAddedEffectsLayer::addBuffIcon(BattleBuffEffect* effect) {
    if (!effect || !icons_) return;
    BattleBuffIcon* icon = BattleBuffIcon::create();
    if (!icon) return;
    icon->setupWithEffect(effect);
    addIcon(icon);
}

void BattleAddedEffectsLayer::addAbnormalIcon(BattleAbnormalEffect* effect) {
    if (!effect || !icons_) return;
    BattleAbnormalIcon* icon = BattleAbnormalIcon::create();
    if (!icon) return;
    icon->setupWithEffect(effect);
    addIcon(icon);
}

void BattleAddedEffectsLayer::updateBuffIconWithEffect(BattleBuffEffect* effect) {
    if (!effect) return;
    const int type = effect->getType();
    if (Icon* icon = getIcon(Icon::CATEGORY_BUFF, type)) {
        // An icon keeps its picture when its values are updated, so going from 3 to -2 needs the
        // old icon removed and a new one built. From 3 to 5 the same icon stays.
        if (sameSignClass(icon->getEffectValue(), effect->getEffectValue())) {
            icon->updateWithEffect(effect);
            return;
        }
        removeEffectIcon(Icon::CATEGORY_BUFF, type);
    }
    addBuffIcon(effect);
}

void BattleAddedEffectsLayer::updateAbnormalIconWithEffect(BattleAbnormalEffect* effect) {
    if (!effect) return;
    if (Icon* icon = getIcon(Icon::CATEGORY_ABNORMAL, effect->getType())) {
        icon->updateWithEffect(effect);
    } else {
        addAbnormalIcon(effect);
    }
}

void BattleAddedEffectsLayer::updateIconsPosition() {
    if (!icons_ || icons_->count() == 0) return;
    size_t n = 0;
    for (const auto& kind : kDisplayOrder) {
        Icon* icon = getIcon(kind.first, kind.second);
        // A kind that is not shown uses up no slot. With buff 1 and ailments 5 and 1, the icons go
        // to x 14, 44 and 74; when buff 2 joins, it takes 44 and the ailments move to 74 and 104.
        if (!icon) continue;
        icon->setLocalZOrder(static_cast<int>(n) + 1);
        // This restarts the slide even for an icon already in place; its next update finds no
        // distance left and stops again.
        icon->setDefaultPosition(iconSlot(n));
        ++n;
    }
}

void BattleAddedEffectsLayer::setupForCharacterLayer(BattleCharacter* character) {
    if (!character) return;
    const bool mirrored = !character->isUnit();
    // Negates the x set so far, so the layer must be positioned before this call, and a second
    // call for an enemy would flip x back while the scale stays mirrored.
    if (mirrored) setPositionX(-getPositionX());
    setScaleX(mirrored ? -0.6f : 0.6f);
    setScaleY(0.6f);
}
