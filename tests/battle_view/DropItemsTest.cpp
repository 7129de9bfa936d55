/*
 * Checks the life of a battle drop: how many sprites it becomes, how they scatter and land, how
 * they fly to a target and are removed, and how the counters roll up afterwards. A character layer
 * holds a drop layer, and the drop layer's children are the batches. addDropDataWithPlay turns a
 * dictionary into a batch, which then waits in its dropped phase until collectDropItems sends it
 * off. The sprites themselves hang on the stage node, so a batch and its sprites leave the tree
 * separately. One frame is 1/30 s, and scripted random draws make positions exact.
 */
#include <gtest/gtest.h>

#include <string>

#include "CharacterStageSupport.h"
#include "PresentationAssets.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleDropItem.h"
#include "battle_view/BattleCharacterDropItemLayer.h"
#include "battle_view/BattleDropItemCCB.h"
#include "battle_view/BattleDropItemLayer.h"
#include "battle_view/BattleManaLayer.h"
#include "battle_view/BattleSilverCoinLayer.h"
#include "battle_view/BattleTresureBoxCounterLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/gfx/Sprite.h"
#include "engine/platform/Random48.h"
#include "engine/testing/Journal.h"

using chartest::CharacterStageTest;
using engine::Vec2;

namespace {

// Adds pictures and a stage header to the character stage. In these tests type 1 is hearts, 3
// coins, 4 mana and 5 boxes.
class DropItemsTest : public CharacterStageTest {
protected:
    void SetUp() override {
        CharacterStageTest::SetUp();
        presentation::writeFontsAndBars(env);
        for (const char* picture : {"heart1.png", "crystal.png", "mana.png", "item_box.png", "item_box2.png", "item_box3.png"}) {
            // The pictures are written before a test makes a batch, because the box test reads the
            // file name back from the sprite's texture.
            env.writeAsset(std::string("images/common/") + picture, engine::Fixtures::pngHeader(16, 16));
        }
        // The header gives boxes their landing height: at y = 900 they land at 910. It is also a
        // child of the stage node, so it counts when a test checks how many children are left
        // there.
        header = engine::Node::create();
        header->setPosition(0, 900);
        root.stage.header = header;
        root.stage.node->addChild(header);
    }
    // Builds the dictionary that addDropDataWithPlay reads. Tests for malformed input start from a
    // complete one and remove a key, so that the missing key is the one difference.
    static engine::RefDict* drop(long long type, long long value, float delay = 0) {
        engine::RefDict* d = engine::RefDict::create();
        d->set("drop_type", engine::IntValue::create(type));
        d->set("drop_value", engine::IntValue::create(value));
        d->set("Delay", engine::FloatValue::create(delay));
        return d;
    }
    BattleCharacterDropItemLayer* drops(unsigned number) { return layer(number)->getDropItemLayer(); }
    // Gives null when the index is past the end or the child is no batch, so a test can use it
    // both to fetch a batch and to show that it has been removed.
    BattleDropItemLayer* batch(unsigned number, size_t i = 0) {
        const auto& children = drops(number)->getChildren();
        return i < children.size() ? dynamic_cast<BattleDropItemLayer*>(children[i]) : nullptr;
    }
    engine::Node* header = nullptr;
};

// One row of expected results: a drop of this type and amount becomes this many sprites at this
// scale.
struct SizeCase {
    int type;
    int amount;
    int sprites;
    float scale;
};
// The amounts sit on both sides of the steps in the table. 49 coins give 3 sprites and 50 give 4;
// 125 give 5 and 135 give 6. The largest amounts listed, 400 coins and 5000 mana, both give 15.
const SizeCase kSizes[] = {
    {3, 45, 3, 0.6f},   {3, 125, 5, 0.8f},  {3, 135, 6, 0.8f},   {3, 400, 15, 0.8f}, {3, 49, 3, 0.6f},
    {3, 50, 4, 0.6f},   {4, 7, 4, 0.6f},    {4, 250, 9, 0.8f},   {4, 5000, 15, 0.8f},
    {3, -5, -5, 1.0f},  {4, -1, -1, 1.0f},  // below every row: the amount itself at 1.0
};

}  // namespace

