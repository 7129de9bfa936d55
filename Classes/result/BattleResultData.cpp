/*
 * Turns the reply for a finished battle into typed records and answers queries on them. setup
 * reads the plain values first, then passes the same JSON to one helper per section, and the
 * numbered sections build their keys from a 1-based index. Getters that take an index return
 * copies, with a default record when the index is out of range. The experience fractions combine
 * the bands, the starting experience and the level-up count, so they mean something only after
 * setup. The party helpers work on their arguments alone.
 */
#include "result/BattleResultData.h"

#include <climits>

#include "app/data/DataConverter.h"
#include "app/data/VQJSON.h"

namespace {

// The leading decimal integer of a list entry (an optional sign, then digits); 0 for text
// that does not start with one. Saturated at the int range.
int leadingInt(const std::string& text) {
    // Parsing stops at the first character that is not a digit, so "12a" gives 12 and "-" gives 0.
    size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value stays far below the 64-bit limit however long the text
        // is. "-2147483648" also leaves here: 2147483648 is above INT_MAX, and the sign selects
        // INT_MIN, which is the exact result.
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

// Narrows a result computed in 64 bits by clamping it: INT_MAX + 1 stays INT_MAX instead of
// wrapping to a negative number.
int saturated(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Entry i of a split list as an integer; 0 past its end.
int entryAt(const std::vector<std::string>& list, size_t i) { return i < list.size() ? leadingInt(list[i]) : 0; }

}  // namespace

// The index goes straight after the key with no separator: "CARD_ID" and 2 give "CARD_ID2".
std::string BattleResultData::indexed(const char* key, int index) { return key + std::to_string(index); }

std::vector<std::string> BattleResultData::split(const std::string& text, const std::string& separator) {
    return DataConverter::splitString(text, separator);
}

// A null reply leaves the earlier values untouched. level_ and levelupCount_ have to be read
// before setupLevelups, which builds its entries from them. The helpers clear their lists before
// filling them, so a second call replaces the first reply rather than adding to it.
void BattleResultData::setup(VQJSON* json) {
    if (!json) return;
    mapName_ = json->getStringByKey("EPSODE_NAME", "");
    stageName_ = json->getStringByKey("STAGE_NAME", "");
    coin_ = json->getIntegerByKey("POINT_GET", 0);
    mana_ = json->getIntegerByKey("MANA_GET", 0);
    level_ = json->getIntegerByKey("LEVEL", 0);
    levelupCount_ = json->getIntegerByKey("LEVEL_UP_NUM", 0);
    setupExperience(json);
    setupLevelups(json);
    setupItems(json);
    setupCards(json);
    setupEquipment(json);
    setupFirstClear(json);
    setupRewards(json);
    setupFriend(json);
    resultUrl1_ = json->getStringByKey("RESULT_URL", "");
    resultUrl2_ = json->getStringByKey("RESULT_URL2", "");
}

void BattleResultData::setupExperience(VQJSON* json) {
    const std::vector<std::string> exp = split(json->getStringByKey("EXP", ""), ",");
    expGet_ = json->getIntegerByKey("EXP_GET", 0);
    expBefore_ = json->getIntegerByKey("EXP_BEFORE", 0);
    expFirst_ = json->getIntegerByKey("EXP_FIRST", 0);
    expBands_.clear();
    // Each list entry is the upper end of one band and the lower end of the following one.
    // EXP_FIRST 100 with EXP "250,450" gives the bands 100 to 250 and 250 to 450; band 0 belongs
    // to the starting level.
    int start = expFirst_;
    for (const std::string& entry : exp) {
        const int next = leadingInt(entry);
        expBands_.push_back({start, next});
        start = next;
    }
}

void BattleResultData::setupLevelups(VQJSON* json) {
    const std::vector<std::string> act = split(json->getStringByKey("LV_ACT", ""), ",");
    const std::vector<std::string> cost = split(json->getStringByKey("LV_COST", ""), ",");
    const std::vector<std::string> friendNum = split(json->getStringByKey("LV_FRIEND_NUM", ""), ",");
    levelups_.clear();
    // Entry 0 of each list is the starting level's and is not used.
    for (int i = 1; i <= levelupCount_; ++i) {
        const size_t at = static_cast<size_t>(i);
        // LEVEL 5, LEVEL_UP_NUM 2 and LV_COST "10,12,14" give level 6 with cost 12 and level 7
        // with cost 14. A list that is too short supplies 0, so there is still one record per
        // level gained.
        levelups_.push_back({saturated(static_cast<long long>(level_) + i), entryAt(act, at), entryAt(cost, at),
                             entryAt(friendNum, at)});
    }
}

void BattleResultData::setupItems(VQJSON* json) {
    struct Group {
        ItemType type;
        const char* numKey;
        const char* idKey;
        const char* newKey;
        const char* countKey;  // null: always 1
    };
    // The row order is the order of items_: units, mates, equipment, then recipes.
    static const Group kGroups[] = {
        {ITEM_TYPE_UNIT, "CARD_NUM", "CARD_ID", "CARD_IS_NEW", nullptr},
        {ITEM_TYPE_MATE, "MATE_NUM", "MATE_ID", "MATE_IS_NEW", "MATE_NUM"},
        {ITEM_TYPE_EQUIP, "EQ_NUM", "EQ_ID", "EQ_IS_NEW", nullptr},
        {ITEM_TYPE_RECIPE, "RECIPE_NUM", "RECIPE_ID", "RECIPE_IS_NEW", nullptr},
    };
    items_.clear();
    for (const Group& group : kGroups) {
        const int number = json->getIntegerByKey(group.numKey, 0);
        for (int i = 1; i <= number; ++i) {
            getItemData item;
            item.type = group.type;
            item.id = json->getIntegerByKey(indexed(group.idKey, i), -1);
            item.isNew = json->getIntegerByKey(indexed(group.newKey, i), 0) != 0;
            // For mates the bare key "MATE_NUM" is the number of entries, while "MATE_NUM1" is how
            // many of the first mate were received. The other groups have one entry per piece,
            // hence 1.
            item.count = group.countKey ? json->getIntegerByKey(indexed(group.countKey, i), 0) : 1;
            items_.push_back(item);
        }
    }
}

// Reads the details of the same CARD_NUM cards that setupItems lists briefly under ITEM_TYPE_UNIT;
// cardId links the two. Integers fall back to -1 here, so an absent value can be told from a real
// 0.
void BattleResultData::setupCards(VQJSON* json) {
    static const char* const kCommandIdKeys[4] = {"CARD_COMMAND1_ID", "CARD_COMMAND2_ID", "CARD_COMMAND3_ID",
                                                  "CARD_COMMAND4_ID"};
    // The inner digit is the command slot and the appended one is the card: slot 1 of card 2 is
    // named by "CARD_COMMAND1_2" and its id is under "CARD_COMMAND1_ID2".
    static const char* const kCommandNameKeys[4] = {"CARD_COMMAND1_", "CARD_COMMAND2_", "CARD_COMMAND3_",
                                                    "CARD_COMMAND4_"};
    units_.clear();
    const int number = json->getIntegerByKey("CARD_NUM", 0);
    for (int i = 1; i <= number; ++i) {
        auto integer = [&](const char* key) { return json->getIntegerByKey(indexed(key, i), -1); };
        auto text = [&](const char* key) { return json->getStringByKey(indexed(key, i), ""); };
        unitData unit;
        unit.cardId = integer("CARD_ID");
        unit.name = text("CARD_NAME");
        unit.rare = integer("CARD_RARE");
        unit.level = integer("CARD_LV");
        unit.hp = integer("CARD_HP");
        unit.cost = integer("CARD_COST");
        unit.atk = integer("CARD_ATK");
        unit.def = integer("CARD_DEF");
        unit.re = integer("CARD_RE");
        unit.spd = integer("CARD_SPD");
        for (int k = 0; k < 4; ++k) {
            unit.commandId[k] = integer(kCommandIdKeys[k]);
            unit.commandName[k] = text(kCommandNameKeys[k]);
        }
        unit.leaderSkillName = text("CARD_LEADER");
        unit.message = text("CARD_MESSAGE");
        units_.push_back(unit);
    }
}

// Follows the scheme of setupCards: EQ_NUM also drives the equipment rows of items_, and the id
// joins a row to its details.
void BattleResultData::setupEquipment(VQJSON* json) {
    equipment_.clear();
    const int number = json->getIntegerByKey("EQ_NUM", 0);
    for (int i = 1; i <= number; ++i) {
        auto integer = [&](const char* key) { return json->getIntegerByKey(indexed(key, i), -1); };
        equipData equip;
        equip.id = integer("EQ_ID");
        equip.name = json->getStringByKey(indexed("EQ_NAME", i), "");
        equip.rare = integer("EQ_RARE");
        equip.level = integer("EQ_LV");
        equip.hp = integer("EQ_HP");
        equip.atk = integer("EQ_ATK");
        equip.def = integer("EQ_DEF");
        equip.re = integer("EQ_RE");
        equip.spd = integer("EQ_SPD");
        equip.message = json->getStringByKey(indexed("EQ_MESSAGE", i), "");
        equipment_.push_back(equip);
    }
}

void BattleResultData::setupFirstClear(VQJSON* json) {
    firstClear_.isFirstClear = json->getBoolByKey("IS_FIRST_CLEAR", false);
    firstClear_.itemId = json->getIntegerByKey("FIRST_CLEAR_ITEM_ID", 0);
    // Not taken from the reply; a first clear is recorded as one item.
    firstClear_.count = 1;
    firstClear_.itemPath = json->getStringByKey("FIRST_CLEAR_ITEM_PATH", "");
    firstClear_.text = json->getStringByKey("FIRST_CLEAR_TEXT", "");
    firstClear_.hasNext = json->getBoolByKey("HAS_NEXT", false);
}

void BattleResultData::setupRewards(VQJSON* json) {
    rewardCount_ = json->getIntegerByKey("EVENT_REWARD_NUM", 0);
    rewards_.clear();
    // A count of zero or less leaves rewards_ empty, though rewardCount_ keeps the number as it
    // was sent.
    for (int i = 1; i <= rewardCount_; ++i) {
        rewardData reward;
        reward.headerText = json->getStringByKey(indexed("EVENT_REWARD_HEADER_TEXT", i), "");
        reward.pointText = json->getStringByKey(indexed("EVENT_REWARD_POINT_TEXT", i), "");
        reward.itemPath = json->getStringByKey(indexed("EVENT_REWARD_ITEM_PATH", i), "");
        reward.itemText = json->getStringByKey(indexed("EVENT_REWARD_ITEM_TEXT", i), "");
        rewards_.push_back(reward);
    }
}

void BattleResultData::setupFriend(VQJSON* json) {
    friend_.playerId = json->getIntegerByKey("FRIEND_ID", 0);
    friend_.name = json->getStringByKey("FRIEND_NAME", "");
    friend_.level = json->getIntegerByKey("FRIEND_LEVEL", 1);
    friend_.friendFlg = json->getIntegerByKey("FRIEND_FLG", 0);
    friend_.isHisListFull = json->getBoolByKey("FRIEND_IS_MAX", false);
    friend_.isMyListFull = json->getBoolByKey("MINE_IS_MAX", false);

    // The friend's card reuses unitData but has keys of its own without an index, and its
    // fallbacks are usable values, such as level 1, rather than the -1 of setupCards.
    unitData& card = friend_.card;
    card.cardId = json->getIntegerByKey("FRIEND_CARD_ID", 100001);
    card.name = json->getStringByKey("FRIEND_CARD_NAME", "");
    card.rare = json->getIntegerByKey("FRIEND_CARD_RARE", 3);
    card.level = json->getIntegerByKey("FRIEND_CARD_LEVEL", 1);
    card.hp = json->getIntegerByKey("FRIEND_HP", 0);
    card.cost = json->getIntegerByKey("FRIEND_CARD_COST", 0);
    card.atk = json->getIntegerByKey("FRIEND_ATK", 0);
    card.def = json->getIntegerByKey("FRIEND_DEF", 0);
    card.re = json->getIntegerByKey("FRIEND_RE", 0);
    card.spd = json->getIntegerByKey("FRIEND_SPD", 0);
    static const char* const kCommandNameKeys[4] = {"FRIEND_CARD_COMMAND1", "FRIEND_CARD_COMMAND2",
                                                    "FRIEND_CARD_COMMAND3", "FRIEND_CARD_COMMAND4"};
    for (int k = 0; k < 4; ++k) {
        card.commandId[k] = k + 1;  // fixed, whatever the reply says
        card.commandName[k] = json->getStringByKey(kCommandNameKeys[k], "");
    }
    card.leaderSkillName = json->getStringByKey("FRIEND_CARD_LEADER_SKILL", "");
    card.message = json->getStringByKey("FRIEND_CARD_LEADER_SKILL_BODY", "");
}

BattleResultData::expData BattleResultData::getExpData(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= expBands_.size()) return {};
    return expBands_[static_cast<size_t>(index)];
}

// The full width of the band, not what is left after the experience already held.
int BattleResultData::getExpRest(int index) const { return saturated(bandWidth(index)); }

long long BattleResultData::bandWidth(int index) const {
    const expData band = getExpData(index);
    // Widened before subtracting, since the difference of two ints can lie outside the int range.
    return static_cast<long long>(band.next) - band.start;
}

// The result is not clamped to 0..1. A band of zero width would divide by zero, so the caller
// chooses whether it counts as full or as nothing.
float BattleResultData::bandFraction(long long amount, int band, bool fullWhenEmpty) const {
    const long long width = bandWidth(band);
    if (width == 0) return fullWhenEmpty ? 1.0f : 0.0f;
    return static_cast<float>(amount) / static_cast<float>(width);
}

// The share of the starting band filled before the battle: with a band from 100 to 250 and
// EXP_BEFORE 175 it is 75 / 150 = 0.5. A band of zero width counts as full, so calcAddPer finds no
// rest to fill in it.
float BattleResultData::calcStartPer() const {
    return bandFraction(static_cast<long long>(expBefore_) - getExpData(0).start, 0, true);
}

// Measures the gain in bands, so one full bar is 1.0 and several level-ups give more than 1.
float BattleResultData::calcAddPer() const {
    const int n = levelupCount_;
    const long long get = expGet_;
    // Band 0 starts at EXP_FIRST, so the two terms cancel and the share is EXP_GET over the width:
    // 30 in a band of 150 gives 0.2.
    if (n <= 0) return bandFraction(get + getExpData(0).start - expFirst_, 0, false);
    // The rest of the starting band, the n - 1 bands crossed whole, and the part of band n
    // reached: EXP_GET + EXP_BEFORE is where the experience ends.
    const float rest = 1.0f - calcStartPer();
    const float whole = static_cast<float>(n - 1);
    // With the bands 100 to 250 and 250 to 450, EXP_BEFORE 175, EXP_GET 125 and one level-up, the
    // experience ends at 300: 0.5 of rest, no whole band, and 50 / 200 = 0.25, together 0.75.
    return rest + whole + bandFraction(get + expBefore_ - getExpData(n).start, n, false);
}

// Index 0 is the first level gained, not the starting level.
BattleResultData::levelupData BattleResultData::getLevelUpData(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= levelups_.size()) return {};
    return levelups_[static_cast<size_t>(index)];
}

