/*
 * Checks what a character layer shows around a unit: its HP bar and number, damage totals, the
 * status row and the developer overlays. initHPLayers builds the group on the info layer and
 * setupHPLayers fills it from the unit, so the tests call them in that order whenever the unit or
 * its pictures change. Number and overlay switches come from the shared settings and are read when
 * the set-up methods run, so a test stores them first. Party units are 1 and 2 and enemies 7 and
 * 8; enemies are drawn mirrored.
 */
#include <gtest/gtest.h>

#include <string>

#include "CharacterStageSupport.h"
#include "PresentationAssets.h"
#include "app/data/DataConverter.h"
#include "app/data/DebugSwitches.h"
#include "app/widgets/SpriteBar.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleEnums.h"
#include "battle/Character.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/ColorLayer.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Settings.h"
#include "engine/text/TextLabel.h"

using chartest::CharacterStageTest;

namespace {

// The bar pictures have to be wide enough for the fill areas tested below: 37 + 163 = 200 on the
// first, and 62 + 308 = 370 of 380 on the second. Gauges and marks are numbered 1 to 6.
void writeHPPictures(engine::EngineTestEnv& env) {
    presentation::writeFontsAndBars(env);
    env.writeAsset("images/battle/bar_v2.png", engine::Fixtures::pngHeader(200, 40));
    env.writeAsset("images/battle/bar_v3.png", engine::Fixtures::pngHeader(380, 40));
    for (int a = 1; a <= 6; ++a) {
        env.writeAsset("images/common/gage" + std::to_string(a) + ".png", engine::Fixtures::pngHeader(160, 20));
        env.writeAsset("images/common/attr_mark" + std::to_string(a) + ".png", engine::Fixtures::pngHeader(64, 64));
    }
}

// Character stage whose HP groups are rebuilt once their pictures exist. Tests may change a unit
// and build its group again.
class HPDisplayTest : public CharacterStageTest {
protected:
    void SetUp() override {
        CharacterStageTest::SetUp();
        writeHPPictures(env);
        // Built again now that the pictures exist, as a wave's set-up does.
        for (unsigned n : {1u, 2u, 7u, 8u}) {
            layer(n)->initHPLayers(layer(n)->getInfoLayer(), unit(n));
            layer(n)->setupHPLayers(unit(n));
        }
    }
    // The cast is unchecked, so it holds just for layers whose group has been built; the first
    // test makes sure of that for one unit of each side.
    SpriteBar* bar(unsigned n) { return static_cast<SpriteBar*>(layer(n)->getHpBar()); }
    std::string label(unsigned n) { return static_cast<VQLabelBMFont*>(layer(n)->getHPLabel())->getString(); }
    // A hit as the layer receives it. The value is positive for recoveries too; the type decides
    // the sign of what is shown.
    static engine::RefDict* hit(int value, int type = BattleActionResultData::TYPE_DAMAGE, bool critical = false) {
        engine::RefDict* d = engine::RefDict::create();
        d->set("damage_value", engine::IntValue::create(value));
        d->set("DamageType", engine::IntValue::create(type));
        d->set("is_critical", engine::BoolValue::create(critical));
        return d;
    }
};

}  // namespace

