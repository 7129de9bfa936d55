/*
 * Checks the result body a battle leaves for the server: its keys and their order, which values
 * are plain and which Base64, and how the totals are summed. Tests set up HP and damage, have the
 * body written either by a direct makePostData or by running the game over phase, and then read it
 * back through PostData. The values are strings throughout.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BattleSystemTestSupport.h"
#include "app/server/Base64.h"
#include "app/data/GameSettings.h"
#include "app/server/PostData.h"
#include "battle/ATManager.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleStageData.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

namespace {

using S = BattleSystem;

class BattleResultPostTest : public BattleSystemTest {
protected:
    // Loads the body anew on each call, so a test sees what was written last. The next call
    // destroys the PostData the dictionary came from, so use the result at once and do not keep
    // it.
    engine::RefDict* post() {
        body_.reset(PostData::createWithLoadData());
        return body_->getPostDatas();
    }
    // An absent key becomes a visible text instead of a null access, so the comparison fails with
    // a readable message.
    std::string value(const char* key) {
        auto* v = post()->getAs<engine::StringValue>(key);
        return v ? v->value() : "<missing>";
    }
    std::string decoded(const char* key) {
        std::string out;
        return base64DecodeText(value(key), out) ? out : "<not Base64>";
    }
    void prepareParty() {
        BattleDataManager* d = data();
        // Party: 1200, 0 (fallen), 900, 1000, 950 (now 800), bench 1300; each took some damage.
        d->getCharacterByNumber(2)->receiveDamage(100000);
        d->getCharacterByNumber(3)->receiveDamage(100);
        d->getCharacterByNumber(7)->receiveDamage(250);
        d->getCharacterByNumber(8)->receiveDamage(100000);
        d->getStageData()->setHitCountMax(17);
        GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 2);
    }

    std::unique_ptr<PostData> body_;
};

TEST_F(BattleResultPostTest, AClearWritesEveryKeyInOrderWithItsForm) {
    startBattle(fixture("battle_normal.json"));
    for (int i = 0; i < 40; ++i) step();
    prepareParty();
    // Both totals are read right before the body is written. A step in between would move them on
    // and the texts below would no longer match.
    double totalWait = system()->getATManager()->getTotalProgressWait();
    float totalTime = system()->getEndMonitor()->getElapsedTimeTotal();
    system()->makePostData(S::RESULT_CLEAR);

    EXPECT_EQ(post()->keys(), (std::vector<std::string>{"key", "total_wait", "total_time", "result", "comb",
                                                        "damage_comb", "continue_num", "damage", "rest_hp",
                                                        "my_hp_rest", "vs_hp_rest", "my_damage", "vs_damage",
                                                        "my_alives", "vs_alives"}));
    char text[32];
    EXPECT_EQ(value("key"), "7f3a9c21e4b0d5a8");
    // Rounds to a whole number without a decimal point, the form expected in the body.
    std::snprintf(text, sizeof text, "%.0f", totalWait);
    EXPECT_EQ(value("total_wait"), text);
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(totalTime));
    EXPECT_EQ(value("total_time"), text);
    EXPECT_EQ(value("result"), "1");
    EXPECT_EQ(value("comb"), "17");
    EXPECT_EQ(value("damage_comb"), "0");
    EXPECT_EQ(value("continue_num"), "2");
    EXPECT_EQ(decoded("damage"), "0") << "the first wave has no special boss";
    EXPECT_EQ(decoded("rest_hp"), "0");
    // Makes 5100. The bench unit counts as well, and the fallen one adds 0.
    EXPECT_EQ(decoded("my_hp_rest"), std::to_string(1200 + 0 + 800 + 1000 + 800 + 1300));
    // Makes 1050: enemy 7 has 350 left, enemy 8 is dead and enemy 9 is untouched.
    EXPECT_EQ(decoded("vs_hp_rest"), std::to_string(600 - 250 + 0 + 700));
    EXPECT_EQ(decoded("my_damage"), std::to_string(250 + 100000)) << "what the enemies took, as dealt";
    // The fifth unit came in with 800 of its 950 HP. Those missing 150 are not damage of this
    // battle and stay out of the sum.
    EXPECT_EQ(decoded("vs_damage"), std::to_string(100000 + 100)) << "what the party took";
    // One digit per character in number order after the mark, 1 for standing and 0 for fallen. The
    // 0 in second place is unit 2.
    EXPECT_EQ(decoded("my_alives"), "#101111");
    EXPECT_EQ(decoded("vs_alives"), "#101");
}

TEST_F(BattleResultPostTest, GivingUpPostsNoPartyHPButKeepsWhoWasStanding) {
    startBattle(fixture("battle_normal.json"));
    prepareParty();
    data()->setGiveUpFlag(true);
    // Only asks for the phase; the step after it carries it out and writes the body.
    system()->changePhase(S::PHASE_GAME_OVER_INIT);
    step();
    EXPECT_EQ(value("result"), "9");
    EXPECT_EQ(decoded("my_hp_rest"), "0");
    // Giving up sets the party's HP to 0, yet only unit 2 shows as fallen, so the standing digits
    // must be settled before the HP is cleared.
    EXPECT_EQ(decoded("my_alives"), "#101111");
    EXPECT_EQ(data()->getCharacterByNumber(1)->getHP(), 0);
    EXPECT_TRUE(data()->getStageData()->isBattleEnded());
    EXPECT_FALSE(system()->getInBattleFlag());
}

TEST_F(BattleResultPostTest, TheLastWavesSpecialBossReportsItsDamageAndHP) {
    startBattle(fixture("battle_normal.json"));
    // Moves the index from 0 to 2, the third wave. The characters of that wave are there only
    // after setupStageStart.
    data()->getStageData()->addNextStageIndex();
    data()->getStageData()->addNextStageIndex();
    data()->setupStageStart();
    BattleCharacter* boss = data()->getSpecialBossByStageIndex(2);
    ASSERT_NE(boss, nullptr);
    boss->receiveDamage(1234);
    system()->makePostData(S::RESULT_DRAW);
    EXPECT_EQ(value("result"), "2");
    EXPECT_EQ(decoded("damage"), "1234");
    EXPECT_EQ(decoded("rest_hp"), std::to_string(5000 - 1234));
    EXPECT_EQ(decoded("vs_alives"), "#11");
}

TEST_F(BattleResultPostTest, HugePartiesSumWithoutOverflow) {
    startBattle(fixture("battle_normal.json"));
    // Each value still fits a 32-bit int, whose limit is 2147483647, but two of them together
    // already do not. The six add up to 12000000000.
    for (unsigned n = 1; n <= 6; ++n) data()->getCharacterByNumber(n)->setHP(2000000000);
    system()->makePostData(S::RESULT_CLEAR);
    EXPECT_EQ(decoded("my_hp_rest"), "12000000000");
}

}  // namespace
