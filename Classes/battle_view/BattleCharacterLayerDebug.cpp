// The character layer's debug overlays, each made once when its switch is on (developer
// builds only) and refreshed by the per-frame step.
#include <cstdio>
#include <string>

#include "app/data/DebugSwitches.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleEnums.h"
#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Sequence.h"
#include "engine/action/Tint.h"
#include "engine/director/Director.h"
#include "engine/node/ColorLayer.h"
#include "engine/text/TextLabel.h"

namespace {

// Shared by setupDisplayTouchRect and touchedActionOfTouchRect, so the tint ends on exactly the
// colour the rectangle was made with.
const engine::Rgb8 kDebugTouchRectColor{255, 0, 255};

// The size is given for a window 640 wide and grows with it: 12 stays 12 at 640 and becomes 24 at
// 1280. Returns null when the label cannot be made, so callers test the result before adding it.
engine::TextLabel* debugLabel(const char* text, const char* font, float size) {
    engine::TextLabel* label =
        engine::TextLabel::create(text, font, engine::Director::shared().windowSize().width / 640.0f * size);
    if (!label) return nullptr;
    label->setFontFillColor(engine::Rgb8{255, 255, 255});
    label->enableStroke(engine::Rgb8{0, 0, 0}, 1);
    return label;
}

// Null for a null node, an absent tag or a child of another type, so the update methods need only
// test the label.
engine::TextLabel* labelOf(engine::Node* node, int tag) {
    return node ? dynamic_cast<engine::TextLabel*>(node->getChildByTag(tag)) : nullptr;
}

}  // namespace

// The touch rectangle hangs on the character layer itself and the labels on the info layer, so the
// rectangle is made even when there is no info layer.
void BattleCharacterLayer::setupDebugOverlays() {
    if (DebugSwitches::isOn("def_battle_character_touch_rect")) setupDisplayTouchRect(this);
    engine::Node* info = getInfoLayer();
    if (!info) return;
    if (DebugSwitches::isOn("def_battle_character_wait")) setupDisplayWait(info);
    if (DebugSwitches::isOn("def_battle_character_elapsed_turn")) setupElapsedTurn(info);
    if (DebugSwitches::isOn("def_battle_character_buff_and_st")) setupDisplayBuffAndAbnormal(info);
}

// Idle until one of the label setups has raised debugLabels_; the touch rectangle does not raise
// it, having nothing to refresh per frame. A null info layer may be passed on, because labelOf
// turns it into a null label and each update then returns.
void BattleCharacterLayer::updateDebugOverlays() {
    if (!debugLabels_) return;
    engine::Node* info = getInfoLayer();
    updateDisplayWait(info);
    updateElapsedTurn(info);
    updateDisplayBuffAndAbnormal(info);
}

// The tag limits a node to one rectangle, so a second call changes nothing. The area is measured
// once, here, and does not follow a later change in getTouchRect.
void BattleCharacterLayer::setupDisplayTouchRect(engine::Node* node) {
    if (!node || node->getChildByTag(kDebugTouchRectTag)) return;
    const engine::Rect rect = getTouchRect();
    engine::ColorLayer* shade = engine::ColorLayer::create(
        engine::Rgba8{kDebugTouchRectColor.r, kDebugTouchRectColor.g, kDebugTouchRectColor.b, 128}, rect.size.width,
        rect.size.height);
    if (!shade) return;
    shade->setPosition(rect.origin);
    node->addChild(shade, 0, kDebugTouchRectTag);
}

// Red falls from 255 to 205 in half a second and climbs back in the next half; blue has no delta
// and stays put.
void BattleCharacterLayer::touchedActionOfTouchRect(engine::Node* node) {
    auto* shade = node ? dynamic_cast<engine::ColorLayer*>(node->getChildByTag(kDebugTouchRectTag)) : nullptr;
    if (!shade) return;
    // Back to the colour it had: a channel clamped at 0 on the way down (the magenta's green)
    // would come back 50 brighter by the reversed deltas.
    shade->stopAllActions();
    shade->setColor(kDebugTouchRectColor);
    shade->runAction(engine::Sequence::create(
        {engine::Tint::createBy(0.5f, -50, -50, 0), engine::Tint::createTo(0.5f, kDebugTouchRectColor)}));
}

void BattleCharacterLayer::setupDisplayWait(engine::Node* node) {
    if (!node) return;
    // Raised before the duplicate test and before the label exists, so the per-frame refresh also
    // runs when the label was already there.
    debugLabels_ = true;
    if (node->getChildByTag(kDebugWaitTag)) return;
    if (engine::TextLabel* label = debugLabel("debug-wait", "Arial-BoldMT", 12)) {
        label->setPosition(getPosition() + engine::Vec2(16, 20));
        node->addChild(label, 0, kDebugWaitTag);
    }
}

