/*
 * Carries one batch of dropped items from their appearance to their pickup. setDropItemNum() makes
 * hidden sprites, playMovementDrop() shows and scatters them, playMovementCollect() sends them to
 * the collector and finishCollectActionOfItem() ends each flight. The sprites are children of the
 * node passed in but stay listed in items_, so an arrived one is known by its missing parent.
 * Phases 2 and 4 are not reached by themselves: the owner asks the isFinished methods and then
 * calls the setupCompleted ones. Rarity must be set before the sprites are made, since the picture
 * is chosen then.
 */
#include "battle_view/BattleDropItemLayer.h"

#include <algorithm>
#include <string>

#include "app/data/ResourcesManager.h"
#include "app/sound/VQAudioEngine.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleRandom.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleDropItemCCB.h"
#include "engine/action/Bezier.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Eased.h"
#include "engine/action/Move.h"
#include "engine/action/Parallel.h"
#include "engine/action/Rotate.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/action/Visibility.h"
#include "engine/gfx/Sprite.h"

using engine::Vec2;

namespace {

// One step of the drop-size table; it applies from this many coins, or this much mana, upward.
struct DropSizeRow {
    int coin;
    int mana;
    int sprites;
    float scale;
};
// Both lower bounds must rise from row to row, because dropSizeOf() stops at the first one not
// reached. At 120 coins or 27 mana the scale grows to 0.8 and the sprite count starts again at 5.
const DropSizeRow kDropSizes[] = {
    {0, 0, 3, 0.6f},      {50, 6, 4, 0.6f},     {60, 9, 5, 0.6f},     {70, 12, 6, 0.6f},   {80, 15, 7, 0.6f},
    {90, 18, 8, 0.6f},    {100, 21, 9, 0.6f},   {110, 24, 10, 0.6f},  {120, 27, 5, 0.8f},  {130, 30, 6, 0.8f},
    {140, 33, 7, 0.8f},   {150, 36, 8, 0.8f},   {160, 100, 9, 0.8f},  {170, 500, 10, 0.8f}, {180, 1000, 15, 0.8f},
};

std::string pictureOf(int type, int rare) {
    switch (type) {
    case BattleDropItemLayer::DROP_ITEM_TYPE_HEART: return "heart1.png";
    case BattleDropItemLayer::DROP_ITEM_TYPE_CRYSTAL: return "crystal.png";
    case BattleDropItemLayer::DROP_ITEM_TYPE_SILVER_COIN: return "coin1.png";
    case BattleDropItemLayer::DROP_ITEM_TYPE_MANA: return "mana.png";
    case BattleDropItemLayer::DROP_ITEM_TYPE_TREASURE_BOX:
        // The numbers cross: rarity 2 takes item_box3.png and rarity 3 takes item_box2.png.
        return rare == 2 ? "item_box3.png" : rare == 3 ? "item_box2.png" : "item_box.png";
    default: return std::string();
    }
}

// Null while there is no battle system or no layer manager, so callers test the result.
BattleStageViews* stageViews() {
    BattleSystem* system = BattleSystem::existingSystem();
    BattleLayerManager* manager = system ? system->getLayerManager() : nullptr;
    return manager ? manager->getStageLayer() : nullptr;
}

}  // namespace

BattleDropItemLayer* BattleDropItemLayer::createWithDropItemType(int type) {
    BattleDropItemLayer* layer = engine::createWith<BattleDropItemLayer>();
    if (layer) layer->type_ = type;
    return layer;
}

BattleDropItemLayer::~BattleDropItemLayer() {
    if (items_) items_->removeAll();
}

// The last row whose bound is reached wins. 75 coins pass the bounds 0, 50, 60 and 70 and give 6
// sprites at 0.6; 75 mana pass all bounds up to 36 and give 8 sprites at 0.8. Types other than
// mana read the coin column.
void BattleDropItemLayer::dropSizeOf(int type, int amount, int& sprites, float& scale) {
    sprites = amount;
    scale = 1.0f;
    for (const DropSizeRow& row : kDropSizes) {
        const int lower = type == DROP_ITEM_TYPE_MANA ? row.mana : row.coin;
        if (amount < lower) break;
        sprites = row.sprites;
        scale = row.scale;
    }
}