TEST_F(HPDisplayTest, TheGroupIsBuiltOnTheInfoLayer) {
    for (unsigned n : {1u, 7u}) {
        ASSERT_NE(bar(n), nullptr) << n;
        EXPECT_EQ(bar(n)->getParent(), layer(n)->getInfoLayer());
        EXPECT_EQ(layer(n)->getAttrIcon()->getParent(), layer(n)->getInfoLayer());
        // The bar runs up to the unit's highest HP, so its fill can be set straight from HP values
        // without turning them into a share.
        EXPECT_FLOAT_EQ(bar(n)->getMaxValue(), static_cast<float>(unit(n)->getHPMax()));
        // The enemy's number is kept up to date as well, although it is hidden below.
        EXPECT_EQ(label(n), std::to_string(unit(n)->getHP()));
        EXPECT_FLOAT_EQ(layer(n)->getAttrIcon()->getScale(), 0.25f);
    }
    EXPECT_FLOAT_EQ(bar(1)->getScaleX(), 0.6f);
    // The minus sign does the mirroring; the size is the same 0.6.
    EXPECT_FLOAT_EQ(bar(7)->getScaleX(), -0.6f);  // enemies mirrored
    EXPECT_EQ(bar(1)->getBarRect(), engine::Rect(37, 12, 163, 23));
    // Party labels show; enemy labels hide in a normal battle.
    EXPECT_TRUE(layer(1)->getHPLabel()->isVisible());
    EXPECT_FALSE(layer(7)->getHPLabel()->isVisible());
}

TEST_F(HPDisplayTest, UpdatesShowTheModelOrTheChangeClamped) {
    unit(1)->setHP(40);
    // A change of 0 shows the model's HP. Any other change here is added to the number already
    // shown.
    layer(1)->updateHP(0);
    EXPECT_EQ(label(1), "40");
    layer(1)->updateHP(-30);
    EXPECT_EQ(label(1), "10");
    // 10 - 30 would be -20, but the display stops at 0. That 0 is what the next change starts
    // from, so adding 25 gives 25 and not 5.
    layer(1)->updateHP(-30);
    EXPECT_EQ(label(1), "0");  // never below 0
    EXPECT_FLOAT_EQ(bar(1)->getCurrentValue(), 0.0f);
    layer(1)->updateHP(25);
    EXPECT_EQ(label(1), "25");
}

TEST_F(HPDisplayTest, EnemyNumbersShowWithTheSwitchOnlyInDeveloperBuilds) {
    engine::Settings::shared().presetBool("def_battle_enemy_parameters", true);
    // The group was built before the switch was stored, so the label is set up once more to read
    // it.
    layer(7)->setupHPLabel();
#ifdef VQ_DEV_TOOLS
    EXPECT_TRUE(layer(7)->getHPLabel()->isVisible());
    EXPECT_EQ(layer(7)->getHPLabel()->getAnchorPoint(), engine::Vec2(0, 0));
    // An enemy's number starts at the left edge of its bar, measured by the bounding box because
    // the bar itself is mirrored.
    EXPECT_FLOAT_EQ(layer(7)->getHPLabel()->getPositionX(), bar(7)->boundingBox().origin.x);
#else
    EXPECT_FALSE(layer(7)->getHPLabel()->isVisible());
#endif
}

TEST_F(HPDisplayTest, ThreeHitsAddUpAndARecoveryShowsNegative) {
    // Clears the running total, so that the sums below start from 0.
    layer(7)->resetDamages();
    const int totals[] = {100, 200, 300};
    for (int total : totals) {
        engine::RefDict* d = hit(100);
        // The answer is this hit alone, while the running total is written back into the
        // dictionary: 100, then 200, then 300. That is why a new dictionary is made for each hit.
        EXPECT_EQ(layer(7)->playDamageEffect(d), 100);
        EXPECT_EQ(DataConverter::toInt(d->get("damage_value_total")), total);
    }
    EXPECT_EQ(layer(7)->getTotalDamage(), 300);
    // This one holds the last hit and not the sum.
    EXPECT_EQ(layer(7)->getAddDamage(), 100);
    layer(1)->resetDamages();
    // Being critical does not change the value or its sign: a recovery of 50 still gives -50.
    EXPECT_EQ(layer(1)->playDamageEffect(hit(50, BattleActionResultData::TYPE_RECOVERY, true)), -50);
    EXPECT_EQ(layer(1)->playDamageEffect(hit(7, BattleActionResultData::TYPE_RECOVERY_MP)), -7);
}

