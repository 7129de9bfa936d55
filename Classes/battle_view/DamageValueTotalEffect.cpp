/*
 * Shows damage and recovery amounts as animated number labels and passes HP changes on to the HP
 * display. Setup reads the result dictionary, builds the label and remembers type, target and
 * single amount; play animates the label, runs the base play and, for the total and recovery
 * figures, reports the change. Damage figures take colour and size from the attribute affinity and
 * replace an older figure of the same target, which they find by tag. The recovery figures share
 * one label builder and one rising animation.
 */
#include "battle_view/DamageValueTotalEffect.h"

#include <algorithm>
#include <string>

#include "app/data/DataConverter.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLogics.h"
#include "battle/BattleRandom.h"
#include "battle/BattleSystem.h"
#include "battle/CharacterCommand.h"
#include "battle_view/BattleEffectIDs.h"
#include "engine/action/Eased.h"
#include "engine/action/Fade.h"
#include "engine/action/Move.h"
#include "engine/action/Parallel.h"
#include "engine/action/Place.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/action/Delay.h"

using engine::Node;
using engine::RefDict;
using engine::Vec2;

namespace {

const char* kNumberFont = "fonts/gsan-serif-number.fnt";
// Design width 640 / 640 x 37 and x 26.
constexpr float kFigureSize = 37.0f;
constexpr float kDropFigureSize = 26.0f;
const engine::Rgb8 kYellow{255, 255, 0};
const engine::Rgb8 kLightGreen{189, 255, 76};
const engine::Rgb8 kCyan{15, 255, 255};

// A null dictionary reads as 0 for every key, so the setups need no check of their own.
int intOf(RefDict* d, const char* key) { return d ? DataConverter::toInt(d->get(key)) : 0; }

// Without a running battle system the report is dropped. The delta is signed: negative for damage,
// positive for recovery.
void reportHP(unsigned number, int delta) {
    if (BattleSystem* system = BattleSystem::existingSystem())
        system->getLayerManager()->updateHPLayersOfCharacter(number, delta);
}

}  // namespace

DamageValueTotalEffect::~DamageValueTotalEffect() = default;

// Gives the affinity as a percentage. 100 is neutral and also the answer when the command id, the
// system or either character is missing.
int DamageValueTotalEffect::affinityRate(RefDict* dictionary) {
    int commandId = intOf(dictionary, "command_id");
    BattleSystem* system = BattleSystem::existingSystem();
    if (commandId <= 0 || !system) return 100;
    BattleDataManager* data = system->getDataManager();
    BattleCharacter* executor = data->getCharacterByNumber(static_cast<unsigned>(intOf(dictionary, "executor_number")));
    BattleCharacter* target = data->getCharacterByNumber(static_cast<unsigned>(intOf(dictionary, "damage_target_no")));
    CharacterCommand* command = data->getCommandMasterDataByID(commandId);
    // Fixed damage without an attribute skips the affinity lookup.
    if (command && command->isFixedDamage() && command->getAttribute() == 0) return 100;
    if (!executor || !target) return 100;
    // The cut to a whole number lets the callers compare with exactly 150 and 50.
    return static_cast<int>(BattleLogics::getRateByAttributes(executor->getAttackAttributeTypePriorityToCommandId(commandId),
                                                              target->getAttackAttributeType()));
}

engine::Rgb8 DamageValueTotalEffect::getFontColor(RefDict* dictionary) {
    int rate = affinityRate(dictionary);
    if (rate == 150) return engine::Rgb8{255, 0, 0};
    if (rate == 50) return engine::Rgb8{255, 255, 255};
    return kYellow;
}

// Besides the size this records the affinity sign, which DamageValueAddEffect::play uses for its
// rise. A base of 37 becomes 51 at 150, 30 at 50, and stays 37 otherwise.
float DamageValueTotalEffect::getFontSize(RefDict* dictionary, float baseSize) {
    int rate = affinityRate(dictionary);
    if (rate == 150) {
        attrAffinity_ = 1;
        return static_cast<float>(static_cast<int>(baseSize * 1.38f));
    }
    if (rate == 50) {
        attrAffinity_ = -1;
        return static_cast<float>(static_cast<int>(baseSize * 0.82f));
    }
    return baseSize;
}