void BattleDropItemLayer::setDropItemNum(int count, engine::Node* parent, int zOrder) {
    count_ = count;
    if (count <= 0) return;
    float scale = 1.0f;
    switch (type_) {
    case DROP_ITEM_TYPE_SILVER_COIN:
    // count_ is the output here, so from now on it is the number of sprites and no longer the
    // amount: 160 coins become 9. Hearts, crystals and boxes keep one sprite per unit.
    case DROP_ITEM_TYPE_MANA: dropSizeOf(type_, count, count_, scale); break;
    case DROP_ITEM_TYPE_TREASURE_BOX: scale = 0.8f; break;
    default: break;
    }
    // The count may come from the server: a batch never makes more sprites than this.
    count_ = std::min(count_, kMaxItemSprites);
    const std::string picture = pictureOf(type_, rare_);
    items_ = engine::RefArray::create();
    for (int i = 0; i < count_; ++i) {
        engine::Sprite* item = engine::Sprite::create();
        // A sprite that cannot be made is skipped, so items_ may hold fewer entries than count_.
        if (!item) continue;
        items_->append(item);
        if (parent) parent->addChild(item);
        if (type_ == DROP_ITEM_TYPE_SILVER_COIN) {
            // For a coin the sprite is only a holder: the scene node hangs below it and follows
            // its scale, visibility and movement.
            if (engine::Node* coin = createItemNodeFromCCBByType(DROP_ITEM_TYPE_SILVER_COIN)) item->addChild(coin);
        } else if (!picture.empty()) {
            // A picture that does not load leaves the sprite empty.
            item->initWithFile(ResourcesManager::makeFileUrl("images/common", picture));
        }
        item->setScale(scale);
        item->setVisible(false);
        item->setLocalZOrder(zOrder);
    }
}

// The point is used directly as the sprites' position, so it must be in the coordinates of their
// parent.
void BattleDropItemLayer::playMovementDrop(float delay, const Vec2& point) {
    if (!items_ || items_->empty()) return;
    phase_ = PHASE_DROPPING;
    BattleRandom& random = BattleRandom::shared();
    const bool healing = type_ == DROP_ITEM_TYPE_HEART || type_ == DROP_ITEM_TYPE_CRYSTAL;
    for (engine::RefObject* o : engine::each(items_.get())) {
        auto* item = static_cast<engine::Node*>(o);
        // Pinned order: height and hop time, sign, spread, depth, then the pause.
        const float r = random.uniform();
        const float s = random.nextRaw() % 2 == 0 ? 1.0f : -1.0f;
        const float f = static_cast<float>(random.nextRaw() % 60);
        const float g = static_cast<float>(random.nextRaw() % 20);
        const float pause = static_cast<float>(random.nextRaw() % 20) / 100.0f;
        item->setPosition(point.x, point.y + 45.0f + (2.0f * r - 1.0f) * 10.0f);
        // With r = 0.5, s = -1, f = 30 and g = 10 the item starts 45 above the point, dx is -30,
        // rise 30 and hop 0.35 s. The first arc ends 30 to the left and 30 lower, the small second
        // one another 9 to the left and 2.5 lower, which leaves the item 12.5 above the point.
        const float dx = s * f;
        const float rise = 20.0f + g;
        const float hop = 0.2f + r * 0.3f;
        // The item stays hidden through three pauses: the caller's delay (negative counts as 0), a
        // fixed 0.2 s and its own random one, which keeps the items from jumping together. Hearts
        // and crystals rest 0.2 s at the end, and as that rest belongs to the action,
        // isFinishedDropOfAllItems() waits for it too.
        engine::Sequence* drop = engine::Sequence::create(
            {engine::Delay::create(std::max(delay, 0.0f)), engine::Delay::create(0.2f), engine::Delay::create(pause),
             engine::Visibility::createShow(),
             engine::Parallel::create({engine::Bezier::createBy(hop, Vec2(0.5f * dx, 1.5f * rise), Vec2(dx, 0.75f * rise),
                                                                Vec2(dx, -rise)),
                                       engine::Rotate::createBy(hop, 360.0f * s)}),
             engine::Bezier::createBy(0.15f, Vec2(0, 0.25f * rise), Vec2(0.3f * dx, 0.25f * rise),
                                      Vec2(0.3f * dx, -0.25f * g)),
             engine::Delay::create(healing ? 0.2f : 0.0f)});
        drop->setTag(kDropActionTag);
        item->runAction(drop);
        // Multiplies the scale given by setDropItemNum(), so 0.6 becomes 0.48; a second call would
        // shrink the items again.
        item->setScale(item->getScale() * 0.8f);
    }
}

