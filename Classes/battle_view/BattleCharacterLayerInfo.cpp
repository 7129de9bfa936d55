// The character layer's info-layer parts: HP bar, label and attribute icon, the enemies'
// status row, damage numbers, drops applied to the character.
#include <cmath>

#include "app/data/DataConverter.h"
#include "app/data/ResourcesManager.h"
#include "app/widgets/SpriteBar.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleBossConfig.h"
#include "battle/BattleEnums.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "app/data/DebugSwitches.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleEffectCreator.h"
#include "battle_view/BattleEffectIDs.h"
#include "battle_view/BattleLayerEffect.h"
#include "battle_view/CriticalEffect.h"
#include "battle_view/DamageValueTotalEffect.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/ColorLayer.h"

using engine::RefDict;
using engine::Vec2;

namespace {

// A special boss whose configuration widens its HP bar.
bool hasWideHPBar(BattleCharacter* character) {
    // Without a boss configuration the answer is the ordinary bar, so callers need no check of
    // their own, not even for a null character.
    if (!character || !character->isSpecialBoss() || !character->getBossConfig()) return false;
    const Vec2 scale = character->getBossConfig()->getHPBarScale();
    // 0.6 is the scale setupHPBar gives the bar, so a configured (0.6, 0.6) keeps the ordinary
    // picture while (1.0, 0.6) selects the wide one.
    return scale.x > 0.6f || scale.y > 0.6f;
}

engine::Sprite* gaugeSprite(int attribute) {
    return engine::Sprite::create(
        ResourcesManager::makeFileUrl("images/common", ResourcesManager::getGaugeFileNameByAttribute(attribute)));
}

BattleStageViews* stageViews(BattleLayerManager* manager) { return manager ? manager->getStageLayer() : nullptr; }

// Sets a number effect up at the point and runs it on the node; nothing for an id or a kind
// that makes no number.
void playNumberEffect(int id, RefDict* data, const Vec2& point, engine::Node* node) {
    // The effect may be null: both casts then fail and the function leaves by the last branch.
    BattleLayerEffect* effect = BattleEffectCreator::createEffectByID(id);
    if (auto* number = dynamic_cast<DamageValueTotalEffect*>(effect)) {
        number->setup(data, point);
    } else if (auto* critical = dynamic_cast<CriticalEffect*>(effect)) {
        critical->setup(data, point);
    } else {
        // Leaving here keeps an effect that has had no setup from reaching execute.
        return;
    }
    effect->execute(node);
}

}  // namespace

// Builds the bar, label and icon without values; setupHPLayers fills them in afterwards. Old parts
// are taken off their parent before being replaced, so a repeated call does not leave two bars on
// screen.
void BattleCharacterLayer::initHPLayers(engine::Node* infoLayer, BattleCharacter* character) {
    const bool wide = hasWideHPBar(character);
    const char* barFile = wide ? "bar_v3.png" : "bar_v2.png";
    const engine::Rect rect(wide ? 62.0f : 37.0f, 12, wide ? 308.0f : 163.0f, 23);
    engine::Sprite* background = engine::Sprite::create(ResourcesManager::makeFileUrl("images/battle", barFile));
    // Attribute 1 is only a starting picture; setupHPLayers swaps in the gauge for the character's
    // own attack attribute.
    engine::Sprite* value = gaugeSprite(1);
    // A picture that does not load has no height: nothing to stretch.
    if (value && value->getContentSize().height > 0) {
        const float h = value->getContentSize().height;
        // Makes the gauge two units taller whatever its picture's height: a height of 20 gives a
        // scale of 1.1 and so 22.
        value->setScaleY((h + 2) / h);
    }
    if (hpBar_) hpBar_->removeFromParent();
    hpBar_ = SpriteBar::createWithSprite(background, value, nullptr, rect, engine::Size(-2, 0));
    if (hpBar_ && infoLayer) infoLayer->addChild(hpBar_.get());
    if (hpLabel_) hpLabel_->removeFromParent();
    // Rounded down to a whole font size: 19 at a width of 640, and 22 at 750, where the product is
    // about 22.27.
    const float size = std::floor(engine::Director::shared().windowSize().width / 640.0f * 19.0f);
    hpLabel_ = VQLabelBMFont::create("0", "fonts/gsan-serif-number.fnt", size);
    if (hpLabel_ && infoLayer) infoLayer->addChild(hpLabel_.get());
    if (attrIcon_) attrIcon_->removeFromParent();
    // Created empty; setupAttributeIcon loads the picture once the attribute is known.
    attrIcon_ = engine::Sprite::create();
    if (attrIcon_ && infoLayer) infoLayer->addChild(attrIcon_.get());
}