TEST_F(HPDisplayTest, ADictionaryWithoutValueOrTypeShowsZeroDamage) {
    layer(7)->resetDamages();
    engine::RefDict* empty = engine::RefDict::create();
    EXPECT_EQ(layer(7)->playDamageEffect(empty), 0);
    // The total is written even when the dictionary came in empty, so a reader finds 0 instead of
    // a missing key.
    EXPECT_EQ(DataConverter::toInt(empty->get("damage_value_total")), 0);
    EXPECT_EQ(layer(7)->playDamageEffect(nullptr), 0);
    engine::RefDict* unknown = hit(12);
    // An effect name that cannot be found costs the effect and not the number.
    unknown->set("Effect", engine::StringValue::create("no-such-effect"));
    EXPECT_EQ(layer(7)->playDamageEffect(unknown), 12);  // numbers still shown
}

TEST_F(HPDisplayTest, AilmentTicksShowPoisonAndRegenerationOnly) {
    layer(7)->resetDamages();
    layer(7)->playAbnormalStatusEffect(unit(7), ABNORMAL_EFFECT_TYPE_POISON, 30);
    EXPECT_EQ(layer(7)->getTotalDamage(), 30);
    // A regeneration tick adds to the same total, 30 + 20 = 50, although playDamageEffect gives
    // recoveries back as negative.
    layer(7)->playAbnormalStatusEffect(unit(7), ABNORMAL_EFFECT_TYPE_REGENERATION, 20);
    EXPECT_EQ(layer(7)->getTotalDamage(), 50);
    // Sleep has no number to show, and without a unit there is nothing to show it on, so both 99s
    // leave the total at 50.
    layer(7)->playAbnormalStatusEffect(unit(7), ABNORMAL_EFFECT_TYPE_SLEEP, 99);
    layer(7)->playAbnormalStatusEffect(nullptr, ABNORMAL_EFFECT_TYPE_POISON, 99);
    EXPECT_EQ(layer(7)->getTotalDamage(), 50);
}

TEST_F(HPDisplayTest, TheUnusedDamageReportFreesOneDamageKey) {
    // The same name is registered twice on purpose. One report takes away one entry, so two hits
    // that play at once need two reports.
    layers()->addPlayingDirectionKey("Damage");
    layers()->addPlayingDirectionKey("Damage");
    layer(7)->finishedDamageEffect();
    EXPECT_EQ(keys(), std::vector<std::string>{"Damage"});
}

TEST_F(HPDisplayTest, AppliedDropsAreShownOnceAndCleared) {
    // An enemy shows its status row, mirrored; a unit shows its own on its panel.
    ASSERT_NE(layer(7)->getAddedSTEffectsLayer(), nullptr);
    // The row has the same mirrored 0.6 as the enemy's bar.
    EXPECT_FLOAT_EQ(layer(7)->getAddedSTEffectsLayer()->getScaleX(), -0.6f);
    EXPECT_EQ(layer(1)->getAddedSTEffectsLayer(), nullptr);
    layer(1)->updateForAppliedDropItems();  // nothing applied: nothing happens
    EXPECT_TRUE(unit(1)->getAppliedDropItems().empty());
}