TEST_F(DropItemsTest, CoinsAndManaShowAsTheDropSizeTableSays) {
    for (const SizeCase& c : kSizes) {
        int sprites = 0;
        float scale = 0;
        BattleDropItemLayer::dropSizeOf(c.type, c.amount, sprites, scale);
        EXPECT_EQ(sprites, c.sprites) << c.type << " " << c.amount;
        EXPECT_FLOAT_EQ(scale, c.scale) << c.type << " " << c.amount;
        // Amounts below zero are checked through dropSizeOf alone. Their expected sprite count is
        // negative too, and cast to size_t it would become a huge number that no batch could
        // match.
        if (c.amount <= 0) continue;
        BattleDropItemLayer* b = BattleDropItemLayer::createWithDropItemType(c.type);
        b->setDropItemNum(c.amount, root.stage.node, 5);
        ASSERT_EQ(b->getItems()->count(), static_cast<size_t>(c.sprites));
        auto* item = static_cast<engine::Node*>(b->getItems()->at(0));
        EXPECT_FLOAT_EQ(item->getScale(), c.scale);
        // Sprites are made hidden and stay so until the drop movement shows them, after its start
        // delay.
        EXPECT_FALSE(item->isVisible());
        EXPECT_EQ(item->getLocalZOrder(), 5);
        EXPECT_EQ(item->getParent(), root.stage.node);
    }
}

TEST_F(DropItemsTest, BoxPicturesFollowTheRarity) {
    // Rarity and picture number do not run in step: 2 takes item_box3 and 3 takes item_box2. A
    // negative rarity is raised to at least 0 and shows the plain box.
    const std::pair<int, const char*> kRare[] = {{0, "item_box.png"}, {1, "item_box.png"}, {2, "item_box3.png"},
                                                 {3, "item_box2.png"}, {-4, "item_box.png"}};
    for (const auto& c : kRare) {
        BattleDropItemLayer* b = BattleDropItemLayer::createWithDropItemType(5);
        // The rarity is set first because setDropItemNum makes the sprite whose picture is checked
        // below.
        b->setDropItemRare(c.first);
        EXPECT_GE(b->getDropItemRare(), 0);
        b->setDropItemNum(1, root.stage.node, 0);
        auto* item = static_cast<engine::Sprite*>(b->getItems()->at(0));
        ASSERT_NE(item->getTexture(), nullptr) << c.first;
        EXPECT_NE(item->getTexture()->path().find(c.second), std::string::npos) << c.first;
        EXPECT_FLOAT_EQ(item->getScale(), 0.8f);
    }
}

TEST_F(DropItemsTest, ACountOfZeroIsFinishedAtOnce) {
    BattleDropItemLayer* b = BattleDropItemLayer::createWithDropItemType(1);
    b->setDropItemNum(0, root.stage.node, 0);
    // With no sprites there is nothing to move, so the phase stays at new. Both finished checks
    // must still answer true, or whoever waits for this batch would wait for ever.
    b->playMovementDrop(0, Vec2(10, 10));
    EXPECT_EQ(b->getPhase(), BattleDropItemLayer::PHASE_NEW);
    EXPECT_TRUE(b->isFinishedDropOfAllItems());
    EXPECT_TRUE(b->isFinishedCollectOfAllItems());
    // A server count far above the screen's use is bounded.
    b->setDropItemNum(1 << 30, root.stage.node, 0);
    EXPECT_EQ(b->getItems()->count(), static_cast<size_t>(BattleDropItemLayer::kMaxItemSprites));
}