void BattleCharacterLayer::updateDisplayWait(engine::Node* node) {
    engine::TextLabel* label = labelOf(node, kDebugWaitTag);
    if (!label || !getCharacter()) return;
    char text[96];
    // Both numbers are rounded to whole ones, so a wait of 41.7 reads 42, and snprintf cuts the
    // text at 95 characters instead of running past the buffer.
    std::snprintf(text, sizeof text, "[W] %.0f [R] %.0f", getCharacter()->getWait(), getCharacter()->getRestartWait());
    label->setString(text);
    // Starting from white each time drops the colour of the previous frame as soon as the status
    // is none of the three below.
    engine::Rgb8 colour{255, 255, 255};
    switch (getCharacter()->getATStatus()) {
    case BattleCharacter::AT_STATUS_READY: colour = engine::Rgb8{0, 255, 0}; break;
    case BattleCharacter::AT_STATUS_QUEUED: colour = engine::Rgb8{255, 255, 0}; break;
    case BattleCharacter::AT_STATUS_ACTING: colour = engine::Rgb8{255, 0, 0}; break;
    default: break;
    }
    label->setColor(colour);
}

void BattleCharacterLayer::setupElapsedTurn(engine::Node* node) {
    if (!node) return;
    debugLabels_ = true;
    if (node->getChildByTag(kDebugElapsedTurnTag)) return;
    if (engine::TextLabel* label = debugLabel("0", "Helvetica-Bold", 12)) {
        label->setPosition(getPosition() + engine::Vec2(-50, 20));
        node->addChild(label, 0, kDebugElapsedTurnTag);
    }
}

void BattleCharacterLayer::updateElapsedTurn(engine::Node* node) {
    engine::TextLabel* label = labelOf(node, kDebugElapsedTurnTag);
    if (!label || !getCharacter()) return;
    label->setString("[T] " + std::to_string(getCharacter()->getElapsedTurn()));
}

void BattleCharacterLayer::setupDisplayBuffAndAbnormal(engine::Node* node) {
    if (!node) return;
    debugLabels_ = true;
    if (node->getChildByTag(kDebugBuffAndAbnormalTag)) return;
    if (engine::TextLabel* label = debugLabel("buff", "Helvetica-Bold", 14)) {
        label->setPosition(getPosition() + engine::Vec2(0, 60));
        // Anchored at the middle of its bottom edge, so the block grows upwards, away from the
        // character, as lines are added.
        label->setAnchorPoint(engine::Vec2(0.5f, 0));
        label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
        node->addChild(label, 0, kDebugBuffAndAbnormalTag);
    }
}

void BattleCharacterLayer::updateDisplayBuffAndAbnormal(engine::Node* node) {
    engine::TextLabel* label = labelOf(node, kDebugBuffAndAbnormalTag);
    BattleCharacter* c = getCharacter();
    if (!label || !c) return;
    std::string text;
    char line[128];
    struct Buff { const char* name; int type; int value; };
    // The value is the character's whole stat with buffs applied, not the share one buff adds.
    // Agility loses its fraction in the cast, so 57.9 is shown as 57.
    const Buff buffs[] = {
        {"At", BUFF_EFFECT_TYPE_ATTACK, c->getAttackWithApplyBuffEffect()},
        {"De", BUFF_EFFECT_TYPE_DEFENSE, c->getDefenseWithApplyBuffEffect()},
        {"Re", BUFF_EFFECT_TYPE_RECOVERY, c->getRecoveryWithApplyBuffEffect()},
        {"Sp", BUFF_EFFECT_TYPE_SPEED, static_cast<int>(c->getAgilityWithApplyBuffEffect())},
    };
    for (const Buff& b : buffs) {
        BattleBuffEffect* effect = c->getAddedBuffEffect(b.type);
        if (!effect) continue;
        // Remaining wait takes precedence over turns, and the brackets tell them apart. With an
        // attack of 120, a wait of 35 gives "(At) 120 : 35" and three turns give "[At] 120 : 3".
        if (effect->getEffectiveWait() > 0) {
            std::snprintf(line, sizeof line, "(%s) %d : %.0f ", b.name, b.value, effect->getEffectiveWait());
        } else {
            std::snprintf(line, sizeof line, "[%s] %d : %d ", b.name, b.value, effect->getEffectiveTurn());
        }
        if (!text.empty()) text += "\n";
        text += line;
    }
    struct Ailment { const char* name; int type; };
    const Ailment ailments[] = {{"Po", ABNORMAL_EFFECT_TYPE_POISON}, {"Pa", ABNORMAL_EFFECT_TYPE_PARALYSIS},
                                {"Sl", ABNORMAL_EFFECT_TYPE_SLEEP}, {"Pe", ABNORMAL_EFFECT_TYPE_PETRIFY},
                                {"Re", ABNORMAL_EFFECT_TYPE_REGENERATION}};
    for (const Ailment& a : ailments) {
        BattleAbnormalEffect* effect = c->getAddedAbnormalEffect(a.type);
        if (!effect) continue;
        // Angle brackets mark wait here, and the first number is the effect's own value instead of
        // a stat. "Re" in this group is regeneration, while among the buffs above it is recovery.
        if (effect->getEffectiveWait() > 0) {
            std::snprintf(line, sizeof line, "<%s> %d : %.0f ", a.name, effect->getEffectValue(), effect->getEffectiveWait());
        } else {
            std::snprintf(line, sizeof line, "[%s] %d : %d ", a.name, effect->getEffectValue(), effect->getEffectiveTurn());
        }
        text += "\n";
        text += line;
    }
    // The text is rebuilt whole on each call, so an ended effect loses its line and a character
    // without effects gets an empty label.
    label->setString(text);
}