TEST_F(HPDisplayTest, DebugOverlaysAreMadeOnceAndOnlyInDeveloperBuilds) {
    for (const char* key : {"def_battle_character_touch_rect", "def_battle_character_wait",
                            "def_battle_character_elapsed_turn", "def_battle_character_buff_and_st"}) {
        engine::Settings::shared().presetBool(key, true);
    }
    layer(7)->setupDebugOverlays();
    // Called twice because a second set-up must find the overlays already there and add none.
    layer(7)->setupDebugOverlays();
    engine::Node* info = layer(7)->getInfoLayer();
    // Counts children by tag, where getChildByTag would give one node and hide a double. Each
    // comparison adds 0 or 1.
    auto count = [](engine::Node* node, int tag) {
        int n = 0;
        for (engine::Node* child : node->getChildren()) n += child->getTag() == tag;
        return n;
    };
#ifdef VQ_DEV_TOOLS
    // The touch rectangle hangs on the character layer itself; the text overlays hang on the info
    // layer.
    EXPECT_EQ(count(layer(7), BattleCharacterLayer::kDebugTouchRectTag), 1);
    for (int tag : {BattleCharacterLayer::kDebugWaitTag, BattleCharacterLayer::kDebugElapsedTurnTag,
                    BattleCharacterLayer::kDebugBuffAndAbnormalTag}) {
        EXPECT_EQ(count(info, tag), 1) << tag;
    }
    unit(7)->setATStatus(BattleCharacter::AT_STATUS_QUEUED);
    unit(7)->setWait(123.0f);
    // Zero seconds pass, so the texts are written anew while the wait stays at 123.
    layer(7)->update(0);
    auto* wait = static_cast<engine::TextLabel*>(info->getChildByTag(BattleCharacterLayer::kDebugWaitTag));
    // rfind with position 0 can match just at the start, so this checks the beginning of the text
    // and leaves the number after [R] open.
    EXPECT_EQ(wait->getString().rfind("[W] 123 [R] ", 0), 0u);
    // Yellow marks a unit whose action is queued.
    EXPECT_EQ(wait->getColor(), (engine::Rgb8{255, 255, 0}));
    auto* turns = static_cast<engine::TextLabel*>(info->getChildByTag(BattleCharacterLayer::kDebugElapsedTurnTag));
    EXPECT_EQ(turns->getString(), "[T] " + std::to_string(unit(7)->getElapsedTurn()));
#else
    EXPECT_EQ(count(layer(7), BattleCharacterLayer::kDebugTouchRectTag), 0);
    EXPECT_EQ(info->getChildByTag(BattleCharacterLayer::kDebugWaitTag), nullptr);
#endif
}

// A special boss can have a longer bar, chosen by its configuration. A first number of 0.7 gives
// the long one; 0.5 in that place gives the ordinary one, even with 0.6 after it.
TEST_F(HPDisplayTest, AWideBarBossGetsTheLongBarAndItsMarkFurtherIn) {
    struct Case {
        const char* scale;  // the configuration's HP bar size rate
        const char* bar;
        engine::Rect rect;
        float markOffset;
    };
    const Case cases[] = {
        {"<string>0.7</string><string>0.5</string>", "bar_v3.png", engine::Rect(62, 12, 308, 23), 28},
        {"<string>0.5</string><string>0.6</string>", "bar_v2.png", engine::Rect(37, 12, 163, 23), 14},
    };
    int id = 59100;
    for (const Case& c : cases) {
        // Each case has its own id, 59101 and 59102, used both as the file's name and as the card
        // id in the record, which is how the boss finds its configuration.
        ++id;
        env.writeAsset("boss_conf/" + std::to_string(id) + ".plist",
                       std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>HPBarSizeRate</key><array>") +
                           c.scale + "</array></dict></plist>");
        BattleCharacter* boss = unit(7);
        engine::RefDict* record = engine::RefDict::create();
        record->set("sboss_type", engine::StringValue::create("golem"));
        record->set("m_card_id", engine::IntValue::create(id));
        boss->getCharacterData()->setupWithData(record);
        // Comes after setupWithData because it needs the boss type and card id from the record,
        // and before the layers are built because the bar is chosen then.
        boss->setupSpecialBoss();
        ASSERT_TRUE(boss->isSpecialBoss()) << id;
        layer(7)->initHPLayers(layer(7)->getInfoLayer(), boss);
        layer(7)->setupHPLayers(boss);
        EXPECT_EQ(bar(7)->getBarRect(), c.rect) << id;
        engine::Sprite* frame = bar(7)->getBarSprite();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->getTexture(), nullptr);
        EXPECT_NE(frame->getTexture()->path().find(c.bar), std::string::npos) << id;
        // An enemy's mark mirrors the offset from the bar's left edge.
        const engine::Rect box = bar(7)->boundingBox();
        // With the bar's left edge at x, the mark stands at -(x + 28) for the long bar and -(x +
        // 14) for the ordinary one.
        EXPECT_FLOAT_EQ(layer(7)->getAttrIcon()->getPositionX(), -(box.origin.x + c.markOffset)) << id;
    }
}