TEST_F(DropItemsTest, ScriptedDrawsGiveThePinnedScatter) {
    // Held by a RefPtr because the batch is added to no parent, yet it has to last through the
    // frames run below.
    engine::RefPtr<BattleDropItemLayer> b(BattleDropItemLayer::createWithDropItemType(1));
    b->setDropItemNum(1, root.stage.node, 0);
    // r = 0.75, sign draw 3 (odd: left), f = 130 % 60 = 10, g = 47 % 20 = 7, pause 45 % 20 = 5.
    engine::Random48::shared().script(static_cast<long>(0.75 * 2147483648.0));
    for (long raw : {3L, 130L, 47L, 45L}) engine::Random48::shared().script(raw);
    b->playMovementDrop(0.1f, Vec2(300, 200));
    // Nothing may be left over: one sprite takes all five scripted numbers.
    EXPECT_EQ(drawsLeft(), 0u);
    auto* item = static_cast<engine::Node*>(b->getItems()->at(0));
    EXPECT_FLOAT_EQ(item->getPositionX(), 300.0f);
    EXPECT_FLOAT_EQ(item->getPositionY(), 200.0f + 45.0f + 5.0f);
    EXPECT_FLOAT_EQ(item->getScale(), 0.8f);
    EXPECT_EQ(b->getPhase(), BattleDropItemLayer::PHASE_DROPPING);
    // Hidden for 0.1 + 0.2 + 0.05 s, then a hop of 0.2 + 0.75 x 0.3 s, a bounce of 0.15 s and
    // the healing items' 0.2 s rest.
    frames(10);
    EXPECT_FALSE(item->isVisible());
    frames(2);
    EXPECT_TRUE(item->isVisible());
    frames(12);  // 0.8 s: the hop is over
    EXPECT_NEAR(item->getPositionX(), 300.0f - 10.0f, 0.5f);
    // The hop ends at 0.35 + 0.425 = 0.775 s, but the bounce and the rest still count as dropping.
    // They end at 0.775 + 0.15 + 0.2 = 1.125 s, and the next 12 frames reach 1.2 s.
    EXPECT_FALSE(b->isFinishedDropOfAllItems());
    frames(12);
    EXPECT_TRUE(b->isFinishedDropOfAllItems());
    // The bounce carries the sprite 3 further in the direction of the hop, here to the left.
    EXPECT_NEAR(item->getPositionX(), 300.0f - 10.0f - 3.0f, 0.01f);
    EXPECT_NEAR(item->getPositionY(), 250.0f - 27.0f - 1.75f, 0.01f);
}

TEST_F(DropItemsTest, BatchesPassTheirPhasesAndAreRemoved) {
    drops(7)->addDropDataWithPlay(drop(3, 45));
    ASSERT_NE(batch(7), nullptr);
    // The reference keeps the batch alive after the sweep has taken it out of the drop layer, so
    // its phase can still be read.
    engine::RefPtr<BattleDropItemLayer> coins(batch(7));
    EXPECT_EQ(coins->getPhase(), BattleDropItemLayer::PHASE_DROPPING);
    EXPECT_FALSE(drops(7)->isFinishedDropAction());
    EXPECT_FALSE(layer(7)->isFinishDropItems());
    frames(40);
    EXPECT_EQ(coins->getPhase(), BattleDropItemLayer::PHASE_DROPPED);
    EXPECT_TRUE(layer(7)->isFinishDropItems());
    // Landing does not start the collection. The batch stays dropped until this call.
    layer(7)->collectDropItems();
    EXPECT_EQ(coins->getPhase(), BattleDropItemLayer::PHASE_COLLECTING);
    engine::Journal::shared().clear();
    frames(40);
    EXPECT_EQ(coins->getPhase(), BattleDropItemLayer::PHASE_COLLECTED);
    // 45 coins became 3 sprites, and each reports its type once on arrival.
    EXPECT_EQ(root.stage.collectedEffects, (std::vector<int>{3, 3, 3}));
    frames(1);
    EXPECT_EQ(batch(7), nullptr);  // removed by the sweep
    EXPECT_EQ(root.stage.node->getChildrenCount(), 6u);  // four layers, info, header: the coins removed themselves
}

TEST_F(DropItemsTest, BadDropDictionariesMakeNoBatch) {
    engine::RefDict* noCount = drop(1, 2);
    noCount->remove("drop_value");
    engine::RefDict* noType = drop(1, 2);
    noType->remove("drop_type");
    // Beside the two with a missing key, these have a type outside 1 to 5 or a count of zero or
    // less.
    for (engine::RefDict* d : {noCount, noType, drop(6, 2), drop(0, 2), drop(1, 0), drop(2, -3)}) {
        drops(7)->addDropDataWithPlay(d);
    }
    drops(7)->addDropDataWithPlay(nullptr);
    EXPECT_EQ(drops(7)->getChildrenCount(), 0u);
    // A drop layer without batches counts as finished, so bad data cannot hold up the battle.
    EXPECT_TRUE(drops(7)->isFinishedDropAction());
}

