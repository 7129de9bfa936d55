#pragma once

#include <string>
#include <vector>

#include "engine/core/RefObject.h"

class VQJSON;

// The result of a quest battle as the server's result reply states it: what was gained,
// the levels gained with their bonuses, the first clear, the event rewards, the supporting
// player and the pages to open afterwards. Upper-case keys; repeated entries carry a
// 1-based index right after the key name ("CARD_ID1", "CARD_COMMAND1_1").
//
// Made with a plain new (reference count 1) and owned by the result scene; filled once by
// setup() and read-only afterwards. Base of the player-versus-player and deep-dungeon
// records, whose setup() runs this one first on the same reply.
class BattleResultData : public engine::RefObject {
public:
    enum ItemType { ITEM_TYPE_UNIT = 0, ITEM_TYPE_MATE = 1, ITEM_TYPE_EQUIP = 2, ITEM_TYPE_RECIPE = 3 };

    // One experience band: the experience where a level starts and where the next begins.
    struct expData {
        int start = 0;
        int next = 0;
    };
    struct levelupData {
        int level = 0;
        int act = 0;        // action points
        int cost = 0;
        int friendNum = 0;  // friend slots
    };
    struct getItemData {
        int id = 0;
        int type = ITEM_TYPE_UNIT;
        int count = 0;
        bool isNew = false;
    };
    struct unitData {
        int cardId = 0;
        std::string name;
        int rare = 0;
        int level = 0;
        int hp = 0;
        int cost = 0;
        int atk = 0;
        int def = 0;
        int re = 0;   // recovery
        int spd = 0;  // speed
        int commandId[4] = {0, 0, 0, 0};
        std::string commandName[4];
        std::string leaderSkillName;
        std::string message;
    };
    struct equipData {
        int id = 0;
        std::string name;
        int rare = 0;
        int level = 0;
        int hp = 0;
        int atk = 0;
        int def = 0;
        int re = 0;
        int spd = 0;
        std::string message;
    };
    struct firstClearData {
        bool isFirstClear = false;
        int itemId = 0;
        int count = 0;
        std::string itemPath;  // relative to "phtml/"
        std::string text;
        bool hasNext = false;
    };
    struct rewardData {
        std::string headerText;
        std::string pointText;
        std::string itemPath;
        std::string itemText;
    };
    struct friendData {
        int playerId = 0;
        std::string name;
        int level = 0;
        int friendFlg = 0;  // 1: already a friend
        bool isHisListFull = false;
        bool isMyListFull = false;
        unitData card;
    };

    // Empty: texts empty, numbers 0, no entries.
    BattleResultData() = default;

    // Fills the record from the decoded reply; missing keys take their defaults, so a reply
    // without any of them is a valid, empty record. Null leaves the record as it is.
    virtual void setup(VQJSON* json);

    // --- Scalars
    const std::string& getMapName() const { return mapName_; }      // "EPSODE_NAME"
    const std::string& getStageName() const { return stageName_; }  // "STAGE_NAME"
    int getCoinValue() const { return coin_; }                      // "POINT_GET"
    int getManaValue() const { return mana_; }                      // "MANA_GET"
    int getLevel() const { return level_; }                         // "LEVEL", before the battle
    int getLevelupCount() const { return levelupCount_; }           // "LEVEL_UP_NUM"
    int getExpGet() const { return expGet_; }
    int getExpBefore() const { return expBefore_; }
    int getExpFirst() const { return expFirst_; }
    const std::string& getResultUrl1() const { return resultUrl1_; }  // "RESULT_URL"
    const std::string& getResultUrl2() const { return resultUrl2_; }  // "RESULT_URL2", after a friend request

    // --- Experience
    // Band 0 is the band of the starting level; past the bands the server sent: (0, 0).
    expData getExpData(int index) const;
    int getExpBandCount() const { return static_cast<int>(expBands_.size()); }
    // The width of a band: next minus start, saturated at the int range.
    int getExpRest(int index) const;
    // The gauge, in bands (1.0 = one full band): where it starts and how far it moves. A band
    // of width 0 counts as full at the start and adds nothing, so it never adds a level-up.
    float calcStartPer() const;
    float calcAddPer() const;

    // --- Level-ups; past the filled entries: all 0
    levelupData getLevelUpData(int index) const;
    int getLevelUpDataCount() const { return static_cast<int>(levelups_.size()); }

    // --- Items: unit cards, then materials, equipment and recipes, each in index order
    std::vector<getItemData> getItemDatasWithType(int type) const;
    int getCountWithType(int type) const;
    const std::vector<getItemData>& getItemDatas() const { return items_; }
    // A copy of the first card or piece with that id; when none, id -1 and everything else
    // empty or 0.
    unitData getUnitDataWithId(int cardId) const;
    equipData getEquipDataWithId(int id) const;

    // --- First clear, supporting player, event rewards
    const firstClearData& getFirstClearData() const { return firstClear_; }
    bool isFirstClear() const { return firstClear_.isFirstClear; }
    const friendData& getFriendData() const { return friend_; }
    // Level above 0 and card id above 0: true for a reply that names no supporting player.
    bool isFriendData() const;
    bool isHeFriend() const { return friend_.friendFlg == 1; }
    int getRewardCount() const { return rewardCount_; }  // "EVENT_REWARD_NUM"
    // Empty texts outside 0 to count - 1.
    rewardData getRewardData(int index) const;

    // The pieces between separators, always ending with the piece after the last one: ""
    // gives one empty piece, "1,2," gives "1", "2" and "".
    static std::vector<std::string> split(const std::string& text, const std::string& separator);

protected:
    // "KEY" + index.
    static std::string indexed(const char* key, int index);
    // Party lists of the versus and deep-dungeon records, by position (a negative one is
    // out of range): the card id of a ","-separated list ("" past it; an empty list still
    // has one empty entry), whether there is an entry, and "1" flags of alive units.
    static std::string partyUnitId(const std::string& cardIds, int index);
    static bool partyHasUnit(const std::string& cardIds, int index);
    static bool partyIsAlive(const std::string& alives, int position);
    static int partyAliveCount(const std::string& alives);

private:
    void setupExperience(VQJSON* json);
    void setupLevelups(VQJSON* json);
    void setupItems(VQJSON* json);
    void setupCards(VQJSON* json);
    void setupEquipment(VQJSON* json);
    void setupFirstClear(VQJSON* json);
    void setupRewards(VQJSON* json);
    void setupFriend(VQJSON* json);
    // Computed wide, so no reply can overflow it.
    long long bandWidth(int index) const;
    // The band's fraction; fullWhenEmpty answers a band of width 0 as 1.0, else as 0.
    float bandFraction(long long amount, int band, bool fullWhenEmpty) const;

    std::string mapName_;
    std::string stageName_;
    int coin_ = 0;
    int mana_ = 0;
    int level_ = 0;
    int levelupCount_ = 0;
    int expGet_ = 0;
    int expBefore_ = 0;
    int expFirst_ = 0;
    std::vector<expData> expBands_;
    std::vector<levelupData> levelups_;
    std::vector<getItemData> items_;
    std::vector<unitData> units_;
    std::vector<equipData> equipment_;
    firstClearData firstClear_;
    int rewardCount_ = 0;
    std::vector<rewardData> rewards_;
    friendData friend_;
    std::string resultUrl1_;
    std::string resultUrl2_;
};