// Copies the matches in the order of items_; an unknown type gives an empty list.
std::vector<BattleResultData::getItemData> BattleResultData::getItemDatasWithType(int type) const {
    std::vector<getItemData> out;
    for (const getItemData& item : items_)
        if (item.type == type) out.push_back(item);
    return out;
}

int BattleResultData::getCountWithType(int type) const {
    int count = 0;
    // Adds 1 for each matching entry and ignores item.count, so one mate entry with a count of 5
    // still counts once.
    for (const getItemData& item : items_) count += item.type == type;
    return count;
}

// Returns the first match when a card was received twice. A cardId of -1 in the result tells the
// caller that nothing was found.
BattleResultData::unitData BattleResultData::getUnitDataWithId(int cardId) const {
    for (const unitData& unit : units_)
        if (unit.cardId == cardId) return unit;
    unitData none;
    none.cardId = -1;
    return none;
}

BattleResultData::equipData BattleResultData::getEquipDataWithId(int id) const {
    for (const equipData& equip : equipment_)
        if (equip.id == id) return equip;
    equipData none;
    none.id = -1;
    return none;
}

// setupFriend falls back to level 1 and card 100001, so this is false only when the reply itself
// sent zero or less for one of them.
bool BattleResultData::isFriendData() const { return friend_.level > 0 && friend_.card.cardId > 0; }