void BattleCharacterLayer::setupHPLayers(BattleCharacter* character) {
    if (hpBar_ && character) {
        // A picture that does not load leaves the bar's value sprite as it was.
        if (engine::Sprite* value = gaugeSprite(character->getAttackAttributeType())) hpBar_->setValueSprite(value, nullptr);
        if (engine::ColorLayer* bg = hpBar_->getBGColorLayer()) {
            bg->setColor(engine::Rgb8{255, 255, 255});
            bg->setOpacity(128);
        }
    }
    // The bar must come first: the label and the icon are both placed from its bounding box, which
    // depends on the scale and position set there.
    setupHPBar();
    setupHPLabel();
    setupAttributeIcon();
}

void BattleCharacterLayer::setupHPBar() {
    if (!hpBar_ || !character_) return;
    hpBar_->setupValues(static_cast<float>(character_->getHPMax()), 0, static_cast<float>(character_->getHP()));
    // Setting the full scale again before the flip at the end is what makes repeated setup
    // harmless: otherwise a second call would turn an enemy's bar back round.
    hpBar_->setScale(0.6f);
    hpBar_->setAnchorPoint(Vec2(0.5f, 0.5f));
    const engine::Size& size = hpBar_->getContentSize();
    // Worked from the unscaled content size, so a bar of 400 by 46 lands at (-200, -36) in its
    // parent, whatever the scale above.
    hpBar_->setPosition(-(size.width * 0.5f), -(size.height - 10));
    // Zero asks updateHP to read the character's HP afresh, which also writes the label.
    updateHP(0);
    // Characters that are not units get a mirrored bar, so it drains in the opposite direction.
    if (!character_->isUnit()) hpBar_->setScaleX(-hpBar_->getScaleX());
}

void BattleCharacterLayer::setupHPLabel() {
    if (!hpLabel_ || !hpBar_) return;
    // The bounding box already includes the bar's scale, so the offsets below are in the parent's
    // units.
    const engine::Rect box = hpBar_->boundingBox();
    hpLabel_->setAnchorPoint(Vec2(1, 0));
    hpLabel_->setPosition(box.origin.x + box.size.width - 4, box.origin.y + 12);
    hpLabel_->setLocalZOrder(hpBar_->getLocalZOrder() + 1);
    // The right-aligned placement above is final for units, and a missing character is treated as
    // one.
    if (!character_ || character_->isUnit()) {
        hpLabel_->setVisible(true);
        return;
    }
    BattleSystem* system = BattleSystem::existingSystem();
    // Opponents' HP figures stay hidden except in PVP or with the debug switch on. When shown,
    // they are aligned to the left edge of the box, opposite to a unit's.
    const bool shown = DebugSwitches::isOn("def_battle_enemy_parameters") || (system && system->isPVP());
    hpLabel_->setVisible(shown);
    if (shown) {
        hpLabel_->setAnchorPoint(Vec2(0, 0));
        hpLabel_->setPosition(box.origin.x, box.origin.y + 12);
    }
}

void BattleCharacterLayer::setupAttributeIcon() {
    if (!character_ || !attrIcon_ || !hpBar_) return;
    const std::string file = ResourcesManager::makeFileUrl(
        "images/common", ResourcesManager::getMarkFileNameByAttribute(character_->getAttackAttributeType()));
    const float offset = hasWideHPBar(character_) ? 28.0f : 14.0f;
    const engine::Rect box = hpBar_->boundingBox();
    const float x = box.origin.x + offset;
    // For a character that is not a unit the x is mirrored about the parent's origin: a box
    // starting at -120 with an offset of 14 gives -106 for a unit and 106 for the other side.
    attrIcon_->setPosition(character_->isUnit() ? x : -x, box.origin.y + 1 + box.size.height * 0.5f);
    attrIcon_->initWithFile(file);
    attrIcon_->setScale(0.25f);
    // One step below the bar. The label sits one step above it and the status row two below, so
    // all three depend on the bar's order having been settled.
    attrIcon_->setLocalZOrder(hpBar_->getLocalZOrder() - 1);
}