TEST_F(DropItemsTest, HeartsFlyToEachCollectorAndBoxesToTheirCounter) {
    // The model records who collects what: of the hearts dropped by unit 7, two go to unit 1 and
    // one to unit 2. The batch of three below is shared out by these entries.
    data()->getDropItem()->addDropData(1, 2, 7, 1);
    data()->getDropItem()->addDropData(1, 1, 7, 2);
    drops(7)->addDropDataWithPlay(drop(1, 3));
    engine::RefDict* box = drop(5, 1);
    box->set("drop_rare", engine::IntValue::create(2));
    drops(7)->addDropDataWithPlay(box);
    frames(40);
    engine::RefPtr<BattleDropItemLayer> hearts(batch(7, 0));
    engine::RefPtr<BattleDropItemLayer> boxes(batch(7, 1));
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->getDropItemRare(), 2);
    // Items 0 and 1 fly to unit 1 and item 2 to unit 2. The references are taken before the flight
    // because a sprite leaves its parent when it arrives.
    engine::RefPtr<engine::Node> toFirst(static_cast<engine::Node*>(hearts->getItems()->at(1)));
    engine::RefPtr<engine::Node> toSecond(static_cast<engine::Node*>(hearts->getItems()->at(2)));
    layer(7)->collectDropItems();
    engine::RefPtr<engine::Node> boxItem(static_cast<engine::Node*>(boxes->getItems()->at(0)));
    frames(30);
    // Arrived items stay where they landed: hearts at the collecting units' home positions,
    // the box at (310, header y + 10).
    EXPECT_EQ(toFirst->getParent(), nullptr);
    EXPECT_EQ(toSecond->getParent(), nullptr);
    EXPECT_EQ(toFirst->getPosition(), layer(1)->getDefaultPosition());
    EXPECT_EQ(toSecond->getPosition(), layer(2)->getDefaultPosition());
    EXPECT_EQ(boxItem->getPosition(), Vec2(310, 910));
    EXPECT_EQ(hearts->getPhase(), BattleDropItemLayer::PHASE_COLLECTED);
    EXPECT_EQ(boxes->getPhase(), BattleDropItemLayer::PHASE_COLLECTED);
    auto at = [](BattleDropItemLayer* b, size_t i) { return static_cast<engine::Node*>(b->getItems()->at(i)); };
    // The order of sending: two to unit 1, the next to unit 2.
    engine::RefPtr<BattleDropItemLayer> check(BattleDropItemLayer::createWithDropItemType(1));
    check->setDropItemNum(3, root.stage.node, 0);
    // Each call takes the next items that are not yet flying: first 0 and 1, then 2. The third
    // call asks for five and finds none, which must do no harm.
    check->playMovementCollect(Vec2(100, 200), 0.5f, 2);
    check->playMovementCollect(Vec2(120, 120), 0.5f, 1);
    check->playMovementCollect(Vec2(0, 0), 0.5f, 5);  // every item already flies
    frames(30);
    EXPECT_EQ(at(check.get(), 2)->getParent(), nullptr);
    EXPECT_TRUE(check->isFinishedCollectOfAllItems());
}

TEST_F(DropItemsTest, ABoxFliesToItsCounterAndShrinks) {
    engine::RefPtr<BattleDropItemLayer> b(BattleDropItemLayer::createWithDropItemType(5));
    b->setDropItemNum(1, root.stage.node, 0);
    auto* item = static_cast<engine::Node*>(b->getItems()->at(0));
    b->playMovementCollect(Vec2(310, 910), 0.5f);
    engine::RefPtr<engine::Node> held(item);
    // 12 frames are 0.4 s of the 0.5 s flight, so the box is still on the stage; 16 frames are
    // 0.53 s and it has landed.
    frames(12);
    EXPECT_NE(item->getParent(), nullptr);
    frames(4);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(item->getPosition(), Vec2(310, 910));
    EXPECT_FLOAT_EQ(item->getScale(), 0.2f);
    EXPECT_EQ(root.stage.collectedEffects, (std::vector<int>{5}));
}

