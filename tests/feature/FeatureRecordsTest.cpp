/*
 * Checks how the feature records turn a server reply into values, without any scene or request.
 * Each test passes literal JSON through read(), which parses it, runs the record's setup() and
 * hands the record back for its getters to be compared. Reply keys are numbered from 1 while most
 * getters count from 0, so "CARD_ID3" is found at index 2. Much of the checking concerns replies
 * that are incomplete or out of range: absent keys give defaults, and indexes outside a list give
 * a default entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/data/VQJSON.h"
#include "engine/core/Guard.h"
#include "feature/EventSummaryData.h"
#include "feature/GachaData.h"
#include "feature/SpeakData.h"
#include "feature/BeginnerMissionData.h"
#include "feature/EquipMakeData.h"
#include "feature/EquipRefineData.h"
#include "feature/UnitEvolutionData.h"
#include "feature/UnitMixData.h"
#include "support/EngineTest.h"

namespace {

class FeatureRecordsTest : public EngineTest {
protected:
    template <class Record>
    engine::RefPtr<Record> read(const std::string& json) {
        // The reference from new goes to the autorelease pool and the RefPtr holds its own, so the
        // record lasts as long as the caller's variable and needs no release.
        engine::RefPtr<Record> record(engine::autoreleased(new Record()));
        VQJSON* parsed = VQJSON::createWithJSONString(json);
        // A fatal ASSERT cannot be used in a function that returns a value. The pointer goes on to
        // setup() either way, so the JSON given here has to parse.
        EXPECT_NE(parsed, nullptr) << json;
        record->setup(parsed);
        return record;
    }
};

// --- Gacha

TEST_F(FeatureRecordsTest, GachaDefaultsWithoutKeys) {
    auto gacha = read<GachaData>("{}");
    // A missing "UNIT_CNT" counts as 1, not 0, so an empty reply still stores one unit, filled
    // with defaults.
    EXPECT_EQ(gacha->getUnitCnt(), 1);
    EXPECT_EQ(gacha->storedUnitCount(), 1u);
    EXPECT_EQ(gacha->getResultUrl(), "/mis/do_bm_flash/");
    EXPECT_EQ(gacha->getEffectId1(), 1);
    // The second effect id defaults to 0, the first and third to 1.
    EXPECT_EQ(gacha->getEffectId2(), 0);
    EXPECT_EQ(gacha->getEffectId3(), 1);
    EXPECT_EQ(gacha->getEffectMessage(), "");
    const GachaData::unitData unit = gacha->getUnitData(0);
    EXPECT_EQ(unit.cardId, 0);
    EXPECT_FALSE(unit.isNew);
    EXPECT_EQ(unit.name, "");
}

TEST_F(FeatureRecordsTest, GachaWithoutUnitCountReadsOneUnitFromKeysOne) {
    // "CARD_ID2" is in the reply on purpose: with no "UNIT_CNT" the count is 1, and the second
    // unit must not be stored.
    auto gacha = read<GachaData>(
        R"({"CARD_ID1":100322,"CARD_LV1":7,"IS_NEW1":1,"RARE1":4,"ATTRI1":3,"NAME1":"Brom","COST1":14,"HP1":2410,
            "ATK1":355,"DEF1":380,"RE1":90,"SPD1":96,"COMMAND_NAME1_1":"Slash","COMMAND_MESSAGE4_1":"m4",
            "COMMAND_LEADER1":"Stoneskin","COMMAND_LEADER_MESSAGE1":"DEF up","CARD_ID2":9})");
    ASSERT_EQ(gacha->storedUnitCount(), 1u);
    const GachaData::unitData u = gacha->getUnitData(0);
    EXPECT_EQ(u.cardId, 100322);
    EXPECT_EQ(u.cardLv, 7);
    EXPECT_TRUE(u.isNew);
    EXPECT_EQ(u.rare, 4);
    EXPECT_EQ(u.attri, 3);
    EXPECT_EQ(u.name, "Brom");
    EXPECT_EQ(u.cost, 14);
    EXPECT_EQ(u.hp, 2410);
    EXPECT_EQ(u.atk, 355);
    EXPECT_EQ(u.def, 380);
    EXPECT_EQ(u.re, 90);
    EXPECT_EQ(u.spd, 96);
    EXPECT_EQ(u.commandName[0], "Slash");
    // The digit before the underscore is the pair and the one after it the unit, so
    // "COMMAND_MESSAGE4_1" lands in slot 3 of unit 0.
    EXPECT_EQ(u.commandMessage[3], "m4");
    EXPECT_EQ(u.leaderSkillName, "Stoneskin");
    EXPECT_EQ(u.leaderSkillMessage, "DEF up");
}

TEST_F(FeatureRecordsTest, GachaCommandPairsCarryAnUnderscoreBeforeTheUnitNumber) {
    // "COMMAND_NAME12" is what pair 1 of unit 2 would be called without the underscore. It is a
    // decoy: its value must turn up nowhere.
    auto gacha = read<GachaData>(R"({"UNIT_CNT":2,"COMMAND_NAME1_2":"second's first","COMMAND_NAME12":"wrong",
                                     "COMMAND_MESSAGE2_2":"msg"})");
    ASSERT_EQ(gacha->storedUnitCount(), 2u);
    EXPECT_EQ(gacha->getUnitData(1).commandName[0], "second's first");
    EXPECT_EQ(gacha->getUnitData(1).commandMessage[1], "msg");
    EXPECT_EQ(gacha->getUnitData(0).commandName[0], "");
}

struct MessageCase {
    const char* name;
    const char* json;  // the second unit's "MESSAGE2"
    const char* expected;
};

// The JSON column is raw text and is decoded once more by the parser: "a\\nb" arrives as a
// backslash and an n, "a\nb" as a real newline. The expected column is an ordinary literal, so
// "a\\r\nb" there means a, backslash, r, newline, b.
const MessageCase kGachaMessages[] = {
    {"escaped newline", R"("a\\nb")", "a\nb"},
    {"real newline kept", R"("a\nb")", "a\nb"},
    {"only backslash-n is replaced", R"("a\\r\\nb")", "a\\r\nb"},
    {"plain", R"("ab")", "ab"},
};

TEST_F(FeatureRecordsTest, GachaMessageTurnsOnlyBackslashNIntoNewlines) {
    for (const MessageCase& c : kGachaMessages) {
        SCOPED_TRACE(c.name);
        // The count of 2 is what makes the record read "MESSAGE2". The case brings its own quotes,
        // so it is spliced in bare.
        auto gacha = read<GachaData>(std::string(R"({"UNIT_CNT":2,"MESSAGE2":)") + c.json + "}");
        EXPECT_EQ(gacha->getUnitData(1).message, c.expected);
    }
}

TEST_F(FeatureRecordsTest, GachaWithoutUnitsAnswersDefaultUnitsForAnyIndex) {
    // Zero and negative counts both store nothing, although "CARD_ID1" is sent.
    for (const char* count : {"0", "-3"}) {
        SCOPED_TRACE(count);
        auto gacha = read<GachaData>(std::string(R"({"CARD_ID1":5,"UNIT_CNT":)") + count + "}");
        EXPECT_EQ(gacha->storedUnitCount(), 0u);
        EXPECT_EQ(gacha->getUnitData(0).cardId, 0);
        EXPECT_EQ(gacha->getUnitData(-1).cardId, 0);
    }
    // With three units the valid indexes are 0 to 2; index 3 answers a default unit instead of
    // reading past the list.
    auto three = read<GachaData>(R"({"UNIT_CNT":3,"CARD_ID3":33})");
    EXPECT_EQ(three->getUnitData(2).cardId, 33);
    EXPECT_EQ(three->getUnitData(3).cardId, 0);
}

// --- Story talk

TEST_F(FeatureRecordsTest, SpeakWithoutMessageCountHasThirtyEmptyMessages) {
    auto talk = read<SpeakData>("{}");
    EXPECT_EQ(talk->getResultUrl(), "/mypage/index");
    EXPECT_EQ(talk->getSpeakNum(), 30);
    ASSERT_EQ(talk->storedCount(), 30u);
    // The first and the last of the thirty stored entries stand for the rest.
    for (int i : {0, 29}) {
        EXPECT_EQ(talk->getBackgroundDataWithIndex(i), -1);
        EXPECT_EQ(talk->getEffectDataWithIndex(i), 0);
        EXPECT_EQ(talk->getCharacterDataWithIndex(i, SpeakData::POSITION_LEFT).charId, 0);
        EXPECT_EQ(talk->getTextDataWithIndex(i).text, "");
        EXPECT_EQ(talk->getTextDataWithIndex(i).size, 0);
        EXPECT_EQ(talk->getNameDataWithIndex(i).name, "");
    }
    // Index 29 is the last message, so the talk ends at 30, the count itself.
    EXPECT_FALSE(talk->isTalkEnd(29));
    EXPECT_TRUE(talk->isTalkEnd(30));
}

TEST_F(FeatureRecordsTest, SpeakWithNoMessagesEndsAtOnce) {
    // An explicit 0 is kept; the default of 30 applies when the key is absent.
    auto talk = read<SpeakData>(R"({"MESSAGE_NUM":0})");
    EXPECT_EQ(talk->storedCount(), 0u);
    EXPECT_TRUE(talk->isTalkEnd(0));
    EXPECT_EQ(talk->getBackgroundDataWithIndex(0), -1);  // outside the list: the defaults
}

TEST_F(FeatureRecordsTest, SpeakBodyLineBreaks) {
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"("a\\r\\nb")", "a\nb"},
        {R"("a\\nb\\rc")", "a\nb\nc"},
        {R"("a\nb")", "a\nb"},
    };
    // An escaped \r\n pair gives one newline, and a lone \r or \n gives one too. Replacing the
    // lone ones before the pair would turn the first case into "a", two newlines, "b".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto talk = read<SpeakData>(std::string(R"({"MESSAGE_NUM":1,"NAME_PLATE1":"x\\ny","BODY1":)") + c.json + "}");
        EXPECT_EQ(talk->getTextDataWithIndex(0).text, c.expected);
        EXPECT_EQ(talk->getNameDataWithIndex(0).name, "x\\ny");  // the plate is stored as sent
    }
}

TEST_F(FeatureRecordsTest, SpeakSlotsFaceByPositionAndTheCentreTakesCentreRightFirst) {
    // Message 1 fills both centre keys and message 2 the left one alone, so index 0 shows which
    // key wins and index 1 what happens when the winner is absent.
    auto talk = read<SpeakData>(
        R"({"MESSAGE_NUM":2,"CHAR_ID_L1":1,"CHAR_ID_R1":2,"CHAR_ID_C_L1":3,"CHAR_ID_C_R1":4,"CHAR_EFFECT_C_R1":5,
            "CHAR_ID_C_L2":3,"CHAR_ON1":2})");
    const SpeakData::characterData left = talk->getCharacterDataWithIndex(0, SpeakData::POSITION_LEFT);
    const SpeakData::characterData right = talk->getCharacterDataWithIndex(0, SpeakData::POSITION_RIGHT);
    const SpeakData::characterData both = talk->getCharacterDataWithIndex(0, SpeakData::POSITION_CENTER);
    const SpeakData::characterData onlyLeft = talk->getCharacterDataWithIndex(1, SpeakData::POSITION_CENTER);
    EXPECT_EQ(left.charId, 1);
    // The facing is not sent but follows from the slot: 1 for the left slot, 0 for the right.
    EXPECT_EQ(left.lookAt, 1);
    EXPECT_EQ(right.charId, 2);
    EXPECT_EQ(right.lookAt, 0);
    // Centre-right wins with its whole entry: id 4, facing 0 and effect 5, with nothing mixed in
    // from centre-left.
    EXPECT_EQ(both.charId, 4);
    EXPECT_EQ(both.lookAt, 0);
    EXPECT_EQ(both.effectNo, 5);
    EXPECT_EQ(onlyLeft.charId, 3);
    EXPECT_EQ(onlyLeft.lookAt, 1);
    EXPECT_EQ(talk->getNameDataWithIndex(0).position, 2);
    EXPECT_EQ(talk->getCharacterDataWithIndex(0, 4).charId, 0);  // no such position
}

// --- Event summary

TEST_F(FeatureRecordsTest, EventSummaryDefaults) {
    auto recap = read<EventSummaryData>("{}");
    EXPECT_EQ(recap->getEventId(), -1);
    EXPECT_EQ(recap->getSpeakNum(), 30);
    EXPECT_EQ(recap->getResultUrl(), "/mypage/index");
    ASSERT_EQ(recap->storedCount(), 30u);
    // Backgrounds, posters, glances and blowings have -1 as their default number, whereas the navi
    // below has 0.
    EXPECT_EQ(recap->getBackgroundDataWithIndex(0).number, -1);
    EXPECT_EQ(recap->getBackgroundDataWithIndex(0).effect, -1);
    EXPECT_EQ(recap->getPosterDataWithIndex(0).number, -1);
    EXPECT_EQ(recap->getGlanceDataWithIndex(0).number, -1);
    EXPECT_EQ(recap->getBlowingDataWithIndex(0).number, -1);
    // The second argument may be left out, as the next test does; with an empty reply it makes no
    // difference to the number.
    EXPECT_EQ(recap->getNaviDataWithIndex(0, 7).number, 0);
    EXPECT_TRUE(recap->isTalkEnd(30));
}

TEST_F(FeatureRecordsTest, EventSummaryKeepsEverySceneKey) {
    // The numeric scene keys carry 1 to 15, each value once, so a getter that reads a neighbour's
    // key shows up by its number.
    auto recap = read<EventSummaryData>(
        R"({"EVENT_ID":3,"SCENE_NUM":1,"BACK_NO1":1,"BACK_EFFECT_NO1":2,"EFFECT_NO1":3,"NAVI_NO1":4,
            "NAVI_POSITION1":5,"NAVI_EFFECT_NO1":6,"NAVI_LOOK_AT1":7,"SUB_NO1":8,"SUB2_NO1":9,"SUB_EFFECT_NO1":10,
            "GLANCE_NO1":11,"GLANCE_EFFECT_NO1":12,"BLOWING_NO1":13,"BLOWING_EFFECT_NO1":14,
            "TEXT1":"x\\r\\ny","TEXT_SIZE1":15})");
    EXPECT_EQ(recap->getEventId(), 3);
    EXPECT_EQ(recap->getBackgroundDataWithIndex(0).number, 1);
    EXPECT_EQ(recap->getBackgroundDataWithIndex(0).effect, 2);
    EXPECT_EQ(recap->getEffectDataWithIndex(0), 3);
    const EventSummaryData::naviData navi = recap->getNaviDataWithIndex(0);
    EXPECT_EQ(navi.number, 4);
    EXPECT_EQ(navi.position, 5);
    EXPECT_EQ(navi.effect, 6);
    EXPECT_EQ(navi.lookAt, 7);
    EXPECT_EQ(recap->getPosterDataWithIndex(0).number, 8);
    EXPECT_EQ(recap->getPosterDataWithIndex(0).secondNumber, 9);
    EXPECT_EQ(recap->getPosterDataWithIndex(0).effect, 10);
    EXPECT_EQ(recap->getGlanceDataWithIndex(0).number, 11);
    EXPECT_EQ(recap->getGlanceDataWithIndex(0).effect, 12);
    EXPECT_EQ(recap->getBlowingDataWithIndex(0).number, 13);
    EXPECT_EQ(recap->getBlowingDataWithIndex(0).effect, 14);
    EXPECT_EQ(recap->getTextDataWithIndex(0).text, "x\ny");
    EXPECT_EQ(recap->getTextDataWithIndex(0).size, 15);
    // "SCENE_NUM" 1 replaces the default of 30, so the recap ends at index 1.
    EXPECT_TRUE(recap->isTalkEnd(1));
    EXPECT_EQ(recap->getTextDataWithIndex(1).text, "");  // past the list
}

// --- Crafting, refining, missions, fusion, evolution

TEST_F(FeatureRecordsTest, CraftingMaterialsByIndexAndRarityStars) {
    // Key n is found at index n - 1 and a gap such as "M_MATE_ID2" reads 0. "MATE_CNT" does not
    // limit the lookup: with a count of 3, index 9 still answers 1010.
    auto make = read<EquipMakeData>(
        R"({"M_MATE_ID1":11,"M_MATE_ID3":33,"M_MATE_ID10":1010,"RARE":5,"MATE_CNT":3,"IS_SUCCESS":1})");
    EXPECT_EQ(make->getMaterialId(0), 11);
    EXPECT_EQ(make->getMaterialId(1), 0);
    EXPECT_EQ(make->getMaterialId(2), 33);
    EXPECT_EQ(make->getMaterialId(9), 1010);
    // The named getter and index 9 read the same key, "M_MATE_ID10".
    EXPECT_EQ(make->getMaterialId10(), 1010);
    EXPECT_EQ(make->getMaterialId(10), 0);
    EXPECT_EQ(make->getMaterialId(-1), 0);
    EXPECT_EQ(make->getRareStr(), "\u2605\u2605\u2605\u2605\u2605");
    struct RareCase {
        const char* json;
        const char* stars;
    };
    // Zero, a negative rarity and a missing key all give an empty string.
    for (const RareCase& c : {RareCase{R"({"RARE":0})", ""}, RareCase{R"({"RARE":-1})", ""}, RareCase{"{}", ""}})
        EXPECT_EQ(read<EquipMakeData>(c.json)->getRareStr(), c.stars) << c.json;
    // size() counts bytes and a star takes more than one, so the cap in stars is multiplied by the
    // byte length of a single star.
    EXPECT_EQ(read<EquipMakeData>(R"({"RARE":2147483647})")->getRareStr().size(),
              EquipMakeData::kMaxStars * std::string("\u2605").size());
    auto bare = read<EquipMakeData>("{}");
    // The default page here is empty, unlike the "/mypage/index" of the talk and recap records.
    EXPECT_EQ(bare->getResultUrl(), "");
    EXPECT_EQ(bare->getIsSuccess(), 0);
    EXPECT_EQ(bare->getMaterialNum(), 0);
}

TEST_F(FeatureRecordsTest, RefiningKeepsBeforeAndAfterValues) {
    // Speed falls from 12 to 10 here, so the record has to keep both values as sent and not order
    // or clamp them.
    auto refine = read<EquipRefineData>(
        R"({"M_EQ_NAME":"Fen Buckler","LV_MAX":10,"B_LV":3,"A_LV":4,"B_HP":1,"A_HP":2,"B_ATK":3,"A_ATK":4,
            "B_DEF":5,"A_DEF":6,"B_RE":7,"A_RE":8,"B_SPD":12,"A_SPD":10,"M_EQ_ID":3102})");
    EXPECT_EQ(refine->getName(), "Fen Buckler");
    EXPECT_EQ(refine->getMaxLv(), 10);
    EXPECT_EQ(refine->getEquipId(), 3102);
    // Collected in before/after pairs and compared as one list, so a failure prints all the values
    // together.
    const int values[] = {refine->getBeforeLv(),  refine->getAfterLv(),      refine->getBeforeHp(),
                          refine->getAfterHp(),   refine->getBeforeAtk(),    refine->getAfterAtk(),
                          refine->getBeforeDef(), refine->getAfterDef(),     refine->getBeforeRecover(),
                          refine->getAfterRecover(), refine->getBeforeSpd(), refine->getAfterSpd()};
    EXPECT_EQ(std::vector<int>(std::begin(values), std::end(values)),
              (std::vector<int>{3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 12, 10}));
}

TEST_F(FeatureRecordsTest, MissionStatesByNumberOnlyFromOneToNine) {
    // JSON true, the number 1 and the strings "1" and "true" all count as cleared, while the
    // string "0" does not.
    auto missions = read<BeginnerMissionData>(
        R"({"CLEAR_NO":3,"STATE1":true,"STATE2":"1","STATE3":1,"STATE9":"true","STATE4":"0","ALL_CLEAR":"true"})");
    EXPECT_EQ(missions->getClearNo(), 3);
    EXPECT_TRUE(missions->getAllClear());
    struct StateCase {
        int n;
        bool cleared;
    };
    // Despite the method's name, the argument is the mission number from 1 to 9 and not an index
    // from 0; 0, 10 and -1 answer false.
    for (const StateCase& c : {StateCase{0, false}, StateCase{1, true}, StateCase{2, true}, StateCase{3, true},
                               StateCase{4, false}, StateCase{9, true}, StateCase{10, false}, StateCase{-1, false}})
        EXPECT_EQ(missions->isClearStateWithIndex(c.n), c.cleared) << c.n;
    EXPECT_FALSE(read<BeginnerMissionData>("{}")->getAllClear());
}

TEST_F(FeatureRecordsTest, FusionSuccessFlagReadsAsABoolean) {
    struct FlagCase {
        const char* json;
        bool flag;
    };
    for (const FlagCase& c : {FlagCase{R"({"SUCCESS_FLG":true})", true}, FlagCase{R"({"SUCCESS_FLG":"1"})", true},
                              FlagCase{R"({"SUCCESS_FLG":"0"})", false}, FlagCase{"{}", false}})
        EXPECT_EQ(read<UnitMixData>(c.json)->getSuccessFlg(), c.flag) << c.json;
}

// "LV_NOW" 8 with "UP_LV" 2 gives rows for levels 8, 9 and 10. In "HP" the first entry is the
// starting value and the later ones are gains, so the rows hold 500, 520 and 520. "ATK" reads as
// 40, -2 and 0, giving 40, 38 and 38.
constexpr const char* kMixExample =
    R"({"UP_LV":2,"EXP":"100,250,400","EXP_FIRST":0,"BEFORE_EXP":50,"GET_EXP":300,"HP":"500,20,0",
        "ATK":"+40,-2x,abc","LV_NOW":8,"LV_MAX":10,"MATE_CARD_ID2":7})";

TEST_F(FeatureRecordsTest, FusionLevelTableSumsTheListsPerLevel) {
    auto mix = read<UnitMixData>(kMixExample);
    const std::vector<UnitMixData::lvData>& table = mix->getLvTable();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].level, 8);
    EXPECT_EQ(table[2].level, 10);
    // Experience is not added up like the stats; row 1 holds the second entry as sent.
    EXPECT_EQ(table[1].exp, 250);
    EXPECT_EQ(table[0].hp, 500);
    // The first entry is the starting value and no gain, so row 0 shows a plus of 0.
    EXPECT_EQ(table[0].hpPlus, 0);
    EXPECT_EQ(table[1].hp, 520);
    EXPECT_EQ(table[1].hpPlus, 20);
    EXPECT_EQ(table[2].hp, 520);
    EXPECT_EQ(table[2].hpPlus, 0);
    // Entries read from their leading sign and digits; none reads 0.
    EXPECT_EQ(table[0].atk, 40);
    EXPECT_EQ(table[1].atkPlus, -2);
    EXPECT_EQ(table[2].atk, 38);
    EXPECT_EQ(table[2].def, 0);  // no list
    // The argument is a level, not a row index: level 9 is row 1.
    EXPECT_EQ(mix->getLvData(9).hp, 520);
    EXPECT_EQ(mix->getLvData(42).level, 10);  // beyond the table: its last row
    EXPECT_EQ(mix->getMaterialId(1), 7);
    EXPECT_EQ(mix->getMaterialId(10), 0);
    EXPECT_EQ(mix->getMaterialId(-1), 0);
}

TEST_F(FeatureRecordsTest, FusionGaugeAmountsInSinglePrecision) {
    struct GaugeCase {
        const char* json;
        float start;
        float add;
        size_t rows;
    };
    // The start is ("BEFORE_EXP" - "EXP_FIRST") / (first "EXP" - "EXP_FIRST"), in the example 50 /
    // 100 = 0.5. The gain of 300 is then spent level by level: 50 fills the first (0.5), 150 the
    // second (1.0), and the remaining 100 cover 100 / 150 of the third. One unusable divisor, such
    // as 250 - 250 in the fifth case, makes both results 0, even though the first level alone
    // could be divided.
    const GaugeCase cases[] = {
        {kMixExample, 0.5f, 0.5f + 1.0f + 100.0f / 150.0f, 3},
        {R"({"UP_LV":0,"EXP":"200","EXP_FIRST":100,"BEFORE_EXP":150,"GET_EXP":25})", 0.5f, 0.25f, 1},
        // A negative "UP_LV" builds row 0 alone and adds nothing.
        {R"({"UP_LV":-1,"EXP":"200","EXP_FIRST":100,"BEFORE_EXP":150,"GET_EXP":25})", 0.5f, 0.0f, 1},
        // Divisors of 0 or below: neither a start nor an amount.
        {R"({"UP_LV":0,"EXP":"100","EXP_FIRST":100,"BEFORE_EXP":150,"GET_EXP":25})", 0.0f, 0.0f, 1},
        {R"({"UP_LV":2,"EXP":"100,250,250","EXP_FIRST":0,"BEFORE_EXP":50,"GET_EXP":300})", 0.0f, 0.0f, 3},
        // Entries missing from a short list read 0.
        {R"({"UP_LV":2,"EXP":"100","EXP_FIRST":0,"BEFORE_EXP":50,"GET_EXP":300})", 0.0f, 0.0f, 3},
        {"{}", 0.0f, 0.0f, 1},
    };
    for (const GaugeCase& c : cases) {
        auto mix = read<UnitMixData>(c.json);
        // Exact comparison of floats works because the expected values are written as the same
        // single-precision steps; another order of additions could differ in the last bit.
        EXPECT_EQ(mix->calcStartPer(), c.start) << c.json;
        EXPECT_EQ(mix->calcAddPer(), c.add) << c.json;
        EXPECT_EQ(mix->getLvTable().size(), c.rows) << c.json;
    }
    // Checks the example against a plain decimal, independent of how the table's expression is
    // rounded.
    EXPECT_NEAR(read<UnitMixData>(kMixExample)->calcAddPer(), 2.1667f, 1e-4f);
}

TEST_F(FeatureRecordsTest, FusionTableIsBoundedWhateverTheServerSays) {
    // "UP_LV" asks for over two billion rows, so the table is cut at kMaxLevelRows. "LV_NOW" lies
    // 47 below the largest int, so adding the row number would overflow from row 48 on.
    auto mix = read<UnitMixData>(R"({"UP_LV":2147483647,"LV_NOW":2147483600,"EXP":"1,2"})");
    EXPECT_EQ(mix->getLvTable().size(), static_cast<size_t>(UnitMixData::kMaxLevelRows));
    EXPECT_EQ(mix->getLvTable().back().level, 2147483647);  // saturated, never wrapped
    // "EXP" has two entries and the third reads 0, so the step from 2 to 0 is a negative divisor
    // and no amount is given.
    EXPECT_EQ(mix->calcAddPer(), 0.0f);
}

TEST_F(FeatureRecordsTest, EvolutionMessageLineBreaksAndMissingTexts) {
    // The message holds the three escaped breaks, \n, \r\n and \r; each has to come out as one
    // newline.
    auto evo = read<UnitEvolutionData>(
        R"({"MESSAGE":"one\\ntwo\\r\\nthree\\rfour","NAME":"Aldric","MATE_CNT":5,"MATE_CARD_ID5":55,"AFTER_RARE":3})");
    EXPECT_EQ(evo->getMessage(), "one\ntwo\nthree\nfour");
    EXPECT_EQ(evo->getName(), "Aldric");
    EXPECT_EQ(evo->getMaterialId(4), 55);
    // Materials are read at indexes 0 to 9; 10 and -1 answer 0.
    EXPECT_EQ(evo->getMaterialId(10), 0);
    EXPECT_EQ(evo->getMaterialId(-1), 0);
    auto bare = read<UnitEvolutionData>("{}");
    EXPECT_EQ(bare->getName(), "");
    EXPECT_EQ(bare->getMessage(), "");
    EXPECT_EQ(bare->getAfterRare(), 0);
    // Real control characters stay as they are.
    EXPECT_EQ(read<UnitEvolutionData>("{\"MESSAGE\":\"a\\tb\\nc\"}")->getMessage(), "a\tb\nc");
}

}  // namespace