// A delta of 0 means "take the character's current HP"; any other delta is added to what the bar
// shows now. A bar at 500 given -120 goes to 380 even if the character's own HP already differs,
// and a later 0 brings the two together.
void BattleCharacterLayer::updateHP(int delta) {
    if (!hpBar_ || !hpLabel_) return;
    const double value = delta == 0 && character_ ? static_cast<double>(character_->getHP())
                                                  : static_cast<double>(hpBar_->getCurrentValue()) + delta;
    // Converting a double outside the int range is undefined behaviour, so the sum is held within
    // that range before the cast; validationHP then applies the game's own limits.
    const double bounded = std::fmax(std::fmin(value, 2147483647.0), -2147483648.0);
    const int hp = Character::validationHP(static_cast<int>(bounded));
    hpBar_->updateCurrentValue(static_cast<float>(hp));
    // Read back from the bar so that both show the same number. The wider type matters at the top
    // end, where 2147483647 stored as a float becomes 2147483648 and no longer fits an int.
    hpLabel_->setString(std::to_string(static_cast<long long>(hpBar_->getCurrentValue())));
}

// Only creates and attaches the row; its place is set in setupAddedSTEffectsLayer. A row from an
// earlier call is removed first.
void BattleCharacterLayer::initAddedSTEffectsLayer(engine::Node* infoLayer) {
    if (addedSTEffectsLayer_) addedSTEffectsLayer_->removeFromParent();
    addedSTEffectsLayer_ = BattleAddedEffectsLayer::create();
    if (!addedSTEffectsLayer_) return;
    addedSTEffectsLayer_->setPosition(0, 0);
    addedSTEffectsLayer_->setContentSize(engine::Size(270, 36));
    if (infoLayer) infoLayer->addChild(addedSTEffectsLayer_.get());
}

void BattleCharacterLayer::setupAddedSTEffectsLayer(BattleCharacter* character) {
    if (!addedSTEffectsLayer_ || !character) return;
    if (hpBar_) {
        // Placed from the bar's box, so the bar has to be positioned before this runs. Without a
        // bar the row falls back to the parent's origin.
        addedSTEffectsLayer_->setPosition(hpBar_->boundingBox().origin + Vec2(24, 16));
        addedSTEffectsLayer_->setLocalZOrder(hpBar_->getLocalZOrder() - 2);
    } else {
        addedSTEffectsLayer_->setPosition(0, 0);
    }
    addedSTEffectsLayer_->setupForCharacterLayer(character);
}

void BattleCharacterLayer::updateAddedSTEffectsLayer(BattleCharacter* character) {
    if (addedSTEffectsLayer_ && character) addedSTEffectsLayer_->updateWithCharacter(character);
}

// Adds the hit to a running total and shows the figures. Hits of 100 and then 50 show only a total
// of 100 the first time, then an added 50 together with a total of 150. Recovery amounts go into
// the same total.
void BattleCharacterLayer::displayDamage(RefDict* data, engine::Node* node) {
    if (!data) return;
    const int damage = DataConverter::toInt(data->get("damage_value"));
    addDamage_ = damage;
    totalDamage_ += damage;
    const Vec2 position = getPosition();
    const int type = DataConverter::toInt(data->get("DamageType"));
    const bool recovery =
        type == BattleActionResultData::TYPE_RECOVERY || type == BattleActionResultData::TYPE_RECOVERY_MP;
    // Zero means "no such figure": recovery shows just its value, with neither an added number nor
    // a critical mark.
    const int addId = recovery ? 0 : EFFECT_ID_DAMAGE_ADD;
    const int criticalId = recovery ? 0 : EFFECT_ID_CRITICAL;
    const int totalId = recovery ? EFFECT_ID_RECOVERY_VALUE : EFFECT_ID_DAMAGE_TOTAL;
    // On the first hit the amount equals the total, so a separate added number would repeat the
    // same figure.
    if (addDamage_ < totalDamage_ && addId != 0) playNumberEffect(addId, data, position, node);
    // Written into the caller's dictionary, and before the next call, because the figure is set up
    // from that dictionary.
    data->set("damage_value_total", engine::IntValue::create(totalDamage_));
    playNumberEffect(totalId, data, position, node);
    if (DataConverter::toBool(data->get("is_critical")) && criticalId != 0) {
        playNumberEffect(criticalId, data, position, node);
    }
}