void BattleDropItemLayer::playMovementCollect(const Vec2& point, float duration, int count) {
    if (!items_ || items_->empty()) return;
    phase_ = PHASE_COLLECTING;
    BattleRandom& random = BattleRandom::shared();
    int sent = 0;
    for (engine::RefObject* o : engine::each(items_.get())) {
        // Counts the items started, not those visited: with two of five already flying, a count of
        // 2 sends the next two.
        if (sent >= count) break;
        auto* item = static_cast<engine::Node*>(o);
        // Flying or arrived items are not sent again.
        if (!item->getParent() || item->getActionByTag(kCollectActionTag)) continue;
        // Cuts a drop that still runs; otherwise both movements would set the position.
        item->stopAllActions();
        engine::FiniteTimeAction* move = nullptr;
        if (type_ == DROP_ITEM_TYPE_TREASURE_BOX) {
            move = engine::Parallel::create({engine::Eased::create(engine::Move::createTo(duration, point), engine::Easing::in(1.0f)),
                                             engine::Eased::create(engine::Scale::createTo(duration, 0.2f), engine::Easing::in(1.0f))});
        } else if (type_ == DROP_ITEM_TYPE_SILVER_COIN || type_ == DROP_ITEM_TYPE_MANA) {
            // One random number sets both lateness and landing place: r = 0 arrives after the
            // plain duration 5 to the left of the point, r = 1 half a second later and 5 to the
            // right.
            const float r = random.uniform();
            move = engine::Eased::create(
                engine::Move::createTo(duration + r * 0.5f, Vec2(point.x + (2.0f * r - 1.0f) * 5.0f, point.y)),
                engine::Easing::in(1.0f));
        } else {
            // Hearts and crystals all end exactly on the point, up to 0.2 s apart, and pull back a
            // little before they fly.
            const float r = random.uniform();
            move = engine::Eased::create(engine::Move::createTo(duration + r * 0.2f, point), engine::Easing::backIn());
        }
        // The callback keeps a bare pointer to this layer, so the layer has to live until the
        // flights are over.
        engine::Sequence* collect = engine::Sequence::create(
            {move, engine::CallBack::create([this, item]() { finishCollectActionOfItem(item); })});
        collect->setTag(kCollectActionTag);
        item->runAction(collect);
        ++sent;
    }
}

void BattleDropItemLayer::playMovementCollect(const Vec2& point, float duration) {
    playMovementCollect(point, duration, items_ ? static_cast<int>(items_->count()) : 0);
}

void BattleDropItemLayer::setupCompletedCollect() {
    items_ = nullptr;
    phase_ = PHASE_COLLECTED;
}

// An item without a parent has arrived and counts as done. The answer is also true before any
// action with the tag has started, so it means something only after the matching play method.
bool BattleDropItemLayer::noItemRuns(int tag) const {
    for (engine::RefObject* o : engine::each(items_.get())) {
        auto* item = static_cast<engine::Node*>(o);
        if (item->getParent() && item->getActionByTag(tag)) return false;
    }
    return true;
}

void BattleDropItemLayer::playCollectSE() {
    BattleSystem* system = BattleSystem::existingSystem();
    const int phase = system ? system->getPhase() : 0;
    // Without a battle system the phase counts as 0. Hearts and crystals have no sound here in any
    // phase.
    if (phase == BattleSystem::PHASE_CLEAR_INIT || phase == BattleSystem::PHASE_CLEAR) return;
    const char* sound = nullptr;
    if (type_ == DROP_ITEM_TYPE_SILVER_COIN || type_ == DROP_ITEM_TYPE_TREASURE_BOX) sound = "sounds/app/se/point.mp3";
    if (type_ == DROP_ITEM_TYPE_MANA) sound = "sounds/app/se/mana.mp3";
    if (sound) VQAudioEngine::sharedInstance()->playEffect(sound);
}

// The effect depends on the type alone; the item and its position are not used.
void BattleDropItemLayer::playCollectEffect(engine::Node*) {
    if (type_ != DROP_ITEM_TYPE_SILVER_COIN && type_ != DROP_ITEM_TYPE_MANA && type_ != DROP_ITEM_TYPE_TREASURE_BOX) return;
    if (BattleStageViews* stage = stageViews()) stage->playCollectedEffectByDropItemType(type_);
}

void BattleDropItemLayer::finishCollectActionOfItem(engine::Node* item) {
    if (!item) return;
    // This runs inside the item's own action, and the calls below detach the item, so layer and
    // item are both held until the method returns.
    engine::RetainGuard keep(this);
    engine::RefPtr<engine::Node> held(item);
    playCollectSE();
    playCollectEffect(item);
    item->removeAllChildren(true);
    item->removeFromParent(true);
    item->stopAllActions();
}

// Being static, it knows no rarity, so a treasure box takes item_box.png here.
engine::Node* BattleDropItemLayer::createItemNodeFromCCBByType(int type) {
    const char* file = nullptr;
    switch (type) {
    case DROP_ITEM_TYPE_HEART: file = "ccbi/battle/Battle drop heart.ccbi"; break;
    case DROP_ITEM_TYPE_CRYSTAL: file = "ccbi/battle/Battle drop crystal.ccbi"; break;
    case DROP_ITEM_TYPE_SILVER_COIN: file = "ccbi/battle/Battle drop.ccbi"; break;
    case DROP_ITEM_TYPE_MANA: file = "ccbi/battle/Battle drop mana.ccbi"; break;
    case DROP_ITEM_TYPE_TREASURE_BOX:
        return engine::Sprite::create(ResourcesManager::makeFileUrl("images/common", "item_box.png"));
    default: return nullptr;
    }
    return BattleDropItemCCB::createFromCcbi("BattleDropItemCCB", file);
}
