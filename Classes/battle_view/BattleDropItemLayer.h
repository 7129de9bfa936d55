#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/node/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

// One drop of one enemy: item sprites that bounce out of it and later fly to their
// collector (a party unit, or a header counter). The sprites live on the stage layer, not
// on this node, and each removes itself on arrival. Phases: 0 new, 1 dropping, 2 dropped,
// 3 collecting, 4 collected. All movement is engine actions (the battle's play speed).
class BattleDropItemLayer : public engine::Node {
public:
    enum DROP_ITEM_TYPE {
        DROP_ITEM_TYPE_HEART = 1,
        DROP_ITEM_TYPE_CRYSTAL = 2,
        DROP_ITEM_TYPE_SILVER_COIN = 3,
        DROP_ITEM_TYPE_MANA = 4,
        DROP_ITEM_TYPE_TREASURE_BOX = 5,
    };
    enum Phase { PHASE_NEW = 0, PHASE_DROPPING = 1, PHASE_DROPPED = 2, PHASE_COLLECTING = 3, PHASE_COLLECTED = 4 };
    static constexpr int kDropActionTag = 1000;
    static constexpr int kCollectActionTag = 1001;
    static constexpr int kMaxItemSprites = 100;

    static BattleDropItemLayer* createWithDropItemType(int type);
    ~BattleDropItemLayer() override;

    // --- Own virtual operations, in slot order
    virtual int getDropItemType() const { return type_; }
    virtual int getDropItemRare() const { return rare_; }
    virtual int getPhase() const { return phase_; }

    // Negative values are stored as 0.
    void setDropItemRare(int rare) { rare_ = rare < 0 ? 0 : rare; }
    // Hidden item sprites added to the parent; coins and mana show as many as the drop-size
    // table says. Nothing for a count of 0 or less.
    void setDropItemNum(int count, engine::Node* parent, int zOrder);
    // Sprites and scale of a dropped amount of coins (or mana); the amount itself and 1.0
    // below every row.
    static void dropSizeOf(int type, int amount, int& sprites, float& scale);
    int getItemCount() const { return count_; }
    engine::RefArray* getItems() const { return items_.get(); }
    // The scatter from the point (the enemy) after the delay; phase 1 when there are items.
    void playMovementDrop(float delay, const engine::Vec2& point);
    // At most count items not yet flying (nor arrived) to the point; phase 3.
    void playMovementCollect(const engine::Vec2& point, float duration, int count);
    void playMovementCollect(const engine::Vec2& point, float duration);
    void setupCompletedDrop() { phase_ = PHASE_DROPPED; }
    void setupCompletedCollect();
    bool isFinishedDropOfAllItems() const { return noItemRuns(kDropActionTag); }
    bool isFinishedCollectOfAllItems() const { return noItemRuns(kCollectActionTag); }
    // Nothing during the clear phases.
    void playCollectSE();
    void playCollectEffect(engine::Node* item);
    void finishCollectActionOfItem(engine::Node* item);
    // The animated node of an item (scene files for 1-4, a picture for 5); null otherwise.
    static engine::Node* createItemNodeFromCCBByType(int type);

private:
    bool noItemRuns(int tag) const;

    int type_ = 0;
    int rare_ = 0;
    int phase_ = PHASE_NEW;
    int count_ = 0;
    engine::RefPtr<engine::RefArray> items_;
};