// Plays the named graphic, if any, then the numbers, and returns the amount signed: 80 of damage
// gives 80 and 80 of recovery gives -80. Null data gives 0.
int BattleCharacterLayer::playDamageEffect(RefDict* data) {
    if (!data) return 0;
    // The lift of 40 applies to the graphic alone; displayDamage places the numbers at the layer's
    // own position.
    const Vec2 position = getPosition() + Vec2(0, 40);
    BattleStageViews* stage = stageViews(layerManager());
    engine::Node* base = stage ? stage->getEffectBaseLayer() : nullptr;
    const std::string name = DataConverter::toString(data->get("Effect"));
    if (!name.empty()) {
        if (BattleLayerEffect* effect = BattleEffectCreator::createEffectByName(name)) {
            RefDict* setup = RefDict::create();
            if (character_) setup->set("character_data", character_);
            // Passed on only when present as a real boolean, so an absent key leaves the effect
            // with its own default.
            if (auto* wait = dynamic_cast<engine::BoolValue*>(data->get("WaitFinish"))) setup->set("WaitFinish", wait);
            effect->setPosition(position);
            effect->setup(setup);
            effect->execute(base);
        }
    }
    displayDamage(data, base);
    const int type = DataConverter::toInt(data->get("DamageType"));
    const int value = DataConverter::toInt(data->get("damage_value"));
    const bool recovery =
        type == BattleActionResultData::TYPE_RECOVERY || type == BattleActionResultData::TYPE_RECOVERY_MP;
    return recovery ? -value : value;
}

void BattleCharacterLayer::finishedDamageEffect() {
    // No caller: the number figures report their own "Damage".
    if (BattleLayerManager* manager = layerManager()) manager->receiveDirectionFinishFromLayer(this, "Damage", "damage");
}

// Packs a status tick into the same dictionary that a hit uses, so playDamageEffect can show both:
// poison goes in as damage, regeneration as recovery. The signed result is not used here.
void BattleCharacterLayer::playAbnormalStatusEffect(BattleCharacter* character, int abnormalType, int value) {
    if (!character) return;
    RefDict* data = RefDict::create();
    data->set("damage_target_no", engine::IntValue::create(character->getCharacterNumber()));
    data->set("damage_value", engine::IntValue::create(value));
    data->set("Delay", engine::FloatValue::create(0.0f));
    data->set("DamageTargetType", engine::IntValue::create(BattleActionResultData::TARGET_TYPE_TARGET));
    if (abnormalType == ABNORMAL_EFFECT_TYPE_POISON) {
        data->set("type", engine::IntValue::create(1));
        data->set("Effect", engine::StringValue::create(BattleEffectCreator::getEffectName(EFFECT_ID_POISON)));
        data->set("DamageType", engine::IntValue::create(BattleActionResultData::TYPE_DAMAGE));
    } else if (abnormalType == ABNORMAL_EFFECT_TYPE_REGENERATION) {
        data->set("type", engine::IntValue::create(2));
        data->set("Effect", engine::StringValue::create("regene"));
        data->set("DamageType", engine::IntValue::create(BattleActionResultData::TYPE_RECOVERY));
    } else {
        // Other abnormal types have no figure to show and end here.
        return;
    }
    playDamageEffect(data);
}

void BattleCharacterLayer::updateForAppliedDropItems() {
    if (!character_) return;
    // Plain auto makes this a copy, so clearing the character's list on the next line does not
    // empty the one being walked. Clearing at once also means each pickup is shown a single time.
    const auto applied = character_->getAppliedDropItems();
    character_->clearAppliedDropItems();
    BattleLayerManager* manager = layerManager();
    BattleStageViews* stage = stageViews(manager);
    engine::Node* info = stage ? stage->getCharacterInfoLayer() : nullptr;
    for (const auto& item : applied) {
        Vec2 start = getPosition();
        BattleLayerEffect* value = nullptr;
        const int amount = static_cast<int>(std::fmax(std::fmin(item.amount, 2147483647.0f), -2147483648.0f));
        if (item.dropType == 1) {
            value = BattleEffectCreator::createHPRecoveryValueOfDropItem(amount, start + Vec2(30, 30), 0.5f, 1.5f);
        } else if (item.dropType == 2) {
            value = BattleEffectCreator::createMPChargeValueOfDropItem(amount, start + Vec2(-20, 0), 0.5f, 1.5f);
        } else {
            // Only types 1 (HP) and 2 (MP) have a figure; others skip the glow as well.
            continue;
        }
        if (value) value->execute(info);
        // The change passed is 0 since the recovery is already in the character's HP; adding the
        // amount again would count it twice.
        if (item.dropType == 1 && manager) manager->updateHPLayersOfCharacter(character_->getCharacterNumber(), 0);
        if (BattleLayerEffect* glow = BattleEffectCreator::createRecoveryEffectOfDropItem(this, item.dropType, 0.4f, 0.5f)) {
            glow->execute(info);
        }
    }
}