TEST_F(HPDisplayTest, EnemyNumbersShowLeftAnchoredInPlayerVersusPlayer) {
    // The last argument makes this a battle between players. The units are built anew, so the
    // layer is given its unit again before the HP group is rebuilt.
    build({record(), record()}, {record(), record()}, {}, 1);
    ASSERT_TRUE(BattleSystem::sharedSystem()->isPVP());
    layer(7)->setupWithCharacter(unit(7));
    layer(7)->initHPLayers(layer(7)->getInfoLayer(), unit(7));
    layer(7)->setupHPLayers(unit(7));
    // Here the enemy's number shows without any switch.
    EXPECT_TRUE(layer(7)->getHPLabel()->isVisible());
    EXPECT_EQ(layer(7)->getHPLabel()->getAnchorPoint(), engine::Vec2(0, 0));
    const engine::Rect box = bar(7)->boundingBox();
    EXPECT_EQ(layer(7)->getHPLabel()->getPosition(), engine::Vec2(box.origin.x, box.origin.y + 12));
    EXPECT_EQ(label(7), std::to_string(unit(7)->getHP()));
}

#ifdef VQ_DEV_TOOLS
TEST_F(HPDisplayTest, TheBuffAndAilmentOverlayListsBuffsThenAilmentsInTheirOrder) {
    engine::Settings::shared().presetBool("def_battle_character_buff_and_st", true);
    engine::Settings::shared().presetBool("def_battle_character_touch_rect", true);
    layer(7)->setupDebugOverlays();
    auto* text = static_cast<engine::TextLabel*>(
        layer(7)->getInfoLayer()->getChildByTag(BattleCharacterLayer::kDebugBuffAndAbnormalTag));
    ASSERT_NE(text, nullptr);
    // The word is a placeholder from the set-up and is replaced at the first update.
    EXPECT_EQ(text->getString(), "buff");
    EXPECT_EQ(text->getAnchorPoint(), engine::Vec2(0.5f, 0));
    // The text is a child of the info layer, so the character layer's own position has to be
    // added. The touch rectangle below is a child of the character layer and needs just its
    // offset.
    EXPECT_EQ(text->getPosition(), layer(7)->getPosition() + engine::Vec2(0, 60));

    // Only an ailment: each ailment line starts on a new line.
    BattleAbnormalEffect* poison = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_POISON);
    poison->setEffectValue(12);
    poison->setEffectiveTurn(3);
    unit(7)->addAbnormalEffect(poison);
    layer(7)->updateDisplayBuffAndAbnormal(layer(7)->getInfoLayer());
    // With no buff before it, the line break that opens an ailment line comes first in the text.
    // 12 is the effect's value and 3 the turns left.
    EXPECT_EQ(text->getString(), "\n[Po] 12 : 3 ");

    // Speed by wait, attack by turns: listed attack first, the ailments after.
    BattleBuffEffect* speed = BattleBuffEffect::create(BUFF_EFFECT_TYPE_SPEED);
    speed->setEffectValue(10);
    speed->setEffectiveWait(250.0f);
    // Speed is added before attack and still listed after it, so the order comes from the kind of
    // buff and not from when it was added.
    unit(7)->addBuffEffect(speed);
    BattleBuffEffect* attack = BattleBuffEffect::create(BUFF_EFFECT_TYPE_ATTACK);
    attack->setEffectValue(20);
    attack->setEffectiveTurn(2);
    unit(7)->addBuffEffect(attack);
    layer(7)->updateDisplayBuffAndAbnormal(layer(7)->getInfoLayer());
    // A buff line shows the unit's value with the buff applied, not the 20 or 10 set above. Square
    // brackets mark an effect counted in turns and round ones an effect counted in wait.
    const std::string expected = "[At] " + std::to_string(unit(7)->getAttackWithApplyBuffEffect()) + " : 2 \n(Sp) " +
                                 std::to_string(static_cast<int>(unit(7)->getAgilityWithApplyBuffEffect())) +
                                 " : 250 \n[Po] 12 : 3 ";
    EXPECT_EQ(text->getString(), expected);

    // The touch rectangle flashes darker and back.
    auto* shade = dynamic_cast<engine::ColorLayer*>(layer(7)->getChildByTag(BattleCharacterLayer::kDebugTouchRectTag));
    ASSERT_NE(shade, nullptr);
    // 120 wide from x = -60, so the rectangle is centred on the unit and reaches from 10 below its
    // position to 110 above it.
    EXPECT_EQ(shade->getPosition(), engine::Vec2(-60, -10));
    EXPECT_EQ(shade->getContentSize(), engine::Size(120, 120));
    layer(7)->touchedActionOfTouchRect(layer(7));
    EXPECT_EQ(shade->numberOfRunningActions(), 1u);
    frames(15);  // half way: darker
    EXPECT_LT(shade->getColor().r, 255);
    // 35 frames in all are 1.17 s, more than the full second the flash takes.
    frames(20);  // 0.5 s each way
    EXPECT_EQ(shade->numberOfRunningActions(), 0u);
    EXPECT_EQ(shade->getColor(), (engine::Rgb8{255, 0, 255})) << "back to magenta, green clamped at 0 on the way";
    // A second touch during the flash starts it again and still ends on magenta.
    layer(7)->touchedActionOfTouchRect(layer(7));
    frames(10);
    // This touch comes after 0.33 s, while the colour is still on its way down. The running flash
    // has to be replaced and not joined by a second one, and the new one must not take the
    // half-dark colour as the one to return to.
    layer(7)->touchedActionOfTouchRect(layer(7));
    EXPECT_EQ(shade->numberOfRunningActions(), 1u);
    frames(35);
    EXPECT_EQ(shade->getColor(), (engine::Rgb8{255, 0, 255}));
}
#endif