TEST_F(DropItemsTest, NoCollectSoundDuringTheClear) {
    engine::Journal::shared().clear();
    BattleDropItemLayer* coin = BattleDropItemLayer::createWithDropItemType(3);
    coin->playCollectSE();
    BattleDropItemLayer* mana = BattleDropItemLayer::createWithDropItemType(4);
    mana->playCollectSE();
    // Hearts make no collect sound, so the count of two comes from the coin and the mana.
    BattleDropItemLayer::createWithDropItemType(1)->playCollectSE();
    const size_t played = engine::Journal::shared().find("audio", "playEffect").size();
    EXPECT_EQ(played, 2u);
    BattleSystem::sharedSystem()->changePhase(BattleSystem::PHASE_CLEAR_INIT);
    // The phase change is followed by an update of zero seconds, so that the system has taken it
    // up before the coin is asked to play again.
    BattleSystem::sharedSystem()->updateSystem(0);
    coin->playCollectSE();
    EXPECT_EQ(engine::Journal::shared().find("audio", "playEffect").size(), played);
}

TEST_F(DropItemsTest, CountersRollUpInTwelveStepsAndStopExactly) {
    BattleSilverCoinLayer* coins = BattleSilverCoinLayer::createWithNumber(0);
    ASSERT_NE(coins, nullptr);
    scene->addChild(coins);
    EXPECT_EQ(coins->getNumberLabel()->getString(), "000000");
    coins->addNumber(100);
    EXPECT_EQ(coins->getNumberNext(), 100);
    EXPECT_EQ(coins->getNumberBefore(), 0);
    coins->playGetAction();
    // 100 in twelve steps is 8.33 a step, rounded up to 9. Eleven steps reach 99, and the twelfth
    // stops at 100 instead of going on to 108.
    EXPECT_EQ(coins->getStepCountupNumber(), 9);
    EXPECT_TRUE(coins->getRestartFlg());
    frames(1);
    EXPECT_EQ(coins->getNumber(), 9);
    EXPECT_EQ(coins->getNumberLabel()->getString(), "000009");
    frames(1);
    EXPECT_LE(coins->getNumber(), 18);  // at most one step a frame
    frames(40);
    EXPECT_EQ(coins->getNumber(), 100);
    EXPECT_EQ(coins->getNumberLabel()->getString(), "000100");

    BattleTresureBoxCounterLayer* boxes = BattleTresureBoxCounterLayer::createWithNumber(3);
    // The literal is split because a hex escape takes in all hex digits that follow it; written as
    // one, the 0 and the 3 would become part of the escape.
    EXPECT_EQ(boxes->getNumberLabel()->getString(), "\xC3\x97" "03");
    boxes->playGetAction();  // nothing to roll
    EXPECT_FALSE(boxes->getRestartFlg());
    BattleManaLayer* mana = BattleManaLayer::createWithNumber(42);
    EXPECT_EQ(mana->getNumberLabel()->getString(), "000042");
    EXPECT_EQ(mana->getNumberNext(), 42);
    // 42 plus the largest int would overflow, so the sum has to stop at that largest value.
    mana->addNumber(INT32_MAX);
    EXPECT_EQ(mana->getNumberNext(), INT32_MAX);  // saturates
}

TEST_F(DropItemsTest, ItemNodesComeFromTheirSceneFilesUnderTheirRootClass) {
    // Asked before the file exists, and asked again after it is written: a failed load must not be
    // remembered.
    EXPECT_EQ(BattleDropItemLayer::createItemNodeFromCCBByType(3), nullptr);  // no file: no node
    env.writeAsset("ccbi/battle/Battle drop.ccbi",
                   R"({"format": "vq-scene", "version": 1, "root": {"base": "Layer", "class": "BattleDropItemCCB"}})");
    EXPECT_NE(dynamic_cast<BattleDropItemCCB*>(BattleDropItemLayer::createItemNodeFromCCBByType(3)), nullptr);
    EXPECT_NE(BattleDropItemLayer::createItemNodeFromCCBByType(5), nullptr);  // the box picture
    EXPECT_EQ(BattleDropItemLayer::createItemNodeFromCCBByType(6), nullptr);
    EXPECT_EQ(BattleDropItemCCB::createFromCcbi("BattleDropItemCCB", "../outside.ccbi"), nullptr);
    // A coin batch carries the animated node in each sprite.
    BattleDropItemLayer* coins = BattleDropItemLayer::createWithDropItemType(3);
    coins->setDropItemNum(45, root.stage.node, 0);
    // 45 coins make several sprites; the first is looked at, and its one child is the node from
    // the scene file.
    EXPECT_EQ(static_cast<engine::Node*>(coins->getItems()->at(0))->getChildrenCount(), 1u);
}