BattleResultData::rewardData BattleResultData::getRewardData(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= rewards_.size()) return {};
    return rewards_[static_cast<size_t>(index)];
}

// Picks one id from a comma-separated list, counting from 0: index 1 of "11,22,33" is "22". An
// index outside the list gives an empty string.
std::string BattleResultData::partyUnitId(const std::string& cardIds, int index) {
    const auto pieces = split(cardIds, ",");
    return index >= 0 && static_cast<size_t>(index) < pieces.size() ? pieces[static_cast<size_t>(index)]
                                                                     : std::string();
}

bool BattleResultData::partyHasUnit(const std::string& cardIds, int index) {
    return index >= 0 && static_cast<size_t>(index) < split(cardIds, ",").size();
}

// alives holds one character per position: in "101" position 1 is down. A position outside the
// text counts as not alive.
bool BattleResultData::partyIsAlive(const std::string& alives, int position) {
    return position >= 0 && static_cast<size_t>(position) < alives.size() &&
           alives[static_cast<size_t>(position)] == '1';
}

int BattleResultData::partyAliveCount(const std::string& alives) {
    // Uses '1' as the separator, so the pieces outnumber the ones by one: "1101" splits into "",
    // "", "0" and "", four pieces for three alive. This relies on the split keeping empty pieces,
    // also at both ends.
    return static_cast<int>(split(alives, "1").size()) - 1;
}
