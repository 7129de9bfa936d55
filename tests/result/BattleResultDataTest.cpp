/*
 * Builds battle result records from JSON text and checks what their getters return. Each record
 * comes from recordFrom(), which parses the text and calls setup() once; after that the tests only
 * read. One full reply covers the normal mapping, and smaller ones cover missing keys, wrong
 * types, indexes out of range and numbers at the ends of int. The gauge tests rest on the
 * experience bands: EXP lists where each band ends, and EXP_FIRST is where the first one starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/data/VQJSON.h"
#include "engine/core/Guard.h"
#include "result/BattleResultData.h"
#include "support/EngineTest.h"

namespace {

using Record = BattleResultData;

// A quest result as the server sends it: two cards, a material, a piece of equipment, a
// recipe, two level-ups, a first clear, two event rewards and a supporting player.
const char* const kFullReply = R"({
  "error_cd": 100000,
  "EPSODE_NAME": "Mossy Vale", "STAGE_NAME": "Gate of Reeds",
  "POINT_GET": 1200, "MANA_GET": 35,
  "LEVEL": 12, "LEVEL_UP_NUM": 2,
  "EXP": "100,250,450", "EXP_GET": 300, "EXP_BEFORE": 70, "EXP_FIRST": 40,
  "LV_ACT": "0,5,6", "LV_COST": "0,20,22", "LV_FRIEND_NUM": "0,10,11",
  "CARD_NUM": 2, "MATE_NUM": 1, "EQ_NUM": 1, "RECIPE_NUM": 1,
  "CARD_ID1": 5001, "CARD_IS_NEW1": 1, "CARD_NAME1": "Ash Knight", "CARD_RARE1": 4, "CARD_LV1": 1,
  "CARD_HP1": 900, "CARD_COST1": 12, "CARD_ATK1": 300, "CARD_DEF1": 200, "CARD_RE1": 50, "CARD_SPD1": 70,
  "CARD_COMMAND1_ID1": 11, "CARD_COMMAND1_1": "Slash", "CARD_COMMAND2_ID1": 12, "CARD_COMMAND2_1": "Guard",
  "CARD_COMMAND3_ID1": 13, "CARD_COMMAND3_1": "Cleave", "CARD_COMMAND4_ID1": 14, "CARD_COMMAND4_1": "Roar",
  "CARD_LEADER1": "Vanguard", "CARD_MESSAGE1": "Sworn to the gate.",
  "CARD_ID2": 5002, "CARD_IS_NEW2": 0, "CARD_NAME2": "Reed Archer",
  "MATE_ID1": 701, "MATE_IS_NEW1": 1, "MATE_NUM1": 4,
  "EQ_ID1": 901, "EQ_IS_NEW1": 0, "EQ_NAME1": "Reed Bow", "EQ_RARE1": 2, "EQ_LV1": 3, "EQ_HP1": 10,
  "EQ_ATK1": 40, "EQ_DEF1": 5, "EQ_RE1": 0, "EQ_SPD1": 8, "EQ_MESSAGE1": "Light and quick.",
  "RECIPE_ID1": 1201, "RECIPE_IS_NEW1": 1,
  "IS_FIRST_CLEAR": true, "FIRST_CLEAR_ITEM_ID": 77, "FIRST_CLEAR_ITEM_PATH": "sp/image/item/77.png",
  "FIRST_CLEAR_TEXT": "First clear!", "HAS_NEXT": true,
  "EVENT_REWARD_NUM": 2,
  "EVENT_REWARD_HEADER_TEXT1": "Harvest", "EVENT_REWARD_POINT_TEXT1": "120 pt",
  "EVENT_REWARD_ITEM_PATH1": "sp/image/ev/1.png", "EVENT_REWARD_ITEM_TEXT1": "Lantern",
  "EVENT_REWARD_HEADER_TEXT2": "", "EVENT_REWARD_POINT_TEXT2": "240 pt",
  "FRIEND_ID": 4242, "FRIEND_NAME": "Odile", "FRIEND_LEVEL": 33, "FRIEND_FLG": 0,
  "FRIEND_IS_MAX": false, "MINE_IS_MAX": true,
  "FRIEND_CARD_ID": 6001, "FRIEND_CARD_NAME": "Moon Sage", "FRIEND_CARD_RARE": 5, "FRIEND_CARD_LEVEL": 40,
  "FRIEND_HP": 1500, "FRIEND_CARD_COST": 20, "FRIEND_ATK": 500, "FRIEND_DEF": 300, "FRIEND_RE": 250,
  "FRIEND_SPD": 90, "FRIEND_CARD_COMMAND1": "Moonbeam", "FRIEND_CARD_COMMAND4": "Eclipse",
  "FRIEND_CARD_LEADER_SKILL": "Night Watch", "FRIEND_CARD_LEADER_SKILL_BODY": "Raises defence.",
  "RESULT_URL": "quest/index/3", "RESULT_URL2": "friend/request/4242"
})";

class BattleResultDataTest : public EngineTest {
protected:
    // A record filled from the JSON text, owned by the test.
    engine::RefPtr<Record> recordFrom(const std::string& json) {
        // An EXPECT is used for the null check because GoogleTest's ASSERT macros need a function
        // returning void, and this one returns the record.
        VQJSON* reply = VQJSON::createWithJSONString(json);
        EXPECT_NE(reply, nullptr) << json;
        auto* record = new Record();
        record->setup(reply);
        engine::RefPtr<Record> owned(record);
        // The new record starts with one reference of its own and the RefPtr adds a second.
        // Releasing the first leaves the RefPtr as the only owner, so the record is freed together
        // with it.
        record->release();
        return owned;
    }
};

TEST_F(BattleResultDataTest, FullReplyFillsEveryField) {
    engine::RefPtr<Record> r = recordFrom(kFullReply);
    EXPECT_EQ(r->getMapName(), "Mossy Vale");
    EXPECT_EQ(r->getStageName(), "Gate of Reeds");
    EXPECT_EQ(r->getCoinValue(), 1200);
    EXPECT_EQ(r->getManaValue(), 35);
    EXPECT_EQ(r->getLevel(), 12);
    EXPECT_EQ(r->getLevelupCount(), 2);
    EXPECT_EQ(r->getExpGet(), 300);
    EXPECT_EQ(r->getExpBefore(), 70);
    EXPECT_EQ(r->getExpFirst(), 40);
    EXPECT_EQ(r->getResultUrl1(), "quest/index/3");
    EXPECT_EQ(r->getResultUrl2(), "friend/request/4242");

    // Three ends in EXP give three bands. The first starts at EXP_FIRST, 40, and each later one
    // starts where the band before it ends.
    ASSERT_EQ(r->getExpBandCount(), 3);
    EXPECT_EQ(r->getExpData(0).start, 40);
    EXPECT_EQ(r->getExpData(0).next, 100);
    EXPECT_EQ(r->getExpData(1).start, 100);
    EXPECT_EQ(r->getExpData(1).next, 250);
    EXPECT_EQ(r->getExpData(2).start, 250);
    EXPECT_EQ(r->getExpData(2).next, 450);
    // The width of the second band, 250 - 100.
    EXPECT_EQ(r->getExpRest(1), 150);

    // LEVEL is the level before the battle, so the entries start at 13. The first element of
    // LV_ACT, LV_COST and LV_FRIEND_NUM belongs to the old level, so entry i reads element i + 1:
    // from "0,5,6" come 5 and 6.
    ASSERT_EQ(r->getLevelUpDataCount(), 2);
    EXPECT_EQ(r->getLevelUpData(0).level, 13);
    EXPECT_EQ(r->getLevelUpData(0).act, 5);
    EXPECT_EQ(r->getLevelUpData(0).cost, 20);
    EXPECT_EQ(r->getLevelUpData(0).friendNum, 10);
    EXPECT_EQ(r->getLevelUpData(1).level, 14);
    EXPECT_EQ(r->getLevelUpData(1).act, 6);
    EXPECT_EQ(r->getLevelUpData(1).friendNum, 11);

    // Cards, then materials, equipment and recipes.
    const auto& items = r->getItemDatas();
    // Two cards, one material, one piece of equipment and one recipe. The check has to stop the
    // test on failure, because the arrays below hold exactly five values.
    ASSERT_EQ(items.size(), 5u);
    const int types[] = {0, 0, 1, 2, 3};
    const int ids[] = {5001, 5002, 701, 901, 1201};
    // Only materials carry an amount. MATE_NUM tells how many different materials follow, while
    // MATE_NUM1 is the amount of the first, here 4; the other kinds count as 1.
    const int counts[] = {1, 1, 4, 1, 1};
    const bool fresh[] = {true, false, true, false, true};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].type, types[i]) << i;
        EXPECT_EQ(items[i].id, ids[i]) << i;
        EXPECT_EQ(items[i].count, counts[i]) << i;
        EXPECT_EQ(items[i].isNew, fresh[i]) << i;
    }
    EXPECT_EQ(r->getCountWithType(Record::ITEM_TYPE_UNIT), 2);
    ASSERT_EQ(r->getItemDatasWithType(Record::ITEM_TYPE_MATE).size(), 1u);
    EXPECT_EQ(r->getItemDatasWithType(Record::ITEM_TYPE_MATE)[0].count, 4);

    const Record::unitData knight = r->getUnitDataWithId(5001);
    EXPECT_EQ(knight.name, "Ash Knight");
    EXPECT_EQ(knight.rare, 4);
    EXPECT_EQ(knight.hp, 900);
    EXPECT_EQ(knight.spd, 70);
    // The first number in a command key is the command's slot and the last is the card, so
    // CARD_COMMAND4_ID1 lands in commandId[3] of card 1.
    EXPECT_EQ(knight.commandId[0], 11);
    EXPECT_EQ(knight.commandName[0], "Slash");
    EXPECT_EQ(knight.commandId[3], 14);
    EXPECT_EQ(knight.commandName[3], "Roar");
    EXPECT_EQ(knight.leaderSkillName, "Vanguard");
    EXPECT_EQ(knight.message, "Sworn to the gate.");
    // The second card names only itself: the numbers it lacks read -1.
    const Record::unitData archer = r->getUnitDataWithId(5002);
    EXPECT_EQ(archer.name, "Reed Archer");
    EXPECT_EQ(archer.hp, -1);
    EXPECT_EQ(archer.commandId[2], -1);
    EXPECT_EQ(archer.commandName[2], "");

    const Record::equipData bow = r->getEquipDataWithId(901);
    EXPECT_EQ(bow.name, "Reed Bow");
    EXPECT_EQ(bow.level, 3);
    EXPECT_EQ(bow.atk, 40);
    EXPECT_EQ(bow.spd, 8);
    EXPECT_EQ(bow.message, "Light and quick.");

    EXPECT_TRUE(r->isFirstClear());
    EXPECT_EQ(r->getFirstClearData().itemId, 77);
    // The reply names no amount for the first clear reward, and it reads as 1.
    EXPECT_EQ(r->getFirstClearData().count, 1);
    EXPECT_EQ(r->getFirstClearData().itemPath, "sp/image/item/77.png");
    EXPECT_EQ(r->getFirstClearData().text, "First clear!");
    EXPECT_TRUE(r->getFirstClearData().hasNext);

    ASSERT_EQ(r->getRewardCount(), 2);
    EXPECT_EQ(r->getRewardData(0).headerText, "Harvest");
    EXPECT_EQ(r->getRewardData(0).itemText, "Lantern");
    EXPECT_EQ(r->getRewardData(1).pointText, "240 pt");
    // The second reward was sent without an item, so its path stays empty while its texts are
    // filled.
    EXPECT_EQ(r->getRewardData(1).itemPath, "");

    const Record::friendData& helper = r->getFriendData();
    EXPECT_EQ(helper.playerId, 4242);
    EXPECT_EQ(helper.name, "Odile");
    EXPECT_EQ(helper.level, 33);
    // FRIEND_IS_MAX concerns the other player's friend list and MINE_IS_MAX the player's own.
    // Their values differ here, so a swap would be noticed.
    EXPECT_FALSE(helper.isHisListFull);
    EXPECT_TRUE(helper.isMyListFull);
    EXPECT_EQ(helper.card.cardId, 6001);
    EXPECT_EQ(helper.card.rare, 5);
    EXPECT_EQ(helper.card.cost, 20);
    EXPECT_EQ(helper.card.commandName[0], "Moonbeam");
    // Commands 2 and 3 were not sent. Their slots stay empty and command 4 keeps index 3 instead
    // of moving up.
    EXPECT_EQ(helper.card.commandName[1], "");
    EXPECT_EQ(helper.card.commandName[3], "Eclipse");
    EXPECT_EQ(helper.card.leaderSkillName, "Night Watch");
    // For the supporting player's card the message holds the text that explains the leader skill.
    EXPECT_EQ(helper.card.message, "Raises defence.");
    // The first tells whether there is a supporting player at all, the second whether FRIEND_FLG
    // already marks that player as a friend.
    EXPECT_TRUE(r->isFriendData());
    EXPECT_FALSE(r->isHeFriend());
}

TEST_F(BattleResultDataTest, SupportingPlayersCardAlwaysListsCommandsOneToFour) {
    engine::RefPtr<Record> r = recordFrom(R"({"FRIEND_CARD_COMMAND1_ID": 99, "FRIEND_CARD_COMMAND2_ID": 98})");
    // The ids 99 and 98 in the reply are ignored, so the slots always read 1, 2, 3 and 4.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r->getFriendData().card.commandId[k], k + 1);
}

// The player's own values fall back to 0 or empty, but the supporting player gets usable defaults.
// An empty reply therefore still reports a supporting player, unlike a reply that sends level 0.
TEST_F(BattleResultDataTest, ReplyWithoutKeysIsAnEmptyRecordWithADefaultSupportingPlayer) {
    engine::RefPtr<Record> r = recordFrom(R"({"error_cd": 100000})");
    EXPECT_EQ(r->getStageName(), "");
    EXPECT_EQ(r->getCoinValue(), 0);
    EXPECT_EQ(r->getLevelupCount(), 0);
    EXPECT_TRUE(r->getItemDatas().empty());
    EXPECT_EQ(r->getRewardCount(), 0);
    EXPECT_FALSE(r->isFirstClear());
    // The amount is 1 even without a first clear, so it can't be used to tell whether there was
    // one; isFirstClear() has to be asked.
    EXPECT_EQ(r->getFirstClearData().count, 1);
    EXPECT_EQ(r->getResultUrl1(), "");
    // Level 1 with card 100001 of rarity 3 at level 1: present, and not yet a friend.
    EXPECT_TRUE(r->isFriendData());
    EXPECT_FALSE(r->isHeFriend());
    EXPECT_EQ(r->getFriendData().level, 1);
    EXPECT_EQ(r->getFriendData().card.cardId, 100001);
    EXPECT_EQ(r->getFriendData().card.rare, 3);
    EXPECT_EQ(r->getFriendData().card.level, 1);
}

TEST_F(BattleResultDataTest, MistypedKeysReadAsTheirTextOrZero) {
    engine::RefPtr<Record> r = recordFrom(R"({
      "STAGE_NAME": 7, "POINT_GET": "250 coins", "MANA_GET": [1, 2], "LEVEL": {"x": 1},
      "LEVEL_UP_NUM": "1", "EXP": 300, "EXP_FIRST": "100", "EXP_BEFORE": 150.9, "EXP_GET": null,
      "LV_ACT": "x,9", "CARD_NUM": "1", "CARD_ID1": "5003", "CARD_IS_NEW1": "0", "CARD_NAME1": 12,
      "CARD_HP1": true, "MATE_NUM": -2, "IS_FIRST_CLEAR": "1", "HAS_NEXT": "yes",
      "FRIEND_FLG": "1", "FRIEND_LEVEL": "0", "RESULT_URL": ["mypage"]
    })");
    EXPECT_EQ(r->getStageName(), "7");
    // Text is read up to the first character that does not fit a number, so "250 coins" gives 250.
    EXPECT_EQ(r->getCoinValue(), 250);
    // Arrays and objects have no number to offer and read as 0.
    EXPECT_EQ(r->getManaValue(), 0);
    EXPECT_EQ(r->getLevel(), 0);
    EXPECT_EQ(r->getLevelupCount(), 1);
    // EXP arrives as the number 300 instead of a list. It is read as the text "300", which makes
    // one band, from 100 to 300.
    ASSERT_EQ(r->getExpBandCount(), 1);
    EXPECT_EQ(r->getExpData(0).start, 100);
    EXPECT_EQ(r->getExpData(0).next, 300);
    // The fraction is cut off, not rounded: 150.9 becomes 150.
    EXPECT_EQ(r->getExpBefore(), 150);
    // The unreadable "x" takes the place of the old level's value, so the first level-up still
    // finds its 9.
    EXPECT_EQ(r->getLevelUpData(0).act, 9);
    // The text "1" counts as one card, and the negative MATE_NUM adds no material.
    ASSERT_EQ(r->getItemDatas().size(), 1u);
    EXPECT_EQ(r->getItemDatas()[0].id, 5003);
    EXPECT_FALSE(r->getItemDatas()[0].isNew);
    EXPECT_EQ(r->getUnitDataWithId(5003).name, "12");
    // The key is there but holds no number, which gives 0. A key that is missing altogether gives
    // -1, as for the second card of the full reply.
    EXPECT_EQ(r->getUnitDataWithId(5003).hp, 0);
    EXPECT_TRUE(r->isFirstClear());
    // The text "1" is true for IS_FIRST_CLEAR, but "yes" is not true for HAS_NEXT.
    EXPECT_FALSE(r->getFirstClearData().hasNext);
    EXPECT_TRUE(r->isHeFriend());
    EXPECT_FALSE(r->isFriendData());  // level 0
    EXPECT_EQ(r->getResultUrl1(), "");
}

TEST_F(BattleResultDataTest, LookupsPastTheFilledEntriesReadZero) {
    // Two level-ups announced, but only the lists of the first sent.
    engine::RefPtr<Record> r = recordFrom(R"({
      "LEVEL": 5, "LEVEL_UP_NUM": 2, "EXP": "100", "EXP_FIRST": 40, "LV_ACT": "0,3", "LV_COST": "",
      "EVENT_REWARD_NUM": 1})");
    // LEVEL_UP_NUM decides how many entries there are, however short the lists turn out to be.
    ASSERT_EQ(r->getLevelUpDataCount(), 2);
    EXPECT_EQ(r->getLevelUpData(0).level, 6);
    EXPECT_EQ(r->getLevelUpData(0).act, 3);
    // An empty list still splits into one empty piece, and no value is left for the first
    // level-up, so it reads 0.
    EXPECT_EQ(r->getLevelUpData(0).cost, 0);
    EXPECT_EQ(r->getLevelUpData(1).level, 7);
    // LV_ACT "0,3" ends with the first level-up; the second keeps its level, 5 + 2 = 7, and gets 0
    // here.
    EXPECT_EQ(r->getLevelUpData(1).act, 0);
    // Valid indexes are 0 and 1. The loop tries one below, the first one past the end and one far
    // beyond it, and each gives a zeroed entry instead of a read outside the list.
    for (int outside : {-1, 2, 40}) EXPECT_EQ(r->getLevelUpData(outside).level, 0) << outside;
    // EXP holds a single value, so index 1 is already outside.
    for (int outside : {-1, 1, 40}) {
        EXPECT_EQ(r->getExpData(outside).start, 0) << outside;
        EXPECT_EQ(r->getExpData(outside).next, 0) << outside;
    }
    EXPECT_EQ(r->getExpRest(7), 0);
    EXPECT_EQ(r->getRewardData(1).headerText, "");
    EXPECT_EQ(r->getRewardData(-1).pointText, "");
}

// A missing record is recognised by its id of -1. Its other numbers are 0, whereas a card that was
// found but lacks numbers has -1 in those fields, so they can't tell the two apart.
TEST_F(BattleResultDataTest, RecordNotFoundHasIdMinusOneAndNothingElse) {
    engine::RefPtr<Record> r = recordFrom(kFullReply);
    const Record::unitData unit = r->getUnitDataWithId(123);
    EXPECT_EQ(unit.cardId, -1);
    EXPECT_EQ(unit.name, "");
    EXPECT_EQ(unit.hp, 0);
    EXPECT_EQ(unit.commandId[0], 0);
    EXPECT_EQ(unit.leaderSkillName, "");
    const Record::equipData equip = r->getEquipDataWithId(123);
    EXPECT_EQ(equip.id, -1);
    EXPECT_EQ(equip.name, "");
    EXPECT_EQ(equip.atk, 0);
    EXPECT_EQ(equip.message, "");
}

// One experience reply and the gauge movement expected from it. The replies leave out every key
// that has no part in the gauge.
struct GaugeCase {
    const char* name;
    const char* json;
    // Filled share of the starting band: (70 - 40) / (100 - 40) = 0.5 in most cases.
    float start;
    // Distance to move, counted in whole bars, so it exceeds 1 when several levels are gained.
    // With 70 + 60 = 130 the rest of the first bar gives 0.5 and 30 of the next 150 gives 0.2,
    // together 0.7.
    float add;
};

// Bands (40, 100), (100, 250), (250, 450); EXP_BEFORE differs from EXP_FIRST on purpose.
const GaugeCase kGauges[] = {
    {"no level-up",
     R"({"EXP": "100,250", "EXP_FIRST": 40, "EXP_BEFORE": 70, "EXP_GET": 15, "LEVEL_UP_NUM": 0})",
     30.0f / 60.0f, 15.0f / 60.0f},
    {"one level-up",
     R"({"EXP": "100,250", "EXP_FIRST": 40, "EXP_BEFORE": 70, "EXP_GET": 60, "LEVEL_UP_NUM": 1})",
     0.5f, 0.5f + (130.0f - 100.0f) / 150.0f},
    // Experience ends at 70 + 300 = 370, 120 into the third band.
    {"two level-ups end where the experience ends",
     R"({"EXP": "100,250,450", "EXP_FIRST": 40, "EXP_BEFORE": 70, "EXP_GET": 300, "LEVEL_UP_NUM": 2})",
     0.5f, 0.5f + 1.0f + 120.0f / 200.0f},
    // 70 + 420 = 490, 40 into the fourth band (450, 550).
    {"three level-ups",
     R"({"EXP": "100,250,450,550", "EXP_FIRST": 40, "EXP_BEFORE": 70, "EXP_GET": 420, "LEVEL_UP_NUM": 3})",
     0.5f, 0.5f + 2.0f + 40.0f / 100.0f},
    {"empty starting band is full and adds nothing",
     R"({"EXP": "40,250", "EXP_FIRST": 40, "EXP_BEFORE": 40, "EXP_GET": 15, "LEVEL_UP_NUM": 0})",
     1.0f, 0.0f},
    {"empty last band adds no further level-up",
     R"({"EXP": "100,100", "EXP_FIRST": 40, "EXP_BEFORE": 70, "EXP_GET": 60, "LEVEL_UP_NUM": 1})",
     0.5f, 0.5f},
    {"band the server did not send counts as empty",
     R"({"EXP": "100,250", "EXP_FIRST": 40, "EXP_BEFORE": 70, "EXP_GET": 400, "LEVEL_UP_NUM": 3})",
     0.5f, 0.5f + 2.0f},
};

// With level-ups the movement is the rest of the first bar, one whole bar for each band passed
// completely and the filled share of the last. A band of width 0 is never divided by: as the
// starting band it counts as full, and as the last it adds nothing. With three level-ups and only
// two bands sent, that makes 0.5 + 1 + 1 + 0 = 2.5.
TEST_F(BattleResultDataTest, ExperienceGaugeMovesFromTheExperienceBeforeToTheExperienceAfter) {
    for (const GaugeCase& c : kGauges) {
        engine::RefPtr<Record> r = recordFrom(c.json);
        // The float comparison allows for rounding in the last digits, as shares such as 0.2 have
        // no exact binary form.
        EXPECT_FLOAT_EQ(r->calcStartPer(), c.start) << c.name;
        EXPECT_FLOAT_EQ(r->calcAddPer(), c.add) << c.name;
    }
}

TEST_F(BattleResultDataTest, NumbersAtTheEndsOfTheIntRangeNeitherWrapNorOverflow) {
    engine::RefPtr<Record> r = recordFrom(R"({
      "LEVEL": 2147483647, "LEVEL_UP_NUM": 1, "EXP": "2147483647,-2147483648",
      "EXP_FIRST": -2147483648, "EXP_BEFORE": 2147483647, "EXP_GET": 2147483647})");
    ASSERT_EQ(r->getLevelUpDataCount(), 1);
    // 2147483647 + 1 does not fit into an int, so the level stays at the maximum.
    EXPECT_EQ(r->getLevelUpData(0).level, 2147483647) << "no wrap to a negative level";
    // The first band runs from the smallest int to the largest. Its true width, 4294967295, is cut
    // to the largest int.
    EXPECT_EQ(r->getExpRest(0), 2147483647) << "the width saturates";
    // The second band runs the other way and is cut at the lower end. The smallest int is written
    // as a subtraction because 2147483648 alone does not fit into an int.
    EXPECT_EQ(r->getExpRest(1), -2147483647 - 1);
    // The gauge is computed wide: finite, and no arithmetic overflows on the way.
    EXPECT_TRUE(std::isfinite(r->calcStartPer()));
    EXPECT_TRUE(std::isfinite(r->calcAddPer()));
    // EXP_BEFORE equals the end of the first band, so the share is the whole width divided by
    // itself. A width cut to the int range before dividing would not give 1.
    EXPECT_FLOAT_EQ(r->calcStartPer(), 1.0f);
}

// A text with n separators gives n + 1 pieces, even if some are empty. Callers pick values by
// position, so dropping empty pieces would shift the ones behind them.
TEST_F(BattleResultDataTest, SplitAlwaysKeepsThePieceAfterTheLastSeparator) {
    EXPECT_EQ(Record::split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(Record::split("1,2,", ","), (std::vector<std::string>{"1", "2", ""}));
    EXPECT_EQ(Record::split("100,250", ","), (std::vector<std::string>{"100", "250"}));
}

}  // namespace
