/*
 * Checks how two battle configs are filled from loosely typed data and what they keep when a value
 * is missing, of the wrong kind or an unsafe path. The attack type config reads a dictionary row,
 * taken from the built-in table or put together by hand; the boss config reads a plist that the
 * test first writes into the test assets. In both, a bad value costs its own field or list entry,
 * and the rest of the data is still read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleAttackTypeConfig.h"
#include "battle/BattleBossConfig.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

namespace {

using engine::RefArray;
using engine::RefDict;
using engine::StringValue;

RefArray* texts(std::initializer_list<const char*> values) {
    RefArray* a = RefArray::create();
    for (const char* v : values) a->append(StringValue::create(v));
    return a;
}

class BattleConfigTest : public EngineTest {
protected:
    // gtest builds a new fixture for each test, so nothing from another test's setup is left in
    // this object.
    engine::RefPtr<BattleAttackTypeConfig> config{BattleAttackTypeConfig::create()};
};

TEST_F(BattleConfigTest, TheBuiltInTableHasSixteenTypesReadLikeAFile) {
    RefDict* table = BattleAttackTypeConfig::createDefaultConfigData();
    ASSERT_EQ(table->count(), 16u);
    EXPECT_EQ(table->keys().front(), "Sword");
    EXPECT_EQ(table->keys().back(), "HorseSpear");
    config->setupWithData(table->getAs<RefDict>("HorseSpear"));
    EXPECT_EQ(config->getAttackType(), 16);
    EXPECT_EQ(config->getMotionFileNameBase(), "horse-base.json");
    EXPECT_EQ(config->getSubTextures(), std::vector<std::string>{"horse.png"});
    // The object still holds HorseSpear's row, including horse.png, so this second setup shows
    // whether old lists are emptied.
    config->setupWithData(table->getAs<RefDict>("Beast"));
    EXPECT_EQ(config->getDamageEffectNames(), (std::vector<std::string>{"Tackle", "Fang", "Claw"}));
    EXPECT_EQ(config->getDamageEffectSEMapNumbers(), (std::vector<int>{1230, 1231, 1232}));
    EXPECT_TRUE(config->getSubTextures().empty()) << "every field is reset first";
    EXPECT_FLOAT_EQ(config->getFaceIconScale().x, 1.0f);
}

TEST_F(BattleConfigTest, RowsTakeOnlyWellFormedValues) {
    RefDict* row = RefDict::create();
    row->set("AttackType", StringValue::create("3"));
    row->set("AttackMotion", engine::IntValue::create(5));
    row->set("BaseMotion", StringValue::create("../../secret.json"));
    row->set("Atlas", StringValue::create("axe.atlas"));
    RefArray* effects = texts({"Axe", "Fang"});
    // A boxed number among the texts is skipped, so two of the three entries come out.
    effects->append(engine::IntValue::create(1));
    row->set("DamageEffects", effects);
    row->set("DamageEffectSEs", texts({"1228", "-1"}));
    // In a list an unsafe path is left out, whereas the single BaseMotion name above is replaced
    // by a default.
    row->set("SubTextures", texts({"a.png", "/etc/b.png"}));
    row->set("FaceIconScaleXY", texts({"2"}));
    row->set("FaceIconPositionXY", texts({"4.5", "-3"}));
    config->setupWithData(row);
    EXPECT_EQ(config->getAttackType(), 3);
    EXPECT_EQ(config->getMotionFileNameAttack(), "") << "not a text";
    EXPECT_EQ(config->getMotionFileNameBase(), "base.json") << "an unsafe name falls back to the built-in one";
    EXPECT_EQ(config->getAtlasFileName(), "axe.atlas");
    EXPECT_EQ(config->getDamageEffectNames(), (std::vector<std::string>{"Axe", "Fang"}));
    EXPECT_EQ(config->getDamageEffectSEMapNumbers(), (std::vector<int>{1228, -1}));
    EXPECT_EQ(config->getSubTextures(), std::vector<std::string>{"a.png"});
    EXPECT_FLOAT_EQ(config->getFaceIconScale().x, 1.0f) << "one element keeps (1, 1)";
    EXPECT_FLOAT_EQ(config->getFaceIconPosition().x, 4.5f);
    EXPECT_FLOAT_EQ(config->getFaceIconPosition().y, -3.0f);
    EXPECT_NE(config->description().find("axe.atlas"), std::string::npos);
}

class BattleBossConfigTest : public EngineTest {
protected:
    // Each value in xml is a complete plist element and goes in unescaped. The file name is built
    // from the id that setup() is later given, so writeBoss() has to run first.
    void writeBoss(int id, const std::vector<std::pair<std::string, std::string>>& xml) {
        std::string body;
        for (const auto& e : xml) body += "<key>" + e.first + "</key>" + e.second;
        env.writeAsset("boss_conf/" + std::to_string(id) + ".plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + body +
                           "</dict></plist>");
    }
    engine::RefPtr<BattleBossConfig> boss{BattleBossConfig::create()};
};

TEST_F(BattleBossConfigTest, ABossFileGivesItsFormationEffectsAndSizes) {
    writeBoss(59001, {{"FormationFileName", "<string>dragon.plist</string>"},
                      {"EmargencyFilePath", "<string>ccbi/boss/Emergency.ccbi</string>"},
                      {"AddCCBs", "<dict><key>Front</key><array><string>ccbi/fx/a.ccbi</string></array></dict>"},
                      {"ATIconSizeRate", "<string>1.5</string>"},
                      {"ATIconAtlasFile", "<string>dragon-icon.atlas</string>"},
                      {"HPBarSizeRate", "<array><string>2.0</string><string>1.5</string></array>"}});
    ASSERT_TRUE(boss->setup(59001));
    EXPECT_EQ(boss->getBossMasterID(), 59001);
    EXPECT_EQ(boss->getFormationFileName(), "dragon.plist");
    EXPECT_EQ(boss->getEmargencyCCBPath(), "ccbi/boss/Emergency.ccbi");
    // ASSERT stops the test here on null, since the next line dereferences the pointer.
    ASSERT_NE(boss->getAddCCBsOfFrontEffect(), nullptr);
    EXPECT_EQ(boss->getAddCCBsOfFrontEffect()->count(), 1u);
    EXPECT_EQ(boss->getAddCCBsOfBackEffect(), nullptr) << "only the missing side is null";
    EXPECT_FLOAT_EQ(boss->getATIconSizeRate(), 1.5f);
    EXPECT_EQ(boss->getATIconAtlasFile(), "dragon-icon.atlas");
    EXPECT_FLOAT_EQ(boss->getHPBarScale().x, 2.0f);
    EXPECT_FLOAT_EQ(boss->getHPBarScale().y, 1.5f);
}

TEST_F(BattleBossConfigTest, MissingAndUnsafeValuesKeepTheDefaults) {
    writeBoss(7, {{"FormationFileName", "<string>../../etc/passwd</string>"},
                  {"HPBarSizeRate", "<array><string>3</string></array>"}});
    // Bad values do not make setup() fail; the missing file of boss 8 below does.
    ASSERT_TRUE(boss->setup(7));
    EXPECT_EQ(boss->getFormationFileName(), "");
    EXPECT_FLOAT_EQ(boss->getATIconSizeRate(), 0.0f);
    // One element is not enough for a pair, so the 3 is ignored and x stays at its default.
    EXPECT_FLOAT_EQ(boss->getHPBarScale().x, 1.2f);
    // With no AddCCBs dictionary at all, both sides are null.
    EXPECT_EQ(boss->getAddCCBsOfFrontEffect(), nullptr);
    EXPECT_EQ(boss->getAddCCBsOfBackEffect(), nullptr);

    // Emptied first, so that the path found in the log comes from the setup of boss 8.
    engine::Log::clear();
    EXPECT_FALSE(boss->setup(8));
    EXPECT_TRUE(engine::Log::contains("boss_conf/8.plist"));
    // The ID is stored even though setup() failed, so it does not prove that a file was loaded.
    EXPECT_EQ(boss->getBossMasterID(), 8);
}

}  // namespace