// The shown number and the stored one can differ: textKey picks the text, while damageOne_ is
// always "damage_value". A hit of 30 in a total of 120 shows 120 in the total figure but takes 30
// off the HP display.
void DamageValueTotalEffect::setupFigure(RefDict* dictionary, const Vec2& point, const char* textKey, int tagBase) {
    filepath_.clear();
    waitFinish_ = false;
    duration_ = 1.5f;
    BattleLayerEffect::setup(dictionary);
    damageOne_ = intOf(dictionary, "damage_value");
    float size = getFontSize(dictionary, kFigureSize);
    label_ = VQLabelBMFont::create(std::to_string(intOf(dictionary, textKey)), kNumberFont, size);
    if (label_) {
        label_->setColor(getFontColor(dictionary));
        label_->setAnchorPoint(Vec2(0.5f, 0.5f));
        label_->setPosition(Vec2(0, 100));
        addChild(label_.get());
    }
    damageType_ = intOf(dictionary, "DamageType");
    // A result aimed at the executor affects the executor itself: with executor 3 and damage
    // target 8 the figure belongs to 3.
    targetNo_ = intOf(dictionary, "DamageTargetType") == BattleActionResultData::TARGET_TYPE_EXECUTOR
                    ? intOf(dictionary, "executor_number")
                    : intOf(dictionary, "damage_target_no");
    // The tag joins figure kind and target, so target 8 has 9908 for its total and 9808 for its
    // single hit, and play can find the older figure.
    setTag(tagBase + targetNo_);
    setPosition(point);
    // Registered and reported under the same key.
    filepath_ = "Damage";
}

void DamageValueTotalEffect::setup(RefDict* dictionary, const Vec2& point) {
    id_ = EFFECT_ID_DAMAGE_TOTAL;
    setupFigure(dictionary, point, "damage_value_total", 9900);
}

void DamageValueTotalEffect::play(Node* node) {
    if (node) {
        // The lookup comes before the base play, and the id test leaves other kinds of figure with
        // that tag alone. Finishing the older total keeps two totals from overlapping on one
        // target.
        auto* older = dynamic_cast<DamageValueTotalEffect*>(node->getChildByTag(getTag()));
        if (older && older != this && older->getID() == EFFECT_ID_DAMAGE_TOTAL) older->finish();
    }
    if (label_) {
        Vec2 at = label_->getPosition();
        float sx = label_->getScaleX();
        // The label starts 20 to the right, swings 20 to the left and settles in 0.1 s. It then
        // holds for 1 s and collapses in 0.1 s, inside the 1.5 s duration.
        label_->setPosition(at + Vec2(20, 0));
        label_->runAction(engine::Sequence::create(
            {engine::Move::createTo(0.05f, at - Vec2(20, 0)), engine::Move::createTo(0.05f, at),
             engine::Delay::create(1.0f), engine::Scale::createTo(0.1f, sx * 1.2f, 0.0f), engine::RemoveSelf::create()}));
    }
    filepath_ = "Damage";
    // The guard keeps this object alive through the base play, since its fields are still read
    // afterwards.
    engine::RetainGuard keep(this);
    BattleLayerEffect::play(node);
    // Only plain HP damage is reported; other damage types just show their number.
    if (damageType_ == BattleActionResultData::TYPE_DAMAGE) reportHP(static_cast<unsigned>(targetNo_), -damageOne_);
}

// Shows the single hit instead of the total, under its own tag range, so both figures can stand on
// one target.
void DamageValueAddEffect::setup(RefDict* dictionary, const Vec2& point) {
    id_ = EFFECT_ID_DAMAGE_ADD;
    setupFigure(dictionary, point, "damage_value", 9800);
    if (label_) label_->setBlendFunc(engine::BlendFunc{engine::BlendFactor::SRC_ALPHA, engine::BlendFactor::ONE_MINUS_SRC_ALPHA});
}

// Replaces an older single-hit figure but reports no HP change; the total figure does that, and a
// second report would count the hit twice.
void DamageValueAddEffect::play(Node* node) {
    if (node) {
        auto* older = dynamic_cast<DamageValueAddEffect*>(node->getChildByTag(getTag()));
        if (older && older != this) older->finish();
    }
    if (label_) {
        float sx = label_->getScaleX() * 0.8f;
        label_->setScaleX(sx);
        label_->setScaleY(label_->getScaleY() * 0.8f);
        // The bounce height follows the affinity: 50 when strong, 40 when neutral and 30 when
        // weak.
        float rise = attrAffinity_ > 0 ? 50.0f : attrAffinity_ == 0 ? 40.0f : 30.0f;
        label_->runAction(engine::Sequence::create(
            {engine::Eased::create(engine::Move::createBy(0.4f, Vec2(0, rise)), engine::Easing::bounceOut()),
             engine::Delay::create(0.6f), engine::Scale::createTo(0.1f, sx * 1.2f, 0.0f), engine::RemoveSelf::create()}));
    }
    BattleLayerEffect::play(node);
}

