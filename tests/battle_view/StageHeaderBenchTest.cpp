/*
 * Builds whole battle stages from small records and checks what the stage shows and reports: the
 * header with its counters and controls, the staggered entries, the bench icon, the party status
 * banner, and the motions and labels around them. Slots 0 to 5 hold units and slots from 6 on hold
 * enemies, while unit numbers start at 1, so unit n begins in slot n - 1. Pictures and switches
 * are put in place before makeStage, because the stage reads them while it is built. A test then
 * changes the model, calls one stage operation and steps frames, 30 to the second. Table tests
 * rebuild the fixture after each row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "StageLayerFixture.h"
#include "app/data/DebugSwitches.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattlePartyStatus.h"
#include "battle/BattleStageData.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleEffectIDs.h"
#include "battle_view/BattleEnemyLayer.h"
#include "battle_view/BattleLayerEffect.h"
#include "battle_view/BattleProgressController.h"
#include "battle_view/BattleUnitStatusIcon.h"
#include "battle_view/MotionID.h"
#include "engine/core/Values.h"
#include "engine/ui/Button.h"

using engine::Vec2;

namespace {

using Icon = BattleUnitStatusIcon;

class StageHeaderBenchTest : public StageLayerTest {
protected:
    static engine::RefDict* withAttribute(int attribute) {
        return record({{"attribute", engine::IntValue::create(attribute)}});
    }
    // An enemy record with its drops (read only from boss-flagged records).
    static engine::RefDict* dropper(int point, int mana, int boxId, int rare) {
        // The value here is 0, and the tests below still see these drops counted, so the flag need
        // not be non-zero for that.
        return record({{"is_boss", engine::IntValue::create(0)},
                       {"point", engine::IntValue::create(point)},
                       {"mana", engine::IntValue::create(mana)},
                       {"drop_item_id", engine::IntValue::create(boxId)},
                       {"drop_item_rare", engine::IntValue::create(rare)}});
    }
};

// Null unless the bench list holds exactly one entry and that entry is an icon, so a second icon
// added by mistake also fails the callers' ASSERT.
Icon* benchIcon(BattleStageLayer* stage) {
    engine::RefArray* bench = stage->getBenchWarmers();
    return bench && bench->count() == 1 ? dynamic_cast<Icon*>(bench->at(0)) : nullptr;
}

// Gives -1 when the layer plays no entry motion. A real delay starts at 0, so the two cannot be
// mixed up.
float entryDelay(BattleCharacterLayer* layer) {
    BattleCharacterMotion* motion = layer->getMotion();
    if (!motion || motion->getID() != MOTION_ID_ENTRY) return -1;
    return motion->getDelay();
}

}  // namespace

// --- Header

TEST_F(StageHeaderBenchTest, HeaderHoldsPictureCountersAndControlsAtTheirPlaces) {
    makeStage(2, 1);
    BattleStageHeaderLayer* header = stage->getHeaderLayer();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getParent(), stage.get());
    EXPECT_EQ(header->getLocalZOrder(), 1000);
    const engine::Size size = stage->getVisibleSizeForFitTop();
    EXPECT_EQ(header->getContentSize(), engine::Size(640, 90));
    EXPECT_EQ(header->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(header->ignoresAnchorPointForPosition());
    // The anchor is the centre and the header is 90 high, so 45 below the top puts its upper edge
    // on the top of the visible area.
    EXPECT_EQ(header->getPosition(), Vec2(size.width * 0.5f, size.height - 45));

    BattleProgressController* controller = stage->getProgressController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller, header->getProgressController());
    EXPECT_EQ(controller->getPosition(), Vec2(410, 52));
    EXPECT_EQ(controller->getContentSize(), engine::Size(200, 90));

    struct Counter {
        engine::Node* node;
        Vec2 at;
    };
    const Counter counters[] = {{stage->getSilverCoinLayer(), Vec2(126, 42)},
                                {stage->getManaLayer(), Vec2(266, 42)},
                                {stage->getTreasureBoxLayer(), Vec2(386, 42)}};
    for (const Counter& c : counters) {
        ASSERT_NE(c.node, nullptr);
        EXPECT_EQ(c.node->getParent(), header);
        EXPECT_EQ(c.node->getPosition(), c.at);
        EXPECT_EQ(c.node->getLocalZOrder(), 1001);
    }
    EXPECT_EQ(controller->getLocalZOrder(), 1001);
    // The picture is only there when it loads; the pack's is checked below.
    if (engine::Sprite* picture = header->getBGSprite()) {
        // Half its own size puts the lower left corner of a centre-anchored picture on the
        // header's origin.
        EXPECT_EQ(picture->getPosition(),
                  Vec2(picture->getContentSize().width / 2, picture->getContentSize().height / 2));
    }
}

TEST_F(StageHeaderBenchTest, HeaderPictureLoadsWhenPresentAndGoesInPlayerVersusPlayer) {
    // Has to exist before makeStage, since the header loads it while the stage is built.
    env.writeAsset("images/battle/battle-menu_haeder.png", engine::Fixtures::pngHeader(640, 90));
    makeStage({record()}, {record()}, 1);
    ASSERT_TRUE(BattleSystem::sharedSystem()->isPVP());
    BattleStageHeaderLayer* header = stage->getHeaderLayer();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->getBGSprite(), nullptr);
    // The header still hands the picture out, but it hangs on no parent and so is not drawn.
    EXPECT_EQ(header->getBGSprite()->getParent(), nullptr);
    for (engine::Node* counter :
         {static_cast<engine::Node*>(stage->getSilverCoinLayer()), static_cast<engine::Node*>(stage->getManaLayer()),
          static_cast<engine::Node*>(stage->getTreasureBoxLayer())}) {
        ASSERT_NE(counter, nullptr);
        EXPECT_FALSE(counter->isVisible());
        // The counters are hidden in two ways, by visibility and by a zero scale, and both are
        // checked.
        EXPECT_EQ(counter->getScaleX(), 0.0f);
    }
    ASSERT_NE(stage->getProgressController(), nullptr);
    EXPECT_TRUE(stage->getProgressController()->isVisible());
    EXPECT_EQ(stage->getProgressController()->getParent(), header);
}

TEST_F(StageHeaderBenchTest, HeaderPictureSitsOnTheHeaderOriginOutsidePlayerVersusPlayer) {
    env.writeAsset("images/battle/battle-menu_haeder.png", engine::Fixtures::pngHeader(640, 90));
    makeStage(1, 1);
    engine::Sprite* picture = stage->getHeaderLayer()->getBGSprite();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), stage->getHeaderLayer());
    // Half of the 640 by 90 written above.
    EXPECT_EQ(picture->getPosition(), Vec2(320, 45));
    EXPECT_TRUE(stage->getSilverCoinLayer()->isVisible());
}

TEST_F(StageHeaderBenchTest, PauseCancelUnlightsTheStopButton) {
    makeStage(1, 1);
    engine::Button* stop = stage->getProgressController()->getStopButton();
    ASSERT_NE(stop, nullptr);
    // Lit by hand instead of by a tap, so the result depends on pauseCancel alone and not on the
    // battle's phase.
    stop->setHighlighted(true);
    stage->pauseCancel();
    EXPECT_FALSE(stop->isHighlighted());
}

// --- Counters

TEST_F(StageHeaderBenchTest, CollectingCountsUpTheDefeatedEnemiesDropsOntoCountersAndRecord) {
    // The three enemies take slots 6, 7 and 8. The middle one keeps standing, so its 5 coins and
    // 20 mana must not turn up in any sum below.
    makeStage({record()}, {dropper(45, 300, 12, 4), dropper(5, 20, 0, 0), dropper(1000, 1, 7, 2)});
    BattleStageData* record = data()->getStageData();
    record->setSilverCoinNum(10);
    // Counters start from the record when the header is made; this stage's were made at 0.
    stage->getSilverCoinLayer()->setNumberNext(10);
    // Enemies 7 and 9 fell; 8 still stands.
    slot(6)->setPlayedDeadAction(true);
    slot(8)->setPlayedDeadAction(true);

    // With false nothing is collected, although two enemies are already marked as fallen.
    stage->collectDropItems(false);
    EXPECT_EQ(stage->getSilverCoinLayer()->getNumberNext(), 10);

    stage->collectDropItems(true);
    // The starting 10 stays in the sum: 10 + 45 + 1000 = 1055. Mana is 300 + 1 = 301, and each of
    // the two fallen enemies brings one box.
    EXPECT_EQ(stage->getSilverCoinLayer()->getNumberNext(), 10 + 45 + 1000);
    EXPECT_EQ(stage->getManaLayer()->getNumberNext(), 301);
    EXPECT_EQ(stage->getTreasureBoxLayer()->getNumberNext(), 2);
    EXPECT_EQ(record->getSilverCoinNum(), 1055);
    EXPECT_EQ(record->getManaNum(), 301);
    EXPECT_EQ(record->getTresureNum(), 2);
    // Boxes are also counted by rarity: the first enemy's has rarity 4, the third's rarity 2.
    EXPECT_EQ(record->getTresureBoxCountByRare(4), 1);
    EXPECT_EQ(record->getTresureBoxCountByRare(2), 1);

    // Nobody fell: nothing moves.
    slot(6)->setPlayedDeadAction(false);
    // The flags are read when the call is made: with both cleared it adds nothing to the 1055
    // already recorded.
    slot(8)->setPlayedDeadAction(false);
    stage->itemCountupFromCollect();
    EXPECT_EQ(record->getSilverCoinNum(), 1055);
}

TEST_F(StageHeaderBenchTest, CountersSaturateOnHugeServerAmounts) {
    // The sum of 4,000,000,000 is beyond INT32_MAX (2,147,483,647). Counter and record must both
    // stop at that limit rather than wrap round to a negative number.
    makeStage({record()}, {dropper(2000000000, 0, 0, 0), dropper(2000000000, 0, 0, 0)});
    slot(6)->setPlayedDeadAction(true);
    slot(7)->setPlayedDeadAction(true);
    stage->itemCountupFromCollect();
    EXPECT_EQ(stage->getSilverCoinLayer()->getNumberNext(), INT32_MAX);
    EXPECT_EQ(data()->getStageData()->getSilverCoinNum(), INT32_MAX);
}

TEST_F(StageHeaderBenchTest, CollectedFlashPlaysOnTheHeaderAtItsCounter) {
    for (const char* file : {"Fx_coin_get", "Fx_mana_get", "Fx_box_get"}) {
        // A bare layer with one timeline of 0.5 s, or 15 frames, so the 30 frames at the end of
        // each round below outlast it.
        env.writeAsset(std::string("ccbi/drop_fx/") + file + ".ccbi",
                       R"({"format":"vq-scene","version":1,"root":{"base":"Layer","class":"BattleCCBEffectStage"},)"
                       R"("timelines":[{"name":"hit","duration":0.5}]})");
    }
    makeStage(1, 1);
    BattleStageHeaderLayer* header = stage->getHeaderLayer();
    struct Case {
        int type;
        Vec2 at;
    };
    for (const Case& c : {Case{3, Vec2(40, 50)}, Case{4, Vec2(174, 50)}, Case{5, Vec2(310, 50)}}) {
        // Read anew in each round, so the check does not depend on whether the previous effect has
        // left the header.
        const size_t before = header->getChildrenCount();
        stage->playCollectedEffectByDropItemType(c.type);
        frames(1);
        ASSERT_EQ(header->getChildrenCount(), before + 1) << c.type;
        BattleLayerEffect* effect = nullptr;
        for (engine::Node* child : header->getChildren()) {
            // The header's children include the counters and the controls, so the effect is picked
            // out by its type.
            if (auto* e = dynamic_cast<BattleLayerEffect*>(child)) effect = e;
        }
        ASSERT_NE(effect, nullptr) << c.type;
        EXPECT_EQ(effect->getPosition(), c.at) << c.type;
        frames(30);
    }
    // A heart has no counter: no flash.
    const size_t before = header->getChildrenCount();
    stage->playCollectedEffectByDropItemType(1);
    frames(1);
    EXPECT_EQ(header->getChildrenCount(), before);
}

// --- Entry spread

TEST_F(StageHeaderBenchTest, EntriesSpreadOverTheWholeSlotCountSkippingDummiesAndTheDead) {
    // In each row, dead is a unit number counted from 1, while delays is indexed by slot from 0:
    // unit 2 is delays[1].
    struct Case {
        const char* name;
        int units;
        unsigned dead;  // 0: none
        float seconds;
        std::vector<float> delays;  // unit slots 0-5, -1 for no entry
    };
    // The step is the time divided by all six slots, not by the units present: four units in 1 s
    // enter 1/6 s apart, and 3 s gives 0.5 s. A dead unit uses up no step, so with unit 2 down,
    // unit 3 enters at 1/6 s. Zero and negative times are taken as 1 s.
    const Case cases[] = {
        {"four of six, t 0 counts as 1", 4, 0, 0.0f, {0, 1.0f / 6, 2.0f / 6, 3.0f / 6, -1, -1}},
        {"negative counts as 1", 2, 0, -2.0f, {0, 1.0f / 6, -1, -1, -1, -1}},
        {"the dead take no step", 4, 2, 1.0f, {0, -1, 1.0f / 6, 2.0f / 6, -1, -1}},
        {"player versus player's 3 s", 3, 0, 3.0f, {0, 0.5f, 1.0f, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeStage(c.units, 1);
        if (c.dead) setHP(c.dead, 0);
        stage->enterStageByUnits(c.seconds);
        for (size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(entryDelay(slot(i)), c.delays[i]) << i;
        // The framework sets up and tears down once per test, not per row. The round ends with
        // SetUp because the framework's own TearDown still follows the last row.
        TearDown();
        SetUp();
    }
}

TEST_F(StageHeaderBenchTest, EnemyEntriesSpreadOverFiveSlots) {
    makeStage(1, 2);
    stage->enterStageByEnemies();
    EXPECT_FLOAT_EQ(entryDelay(slot(6)), 0.0f);
    // One fifth of a second although only two enemies stand here: the step again comes from the
    // number of slots.
    EXPECT_FLOAT_EQ(entryDelay(slot(7)), 0.2f);
    // No enemy was given for this slot, so it has no entry motion.
    EXPECT_FLOAT_EQ(entryDelay(slot(8)), -1.0f);
}

// --- Bench

TEST_F(StageHeaderBenchTest, BenchIconWaitsOffTheFieldAndEntersAtEachNewWave) {
    // Six units are one more than the field takes, which leaves unit 6 for the bench.
    makeStage(6, 1);
    Icon* icon = benchIcon(stage.get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getParent(), stage.get());
    EXPECT_EQ(icon->getLocalZOrder(), 1001);
    const engine::Rect rect = stage->getBenchWarmerRect();
    const float h = stage->getVisibleSizeForFitTop().height;
    EXPECT_EQ(rect, engine::Rect(60, h - 86, 100, 100));
    // The icon waits 150 to the left of its place, at x = -90, and only x changes when it enters.
    EXPECT_EQ(icon->getPosition(), Vec2(60 - 150, h - 86));
    // Unit 6 sits on the bench; the icon shows it without taking touches.
    EXPECT_EQ(icon->getCharacterNumber(), 6u);
    EXPECT_FALSE(icon->getUpdateEnable());

    stage->setupForEnemiesByStageNum(0);
    // The wave's set-up starts the entry. The exit reads as finished because none has begun, so
    // the two questions can be asked at any time.
    EXPECT_FALSE(stage->isFinishedEnterStageOfBenchWarmers());
    EXPECT_TRUE(stage->isFinishedDropoutStageOfBenchWarmers());
    frames(50);
    EXPECT_TRUE(stage->isFinishedEnterStageOfBenchWarmers());
    EXPECT_EQ(icon->getPosition(), rect.origin);
    EXPECT_EQ(icon->getStatus(), Icon::STATUS_ON_STAGE);
    // Already in: a second wave does not move it again.
    stage->setupForEnemiesByStageNum(1);
    // Asked without a frame in between: a new move would still be running here and give false.
    EXPECT_TRUE(stage->isFinishedEnterStageOfBenchWarmers());
}

TEST_F(StageHeaderBenchTest, WithoutABenchUnitTheIconNeverEnters) {
    // Five units fill the field and leave nobody over. The icon is made all the same and shows
    // number 0.
    makeStage(5, 1);
    Icon* icon = benchIcon(stage.get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getCharacterNumber(), 0u);
    stage->setupForEnemiesByStageNum(0);
    stage->enterStageOfBenchWarmers(2.0f);
    // Finished means that nothing is running, so whoever waits for the entry is not held up by an
    // empty bench. The status shows that the icon never moved.
    EXPECT_TRUE(stage->isFinishedEnterStageOfBenchWarmers());
    EXPECT_EQ(icon->getStatus(), Icon::STATUS_NEW);
}

TEST_F(StageHeaderBenchTest, BenchUnitEnteringSendsTheIconOutAndBackOnlyWhileTheBenchHoldsAnother) {
    // The units in benched are listed in ascending order, and the icon is expected to show the
    // first of them.
    struct Case {
        const char* name;
        std::vector<unsigned> benched;
        unsigned shownAfter;
        bool backIn;
    };
    // In the second row the icon shows unit 5. Unit 5 goes in for the fallen unit 2, the icon
    // leaves, and it comes back with unit 6. In the first row nobody is left, so it stays away
    // with number 0.
    const Case cases[] = {{"last bench unit", {6}, 0, false}, {"another one waits", {5, 6}, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeStage(6, 1);
        // All positions are set before the slots are filled again and the bench is set up, so that
        // both steps see the finished line-up.
        for (unsigned n : c.benched) unit(n)->setPositionStatus(BattleCharacter::POSITION_STATUS_BENCH);
        for (unsigned n : c.benched) slot(n - 1)->setupWithCharacter(unit(n));
        stage->setupBenchWarmers();
        Icon* icon = benchIcon(stage.get());
        ASSERT_NE(icon, nullptr);
        ASSERT_EQ(icon->getCharacterNumber(), c.benched.front());
        stage->setupForEnemiesByStageNum(0);
        // Lets the entry run to its end, so that the exit starts from the icon's place on the
        // stage.
        frames(50);

        // Taken before the change, because the entering unit has to end up with exactly this
        // place.
        const Vec2 place = slot(1)->getDefaultPosition();
        setHP(2, 0);
        // The model goes first and decides who enters; the stage then shows that decision.
        data()->changeBattleUnit();
        stage->changeBattleUnit();
        EXPECT_EQ(slot(c.benched.front() - 1)->getDefaultPosition(), place);
        EXPECT_FALSE(stage->isFinishedDropoutStageOfBenchWarmers());
        // The icon's exit counts as a running action, so the stage is not reported as done while
        // it lasts.
        EXPECT_FALSE(stage->isFinishRunAction());
        // The exit fills 15 frames, and one more covers the step in which the action starts.
        frames(16);  // the 0.5 s exit
        EXPECT_TRUE(stage->isFinishedDropoutStageOfBenchWarmers());
        EXPECT_EQ(icon->getStatus(), Icon::STATUS_OFF_STAGE);
        // The number is still the old one here; it changes only with the later refresh.
        EXPECT_EQ(icon->getCharacterNumber(), c.benched.front());
        // Together with the 16 above this makes 46 frames, or about 1.53 s, just past the 1.5 s
        // mark.
        frames(30);  // 1.5 s after the exit started
        EXPECT_EQ(icon->getCharacterNumber(), c.shownAfter);
        EXPECT_EQ(stage->isFinishedEnterStageOfBenchWarmers(), !c.backIn);
        // The status is already ON_STAGE while the return is still running, as the check above
        // shows. It tells where the icon is heading, and only the finished query tells that it has
        // arrived.
        EXPECT_EQ(icon->getStatus(), c.backIn ? Icon::STATUS_ON_STAGE : Icon::STATUS_OFF_STAGE);
        TearDown();
        SetUp();
    }
}

TEST_F(StageHeaderBenchTest, RevivalRefreshesTheBenchIconAndBringsItIn) {
    makeStage(6, 1);
    Icon* icon = benchIcon(stage.get());
    ASSERT_NE(icon, nullptr);
    // Unit 1 falls and is revived in the model first; the stage set-up then reads the revived
    // state and enables its slot.
    setHP(1, 0);
    unit(1)->resurrection();
    stage->setupForBeforeResurrection();
    EXPECT_EQ(icon->getCharacterNumber(), 6u);
    EXPECT_FALSE(stage->isFinishedEnterStageOfBenchWarmers());
    EXPECT_TRUE(slot(0)->isEnable());
    stage->setupForBeforeResurrectionEnemy();
    EXPECT_TRUE(slot(6)->isEnable());
}

// --- Party status banner

TEST_F(StageHeaderBenchTest, NoPartyStatusOrAnIncompleteOneShowsNoBanner) {
    struct Case {
        const char* setup;
        const char* text;
    };
    // The first row never calls initPartyStatus, so the stage data keeps the state it has without
    // a party status.
    const Case cases[] = {{nullptr, nullptr}, {"3#atk#-10", ""}, {"", "Power down"}};
    for (const Case& c : cases) {
        makeStage(2, 1);
        if (c.setup) {
            engine::RefDict* d = engine::RefDict::create();
            d->set("pt_status", engine::StringValue::create(c.setup));
            d->set("pt_status_text", engine::StringValue::create(c.text));
            data()->getStageData()->initPartyStatus(d);
        }
        EXPECT_FALSE(stage->playPartyStatusEffects()) << (c.setup ? c.setup : "none");
        // True although nothing was started, so a caller that waits for the banner simply goes on.
        EXPECT_TRUE(stage->isFinishedPartyStatusEffects());
        EXPECT_EQ(stage->getChildByTag(BattleStageLayer::kPartyStatusBannerTag), nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(StageHeaderBenchTest, PartyStatusBannerPowersDownMatchingAttributesOnlyAndEnds) {
    for (int a = 1; a <= 6; ++a) {
        env.writeAsset("images/common/attr_mark" + std::to_string(a) + ".png", engine::Fixtures::pngHeader(40, 40));
    }
    // The attributes are 3, 1 and 5 and the status below names 3 and 5, so units 1 and 3 are hit
    // and unit 2 is left alone.
    makeStage({withAttribute(3), withAttribute(1), withAttribute(5)}, {record()});
    engine::RefDict* d = engine::RefDict::create();
    d->set("pt_status", engine::StringValue::create("3#atk#-10,5#def#-10"));
    // The # in the text stands for a line break and comes out as one in the label.
    d->set("pt_status_text", engine::StringValue::create("Power#down"));
    data()->getStageData()->initPartyStatus(d);

    ASSERT_TRUE(stage->playPartyStatusEffects());
    auto* banner = dynamic_cast<BattlePartyStatusEffectLayer*>(stage->getChildByTag(101));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getLocalZOrder(), 1000);
    EXPECT_EQ(banner->getContentSize(), stage->getVisibleSizeForFitTop());
    auto* text = dynamic_cast<VQLabelBMFont*>(banner->getChildByTag(BattlePartyStatusEffectLayer::kTextTag));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Power\ndown");
    // The text is fully transparent right after the call, before any frame has run.
    EXPECT_EQ(text->getOpacity(), 0);
    // The text and two attribute marks.
    EXPECT_EQ(banner->getChildrenCount(), 3u);

    for (unsigned n : {1u, 3u}) {
        BattleCharacterMotion* motion = stage->getCharacterLayerByNo(n)->getMotion();
        ASSERT_NE(motion, nullptr) << n;
        EXPECT_EQ(motion->getID(), MOTION_ID_POWER_DOWN) << n;
        // A looping motion has no end of its own, so it must not be one that the stage waits for.
        EXPECT_TRUE(motion->getLoop());
        EXPECT_FALSE(motion->getWaitFinish());
    }
    BattleCharacterMotion* other = stage->getCharacterLayerByNo(2)->getMotion();
    // Unit 2 may have no motion or any other one; only the power-down would be wrong.
    EXPECT_TRUE(!other || other->getID() != MOTION_ID_POWER_DOWN);

    EXPECT_FALSE(stage->isFinishedPartyStatusEffects());
    // 95 frames are about 3.17 s.
    frames(95);  // past the effects' 3 s delay
    std::vector<std::string> files;
    for (engine::Node* child : stage->getEffectBaseLayer()->getChildren()) {
        auto* effect = dynamic_cast<BattleLayerEffect*>(child);
        if (effect && effect->getID() == EFFECT_ID_CHARACTER_BOTTOM_CCB) files.push_back(effect->getFilepath());
    }
    // One effect for each of the two units hit.
    EXPECT_EQ(files, std::vector<std::string>(2, "ccbi/effects/magic/power_down.ccbi"));
    EXPECT_FALSE(stage->isFinishedPartyStatusEffects());
    // 175 frames in all, about 5.83 s. The banner has then left the stage, so looking it up by its
    // tag gives null.
    frames(80);  // the closing move ends at 5.5 s
    EXPECT_TRUE(stage->isFinishedPartyStatusEffects());
    EXPECT_EQ(stage->getChildByTag(101), nullptr);
}

TEST_F(StageHeaderBenchTest, BannerMarksAreSpreadOverEightTenthsOfTheWidth) {
    for (int a = 1; a <= 6; ++a) {
        env.writeAsset("images/common/attr_mark" + std::to_string(a) + ".png", engine::Fixtures::pngHeader(40, 40));
    }
    makeStage(1, 1);
    BattlePartyStatus* status = BattlePartyStatus::create();
    // NOT6 selects every attribute but 6, which gives five marks.
    status->setup("NOT6#atk#-10");
    status->setDisplayText("x");
    BattlePartyStatusEffectLayer* banner = BattlePartyStatusEffectLayer::create();
    banner->setContentSize(engine::Size(600, 400));
    scene->addChild(banner);
    banner->play(status);
    std::vector<float> xs;
    for (engine::Node* child : banner->getChildren()) {
        if (child->getTag() == BattlePartyStatusEffectLayer::kTextTag) continue;
        xs.push_back(child->getPositionX());
        EXPECT_EQ(child->getPositionY(), 140.0f);
    }
    ASSERT_EQ(xs.size(), 5u);
    // A tenth of the width stays free at each side: 60 of 600, with 480 between. Five marks divide
    // that into six gaps of 80, so they stand at 140, 220, 300, 380 and 460, and none sits on an
    // end.
    for (size_t k = 1; k <= 5; ++k) EXPECT_FLOAT_EQ(xs[k - 1], 60.0f + 480.0f / 6 * static_cast<float>(k)) << k;
    EXPECT_FALSE(banner->isFinished());
    // A missing status must be accepted; the call only has to return.
    banner->play(nullptr);
}

// --- Other stage operations

TEST_F(StageHeaderBenchTest, AfterEffectIdlesTheLivingUnitsWithoutWaiting) {
    makeStage(3, 1);
    // Unit 2 gets its dead motion first, and the idling that follows must not replace it.
    setHP(2, 0);
    stage->playDeadMotions();
    stage->setupForBattleAfterEffect();
    for (unsigned n : {1u, 3u}) {
        BattleCharacterMotion* motion = stage->getCharacterLayerByNo(n)->getMotion();
        ASSERT_NE(motion, nullptr);
        EXPECT_EQ(motion->getID(), MOTION_ID_IDLING) << n;
        EXPECT_FALSE(motion->getWaitFinish());
    }
    BattleCharacterMotion* dead = stage->getCharacterLayerByNo(2)->getMotion();
    EXPECT_TRUE(!dead || dead->getID() != MOTION_ID_IDLING);
}

TEST_F(StageHeaderBenchTest, SideMotionsReachOnlyEnabledLivingLayers) {
    makeStage(3, 2);
    setHP(3, 0);
    stage->playMotionUnits(MOTION_ID_WIN, nullptr);
    EXPECT_EQ(slot(0)->getMotion()->getID(), MOTION_ID_WIN);
    EXPECT_EQ(slot(1)->getMotion()->getID(), MOTION_ID_WIN);
    // Slot 2 holds the dead unit 3 and slot 3 holds nobody. Either may have no motion at all, so
    // null is checked before the ID.
    EXPECT_TRUE(!slot(2)->getMotion() || slot(2)->getMotion()->getID() != MOTION_ID_WIN);
    EXPECT_TRUE(!slot(3)->getMotion() || slot(3)->getMotion()->getID() != MOTION_ID_WIN);
    stage->playMotionEnemies(MOTION_ID_WIN, nullptr);
    EXPECT_EQ(slot(6)->getMotion()->getID(), MOTION_ID_WIN);
    EXPECT_TRUE(!slot(8)->getMotion() || slot(8)->getMotion()->getID() != MOTION_ID_WIN);
}

TEST_F(StageHeaderBenchTest, TutorialMovieRunsTheWaveEntranceOnEachSide) {
    makeStage(2, 2);
    engine::RefDict* actions = engine::RefDict::create();
    // The entrance times, in seconds, sit in a dictionary of their own under actions.
    actions->set("start", engine::FloatValue::create(0.0f));
    actions->set("enemy_view_start", engine::FloatValue::create(1.0f));
    engine::RefDict* movie = engine::RefDict::create();
    movie->set("actions", actions);
    stage->moveStageStartToUnit(movie);
    EXPECT_EQ(slot(0)->getMotion()->getID(), MOTION_ID_DASH);
    EXPECT_GT(slot(1)->numberOfRunningActions(), 0u);
    EXPECT_EQ(slot(2)->numberOfRunningActions(), 0u);  // a dummy
    stage->moveStageStartToEnemy(movie);
    EXPECT_TRUE(slot(6)->isVisible());
    EXPECT_TRUE(slot(7)->isVisible());
    EXPECT_FALSE(slot(8)->isVisible());
    // The cast gives overload resolution a dictionary pointer to go by. Both calls must accept a
    // missing movie.
    stage->moveStageStartToUnit(static_cast<engine::RefDict*>(nullptr));
    stage->moveStageStartToEnemy(nullptr);
}

TEST_F(StageHeaderBenchTest, EndConditionLabelsOnlyWithTheirSwitchInADeveloperBuild) {
    struct Case {
        bool release;
        bool on;
    };
    for (const Case& c : {Case{false, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.release ? "release" : "developer") + (c.on ? " on" : " off"));
        // Both settings come before makeStage, because the labels are made, or left out, while the
        // stage is built.
        DebugSwitches::simulateReleaseBuildForTests(c.release);
        DebugSwitches::setOn(DebugSwitches::BATTLE_END_PARAMETERS, c.on);
        makeStage(1, 1);
        engine::Node* info = stage->getCharacterInfoLayer();
        // Asks honoured() instead of reading c.release, so the expectation also fits the kind of
        // build the tests are compiled in.
        const bool shown = c.on && DebugSwitches::honoured();
        auto* turn = dynamic_cast<VQLabelBMFont*>(info->getChildByTag(BattleStageLayer::kEndTurnLabelTag));
        auto* wait = dynamic_cast<VQLabelBMFont*>(info->getChildByTag(BattleStageLayer::kEndWaitLabelTag));
        EXPECT_EQ(turn != nullptr, shown);
        EXPECT_EQ(wait != nullptr, shown);
        // The EXPECTs above do not stop the test, so the pointers are checked again before use.
        if (shown && turn && wait) {
            EXPECT_EQ(turn->getString(), "0/0");
            EXPECT_EQ(wait->getString(), "000");
            EXPECT_EQ(turn->getPosition(), Vec2(320, stage->getVisibleSizeForFitTop().height - 80));
            EXPECT_EQ(wait->getPositionY(), turn->getPositionY() - 20);
            BattleEndMonitor* monitor = BattleSystem::sharedSystem()->getEndMonitor();
            ASSERT_NE(monitor, nullptr);
            monitor->updateCurrentTurn(2);
            // The labels take over the monitor's new turn on the next frame, not at the call that
            // changes it.
            frames(1);
            EXPECT_EQ(turn->getString(), "2/" + std::to_string(monitor->getLimitTurn()));
            EXPECT_EQ(wait->getString().back(), ']');
            // Made once: a second set-up replaces, never stacks.
            stage->setupBattleEndParameters(info);
            size_t labels = 0;
            // Each comparison counts as 0 or 1, so the sum is the number of labels with either
            // tag.
            for (engine::Node* child : info->getChildren()) labels += child->getTag() == 10000 || child->getTag() == 10001;
            EXPECT_EQ(labels, 2u);
        }
        // Both switches are shared by the whole test program and have to be back to normal before
        // the next set-up.
        DebugSwitches::setOn(DebugSwitches::BATTLE_END_PARAMETERS, false);
        DebugSwitches::simulateReleaseBuildForTests(false);
        TearDown();
        SetUp();
    }
}

// --- Background sprite

TEST_F(StageHeaderBenchTest, BackgroundSpriteSlidesWrapsAndStops) {
    makeStage(1, 1);
    BattleStageBackgroundSprite* sprite = BattleStageBackgroundSprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getMoveInterval(), 12.0f);
    // The rectangle alone gives the sprite its width of 100; no picture is needed. The path then
    // runs from x = 100 to x = -100.
    sprite->setTextureRect(engine::Rect(0, 0, 100, 10));
    sprite->setPosition(20, 0);
    sprite->setMoveInterval(2.0f);
    scene->addChild(sprite);
    // b = (100 + 20) / 200 = 0.6: 1.2 s to x = -100, the jump to 100, 0.8 s back to 20.
    sprite->runAction(sprite->getMoveActions());
    frames(1);  // the action starts with this step
    frames(18);  // 0.6 s
    // 200 units in 2 s are 100 a second: from 20, 0.6 s leads to -40 and 1.0 s to -80. The
    // tolerance takes up rounding in the frame times.
    EXPECT_NEAR(sprite->getPositionX(), -40.0f, 0.5f);
    frames(12);  // 1.0 s
    EXPECT_NEAR(sprite->getPositionX(), -80.0f, 0.5f);
    frames(12);  // 1.4 s: past the wrap
    // The jump to 100 came at 1.2 s, and the remaining 0.2 s takes off 20.
    EXPECT_NEAR(sprite->getPositionX(), 80.0f, 0.5f);
    frames(18);  // 2.0 s: round over, back at the start
    EXPECT_NEAR(sprite->getPositionX(), 20.0f, 0.5f);
    frames(9);
    // 0.3 s into the second round: 20 - 30 = -10, so the move repeats from where it began.
    EXPECT_NEAR(sprite->getPositionX(), -10.0f, 0.5f);

    // The stop also ends the endless move: after 0.5 s no action is left, and further frames do
    // not shift the sprite.
    sprite->runAction(sprite->getStopActions(0.5f));
    frames(16);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    const float x = sprite->getPositionX();
    frames(5);
    EXPECT_EQ(sprite->getPositionX(), x);
    // A path that cannot be loaded gives null, whereas create() without a path gives a sprite with
    // no picture.
    EXPECT_EQ(BattleStageBackgroundSprite::create("images/battle/none.png"), nullptr);

    // A sprite without picture has no width to cross: it stays where it is.
    BattleStageBackgroundSprite* empty = BattleStageBackgroundSprite::create();
    empty->setPosition(20, 0);
    scene->addChild(empty);
    // With a width of 0 the share worked out above would be (0 + 20) / 0. The position must stay a
    // finite number, whatever the actions make of it.
    empty->runAction(empty->getMoveActions());
    frames(40);
    EXPECT_NEAR(empty->getPositionX(), 20.0f, 20.0f);
    EXPECT_TRUE(std::isfinite(empty->getPositionX()));
}

// --- Pack

TEST(StagePack, ThePackHoldsTheHeaderPictureAndThePowerDownScene) {
    // Without the variable the assets are looked for below the working directory.
    const char* dir = std::getenv("VQ_SOURCE_DIR");
    for (const char* name : {"images/battle/battle-menu_haeder.png", "ccbi/effects/magic/power_down.ccbi"}) {
        // These are the real files on disk, not the small ones the other tests write. They are
        // only opened, so their content is not checked.
        std::ifstream in(std::string(dir ? dir : ".") + "/assets/" + name, std::ios::binary);
        EXPECT_TRUE(in.good()) << name;
    }
}