// All switches are stored as on, and still a release build must show none of it.
TEST_F(HPDisplayTest, AReleaseBuildHidesEnemyNumbersAndMakesNoOverlaysWhateverIsStored) {
    for (const char* key : {"def_battle_enemy_parameters", "def_battle_character_touch_rect", "def_battle_character_wait",
                            "def_battle_character_elapsed_turn", "def_battle_character_buff_and_st"}) {
        engine::Settings::shared().presetBool(key, true);
    }
    DebugSwitches::simulateReleaseBuildForTests(true);
    layer(7)->setupHPLabel();
    layer(7)->setupDebugOverlays();
    // Switched back before the checks, so that the shared setting does not reach the tests that
    // follow. The label and overlays were decided by the two calls above and stay as they are.
    DebugSwitches::simulateReleaseBuildForTests(false);
    EXPECT_FALSE(layer(7)->getHPLabel()->isVisible());
    EXPECT_EQ(layer(7)->getChildByTag(BattleCharacterLayer::kDebugTouchRectTag), nullptr);
    for (int tag : {BattleCharacterLayer::kDebugWaitTag, BattleCharacterLayer::kDebugElapsedTurnTag,
                    BattleCharacterLayer::kDebugBuffAndAbnormalTag}) {
        EXPECT_EQ(layer(7)->getInfoLayer()->getChildByTag(tag), nullptr) << tag;
    }
    // The simulated release build has no effect on the party's own numbers.
    EXPECT_TRUE(layer(1)->getHPLabel()->isVisible()) << "party numbers always show";
}