// ===== Recovery figures

void DamageValueTotalEffect::setupRecoveryLabel(RefDict* dictionary, float size, const engine::Rgb8& color) {
    // Recovery labels show the total and sit on the effect's own position, not 100 above it as
    // damage figures do.
    label_ = VQLabelBMFont::create(std::to_string(intOf(dictionary, "damage_value_total")), kNumberFont, size);
    if (!label_) return;
    label_->setColor(color);
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    label_->setPosition(Vec2());
    addChild(label_.get());
}

void DamageValueTotalEffect::playRise() {
    // The minimum of 0.2 keeps the later step times from going negative. A duration of 2 splits
    // into 0.2 s growing, 1.44 s rising by 40 and 0.36 s rising by 20 while fading.
    float d = std::max(duration_, 0.2f);
    // The draw happens before the label check, so a figure takes one random number with or without
    // a label. It varies how sharply the rise slows down.
    float u = BattleRandom::shared().uniform();
    if (!label_) return;
    float sx = label_->getScaleX();
    float sy = label_->getScaleY();
    label_->setScale(0.1f);
    label_->runAction(engine::Sequence::create(
        {engine::Scale::createTo(0.2f, sx, sy),
         engine::Eased::create(engine::Move::createBy((d - 0.2f) * 0.8f, Vec2(0, 40)), engine::Easing::out(1.0f + 4.0f * u)),
         engine::Parallel::create({engine::Move::createBy((d - 0.2f) * 0.2f, Vec2(0, 20)),
                                   engine::Fade::createOut((d - 0.2f) * 0.2f)}),
         engine::RemoveSelf::create()}));
}

void RecoveryValueEffect::setup(RefDict* dictionary, const Vec2& point) {
    id_ = EFFECT_ID_RECOVERY_VALUE;
    filepath_.clear();
    waitFinish_ = false;
    duration_ = 2.0f;
    BattleLayerEffect::setup(dictionary);
    // The type is read before the label is built because it decides the colour: cyan for MP, light
    // green otherwise.
    damageType_ = intOf(dictionary, "DamageType");
    setupRecoveryLabel(dictionary, kFigureSize,
                       damageType_ == BattleActionResultData::TYPE_RECOVERY_MP ? kCyan : kLightGreen);
    damageOne_ = intOf(dictionary, "damage_value");
    targetNo_ = intOf(dictionary, "DamageTargetType") == BattleActionResultData::TARGET_TYPE_EXECUTOR
                    ? intOf(dictionary, "executor_number")
                    : intOf(dictionary, "damage_target_no");
    setPosition(point);
    filepath_ = "Damage";
}

void RecoveryValueEffect::play(Node* node) {
    playRise();
    filepath_ = "Damage";
    engine::RetainGuard keep(this);
    BattleLayerEffect::play(node);
    // Only HP recovery reaches the HP display; an MP recovery ends with its figure. The guard
    // above again covers these field reads.
    if (damageType_ == BattleActionResultData::TYPE_RECOVERY) reportHP(static_cast<unsigned>(targetNo_), damageOne_);
}

// A smaller figure that stores no target or amount, since its play reports nothing.
void RecoveryValueOfDropItemEffect::setup(RefDict* dictionary, const Vec2& point) {
    id_ = EFFECT_ID_RECOVERY_VALUE_DROP_ITEM;
    filepath_.clear();
    waitFinish_ = false;
    BattleLayerEffect::setup(dictionary);
    setupRecoveryLabel(dictionary, kDropFigureSize, kLightGreen);
    setPosition(point);
    filepath_ = "Damage";
}

void RecoveryValueOfDropItemEffect::play(Node* node) {
    playRise();
    filepath_ = "Damage";
    BattleLayerEffect::play(node);
}

// Differs from the HP drop figure only in its id and its cyan colour.
void MPChargeValueOfDropItemEffect::setup(RefDict* dictionary, const Vec2& point) {
    id_ = EFFECT_ID_MP_CHARGE_VALUE_DROP_ITEM;
    filepath_.clear();
    waitFinish_ = false;
    BattleLayerEffect::setup(dictionary);
    setupRecoveryLabel(dictionary, kDropFigureSize, kCyan);
    setPosition(point);
    filepath_ = "Damage";
}

// Purely visual: the rise starts first, then the base play runs under the "Damage" key.
void MPChargeValueOfDropItemEffect::play(Node* node) {
    playRise();
    filepath_ = "Damage";
    BattleLayerEffect::play(node);
}
