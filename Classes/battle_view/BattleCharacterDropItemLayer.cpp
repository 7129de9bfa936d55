/*
 * Turns drop data into batches of items and follows each batch until it is collected.
 * addDropDataWithPlay builds a batch and keeps it as a child while it drops; update moves it on by
 * its phase and removes it at the end. collectDropItems starts the flight to a character or to the
 * header. The children are the only list of batches, so each pass searches them anew, and the
 * phase kept in the batch links the calls.
 */
#include "battle_view/BattleCharacterDropItemLayer.h"

#include <utility>
#include <vector>

#include "app/data/DataConverter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleDropItem.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleDropItemLayer.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

namespace {

BattleStageViews* stageViews() {
    BattleSystem* system = BattleSystem::existingSystem();
    BattleLayerManager* manager = system ? system->getLayerManager() : nullptr;
    return manager ? manager->getStageLayer() : nullptr;
}

// Copies first: a sweep may remove children.
std::vector<engine::RefPtr<BattleDropItemLayer>> batchesOf(const engine::Node* node) {
    std::vector<engine::RefPtr<BattleDropItemLayer>> batches;
    for (engine::Node* child : node->getChildren()) {
        if (auto* batch = dynamic_cast<BattleDropItemLayer*>(child)) batches.emplace_back(batch);
    }
    return batches;
}

constexpr float kCollectSeconds = 0.5f;

BattleCharacterDropItemLayer::DropObserver& dropObserver() {
    // One observer serves every layer; an empty one turns the reports off.
    static BattleCharacterDropItemLayer::DropObserver observer;
    return observer;
}

}  // namespace

void BattleCharacterDropItemLayer::setDropObserver(DropObserver observer) { dropObserver() = std::move(observer); }

void BattleCharacterDropItemLayer::addDropDataWithPlay(engine::RefDict* data) {
    if (!data) return;
    // Amount and type must be integer values; a missing entry or one of another kind drops the
    // whole request.
    auto* count = dynamic_cast<engine::IntValue*>(data->get("drop_value"));
    auto* type = dynamic_cast<engine::IntValue*>(data->get("drop_type"));
    if (!count || !type) return;
    const float delay = data->has("Delay") ? DataConverter::toFloat(data->get("Delay")) : 0.0f;
    int zOffset = 0;
    // The offset is added to the dropper's depth: at depth 20 a heart gets 23, a crystal 22 and a
    // box 21. An unknown type returns before a batch is made.
    switch (type->value()) {
    case BattleDropItemLayer::DROP_ITEM_TYPE_HEART: zOffset = 3; break;
    case BattleDropItemLayer::DROP_ITEM_TYPE_CRYSTAL: zOffset = 2; break;
    case BattleDropItemLayer::DROP_ITEM_TYPE_SILVER_COIN: zOffset = 3; break;
    case BattleDropItemLayer::DROP_ITEM_TYPE_MANA: zOffset = 3; break;
    case BattleDropItemLayer::DROP_ITEM_TYPE_TREASURE_BOX: zOffset = 1; break;
    default: return;
    }
    BattleDropItemLayer* batch = BattleDropItemLayer::createWithDropItemType(static_cast<int>(type->value()));
    if (!batch) return;
    if (type->value() == BattleDropItemLayer::DROP_ITEM_TYPE_TREASURE_BOX) {
        batch->setDropItemRare(DataConverter::toInt(data->get("drop_rare")));
    }
    BattleStageViews* stage = stageViews();
    BattleCharacterLayer* dropper = stage ? stage->getCharacterLayerByNo(characterNumber_) : nullptr;
    const int z = dropper ? dropper->getDefaultZOrder() + zOffset : zOffset;
    // Without a dropper the items start at (0, 0), with the bare offset as depth.
    const engine::Vec2 start = dropper ? dropper->getPosition() : engine::Vec2();
    const long long amount = count->value();
    // Clamped because a plain cast would change the number: 3000000000 becomes 2147483647.
    const int value = amount > INT32_MAX ? INT32_MAX : amount < INT32_MIN ? INT32_MIN : static_cast<int>(amount);
    batch->setDropItemNum(value, stage ? stage->getStageNode() : nullptr, z);
    // Reported after the amount is set, so the item count is that of the filled batch, and before
    // any movement.
    if (dropObserver()) dropObserver()(characterNumber_, static_cast<int>(type->value()), value, batch->getItemCount());
    batch->playMovementDrop(delay, start);
    // A batch that did not start dropping is not kept, as there is nothing to follow.
    if (batch->getPhase() == BattleDropItemLayer::PHASE_DROPPING) addChild(batch);
}

void BattleCharacterDropItemLayer::collectDropItems() {
    BattleStageViews* stage = stageViews();
    BattleSystem* system = BattleSystem::existingSystem();
    BattleDataManager* data = system ? system->getDataManager() : nullptr;
    BattleDropItem* ledger = data ? data->getDropItem() : nullptr;
    engine::Node* header = stage ? stage->getHeaderLayer() : nullptr;
    // The target lies 10 above the header's position; without a header it is at y 10.
    const float headerY = (header ? header->getPositionY() : 0.0f) + 10.0f;
    for (auto& batch : batchesOf(this)) {
        const int type = batch->getDropItemType();
        switch (type) {
        case BattleDropItemLayer::DROP_ITEM_TYPE_HEART:
        case BattleDropItemLayer::DROP_ITEM_TYPE_CRYSTAL: {
            // Without the ledger nobody is known to collect, so hearts and crystals stay while the
            // other types still fly to the header.
            if (!ledger) break;
            for (const auto& record : ledger->getDropDataByDropperNumber(static_cast<int>(characterNumber_))) {
                // Numbers of 0 or less are skipped before the unsigned cast, which would turn -1
                // into a huge number.
                if (record.type != type || record.collector <= 0) continue;
                BattleCharacterLayer* collector =
                    stage ? stage->getCharacterLayerByNo(static_cast<unsigned>(record.collector)) : nullptr;
                if (!collector) continue;
                // One batch can be split: records of 2 and 3 send two items to one collector and
                // three to another.
                batch->playMovementCollect(collector->getDefaultPosition(), kCollectSeconds, record.count);
            }
            break;
        }
        case BattleDropItemLayer::DROP_ITEM_TYPE_SILVER_COIN:
            batch->playMovementCollect(engine::Vec2(40, headerY), kCollectSeconds);
            break;
        case BattleDropItemLayer::DROP_ITEM_TYPE_MANA:
            batch->playMovementCollect(engine::Vec2(174, headerY), kCollectSeconds);
            break;
        case BattleDropItemLayer::DROP_ITEM_TYPE_TREASURE_BOX:
            batch->playMovementCollect(engine::Vec2(310, headerY), kCollectSeconds);
            break;
        default: break;
        }
    }
}

bool BattleCharacterDropItemLayer::isFinishedDropAction() const {
    for (const auto& batch : batchesOf(this)) {
        if (!batch->isFinishedDropOfAllItems()) return false;
    }
    // No batches at all also counts as finished.
    return true;
}

void BattleCharacterDropItemLayer::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void BattleCharacterDropItemLayer::onExit() {
    unscheduleUpdate();
    engine::Node::onExit();
}

void BattleCharacterDropItemLayer::update(float) {
    for (auto& batch : batchesOf(this)) {
        // One step per frame: a batch completed here is judged by its new phase in the next
        // update. A phase not named, such as one waiting for collection, is left alone.
        switch (batch->getPhase()) {
        case BattleDropItemLayer::PHASE_NEW:
        case BattleDropItemLayer::PHASE_COLLECTED: removeChild(batch.get(), true); break;
        case BattleDropItemLayer::PHASE_DROPPING:
            if (batch->isFinishedDropOfAllItems()) batch->setupCompletedDrop();
            break;
        case BattleDropItemLayer::PHASE_COLLECTING:
            if (batch->isFinishedCollectOfAllItems()) batch->setupCompletedCollect();
            break;
        default: break;
        }
    }
}
