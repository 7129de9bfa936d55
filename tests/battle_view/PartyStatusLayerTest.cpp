/*
 * Drives the party's six status panels with a real battle system, a real scene and small fakes for
 * the root and the stage. party() builds the units, puts the panel layer in the scene and hands
 * the fake root to the layer manager, so that calls on the manager reach the panels. After that a
 * test usually calls updateSetupStage(0), which gives the panels their places and starts their
 * entry, and settle() to let them arrive. Units are numbered from 1 and panels from 0, so unit 2
 * is shown by panel(1). The parking place below the screen, (320, -200), serves panels that are
 * not in battle.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "HudTest.h"
#include "PresentationAssets.h"
#include "app/sound/AudioManager.h"
#include "battle/BattleActionData.h"
#include "battle/BattleBuffEffect.h"
#include "battle_view/BattleAddedEffectsLayer.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/ColorLayer.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLayerViews.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle/BattleStageViews.h"
#include "battle/CharacterCommand.h"
#include "battle_view/BattlePartyStatusLayer.h"
#include "battle_view/BattleUnitCommandsLayer.h"
#include "battle_view/BattleUnitLayer.h"
#include "battle_view/BattleUnitStatusIcon.h"
#include "battle_view/BattleUnitStatusLayer.h"
#include "battle_view/CommandButton.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"

namespace {

using engine::Vec2;

// The stage as far as the panels ask it: one character layer per unit number.
class FakeStage : public BattleStageViews {
public:
    // Gives null for a number that has no entry, which is how a test plays a unit without a stage
    // layer.
    BattleCharacterLayer* getCharacterLayerByNo(unsigned number) override {
        auto it = layers.find(number);
        return it == layers.end() ? nullptr : it->second.get();
    }
    // Holds references, so the stage layers stay alive while frames run although no scene node
    // owns them.
    std::map<unsigned, engine::RefPtr<BattleCharacterLayer>> layers;
};

// The root as the layer manager sees it. It hands out the stage and the panels and has no AT or
// stage info layer, so the calls made in these tests have to cope with null for those two.
class FakeRoot : public BattleLayerViews {
public:
    void removeLayers() override {}
    BattleStageViews* getStageLayer() override { return &stage; }
    BattleATViews* getATLayer() override { return nullptr; }
    BattlePartyStatusViews* getPartyStatusLayer() override { return status; }
    BattleStageInfoViews* getStageInfoLayer() override { return nullptr; }
    FakeStage stage;
    // Not owned: the scene holds the layer, and party() sets this pointer.
    BattlePartyStatusViews* status = nullptr;
};

class PartyStatusLayerTest : public HudTest {
protected:
    void TearDown() override {
        // The root is a member of this fixture, so the manager has to drop its address before the
        // fixture is destroyed.
        if (BattleSystem* s = BattleSystem::existingSystem()) s->getLayerManager()->setBattleLayer(nullptr);
        HudTest::TearDown();
    }
    // n units, the last on the bench when bench is set; the rest on the field.
    void party(int n, bool bench) {
        std::vector<engine::RefDict*> units;
        for (int i = 0; i < n; ++i) units.push_back(record());
        build(units, {record()});
        for (int i = 1; i <= n; ++i) {
            // With party(6, true), units 1 to 5 stand on the field and unit 6 on the bench. With
            // bench false, all n are on the field.
            unit(i)->setPositionStatus(bench && i == n ? BattleCharacter::POSITION_STATUS_BENCH
                                                       : BattleCharacter::POSITION_STATUS_FIELD);
        }
        layer = BattlePartyStatusLayer::create();
        // An ASSERT macro returns from the function it stands in, so party() has to return void.
        ASSERT_NE(layer, nullptr);
        // The positions expected in the tests belong to this size: x 320 is half of 640, and the
        // five slots from 450 down to 50 lie 100 apart within the 500.
        layer->setContentSize(engine::Size(640, 500));
        layer->setPosition(0, 0);
        scene->addChild(layer);
        root.status = layer;
        // Without this the tests that go through the manager would not reach the panels.
        BattleSystem::sharedSystem()->getLayerManager()->setBattleLayer(&root);
    }
    BattleUnitStatusLayer* panel(size_t i) const { return layer->getStatusLayer(i); }
    void settle() {
        // The limit of 200 frames lets the test go on and fail in its checks if a panel does not
        // arrive, instead of hanging here.
        for (int i = 0; i < 200 && !layer->isFinishedEnterBattleStatusLayers(); ++i) frames(1);
        frames(10);
    }

    BattlePartyStatusLayer* layer = nullptr;
    FakeRoot root;
};

}  // namespace

TEST_F(PartyStatusLayerTest, SixPanelsStartParkedInOrder) {
    party(1, false);
    ASSERT_EQ(layer->getStatusLayers()->count(), 6u);
    // Before any setup all six panels share the parking place, which is also the sixth entry of
    // the slot list.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(panel(i)->getPosition(), Vec2(320, -200));
    EXPECT_EQ(layer->getStatusLayerDisplayOrders(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(layer->getInitedBattleFlag());
    const std::vector<Vec2> slots = layer->getPositionsOfUnitLayers();
    EXPECT_EQ(slots, (std::vector<Vec2>{{320, 450}, {320, 350}, {320, 250}, {320, 150}, {320, 50}, {320, -200}}));
}

TEST_F(PartyStatusLayerTest, FivePanelsStackFromTheTopAndEnterApartWhileTheBenchWaits) {
    party(6, true);
    layer->updateSetupStage(0);
    EXPECT_TRUE(layer->getInitedBattleFlag());
    EXPECT_FALSE(layer->isFinishedEnterBattleStatusLayers());
    for (size_t i = 0; i < 5; ++i) {
        // Slot i lies at 450 - 100 * i: 450, 350, 250, 150 and 50.
        EXPECT_EQ(panel(i)->getDefaultPosition(), Vec2(320, 450 - 100.0f * i)) << i;
    }
    EXPECT_FALSE(panel(5)->isInBattle());
    EXPECT_EQ(panel(5)->getDefaultPosition(), Vec2(320, -200));
    frames(7);  // 0.23 s: only the first has started
    EXPECT_NE(panel(0)->getPosition(), Vec2(320, -200));
    EXPECT_EQ(panel(1)->getPositionY(), -200.0f) << "0.2 s later";
    EXPECT_NE(panel(1)->getPosition(), panel(0)->getPosition());
    settle();
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(panel(i)->getPosition(), panel(i)->getDefaultPosition()) << i;
    EXPECT_EQ(panel(5)->getPosition(), Vec2(320, -200));
    EXPECT_TRUE(layer->isFinishedEnterBattleStatusLayers());
}

TEST_F(PartyStatusLayerTest, ALaterWaveDoesNotSetThePanelsUpAgain) {
    party(2, false);
    layer->updateSetupStage(0);
    settle();
    // Moves the panel off its slot by hand, so that a second setup would show as a jump back.
    panel(0)->setPosition(10, 10);
    layer->updateSetupStage(1);
    EXPECT_EQ(panel(0)->getPosition(), Vec2(10, 10));
    EXPECT_TRUE(layer->isFinishedEnterBattleStatusLayers());
}

TEST_F(PartyStatusLayerTest, ATargetingUnitDoesNotHoldTheEntryWait) {
    party(2, false);
    layer->updateSetupStage(0);
    settle();
    BattleSystem::sharedSystem()->getDataManager()->setTargetingUnit(1);
    frames(4);
    // Makes sure the mark's endless action is running; otherwise the next check would prove
    // nothing about the wait ignoring it.
    ASSERT_NE(panel(0)->getIcon()->getTargetMark()->getActionByTag(100), nullptr) << "the mark spins with tag 100";
    EXPECT_TRUE(layer->isFinishedEnterBattleStatusLayers());
}

TEST_F(PartyStatusLayerTest, ABenchUnitTakesTheFallenPlaceAndSlidesInFromTheLeft) {
    party(6, true);
    layer->updateSetupStage(0);
    settle();
    unit(2)->die();
    unit(6)->setPositionStatus(BattleCharacter::POSITION_STATUS_FIELD);
    unit(6)->setEnterBattleFromBenchFlag(true);
    layer->updateUnitStatusLayerForChangeUnit();
    // Unit 2 is panel 1, which held the second place. Panel 5 takes that place and panel 1 goes to
    // the end, which turns 0 1 2 3 4 5 into 0 5 2 3 4 1.
    EXPECT_EQ(layer->getStatusLayerDisplayOrders(), (std::vector<int>{0, 5, 2, 3, 4, 1}));
    EXPECT_EQ(panel(5)->getDefaultPosition(), Vec2(320, 350));
    // The newcomer already has the height of its slot, 350, but waits left of the screen until
    // enterBattleStatusLayers() starts the slide.
    EXPECT_EQ(panel(5)->getPosition(), Vec2(-690, 350));
    EXPECT_TRUE(panel(5)->isInBattle());
    EXPECT_EQ(panel(1)->getPosition(), Vec2(320, -200));
    EXPECT_EQ(panel(2)->getDefaultPosition(), Vec2(320, 250));
    EXPECT_EQ(panel(3)->getDefaultPosition(), Vec2(320, 150)) << "the others keep their slots";
    EXPECT_EQ(panel(5)->getLocalZOrder(), 101);
    layer->enterBattleStatusLayers();
    settle();
    EXPECT_EQ(panel(5)->getPosition(), Vec2(320, 350));
    EXPECT_EQ(panel(0)->getPosition(), Vec2(320, 450));
}

TEST_F(PartyStatusLayerTest, TwoFallenAndOneNewcomerCloseTheSecondGap) {
    party(6, true);
    layer->updateSetupStage(0);
    settle();
    unit(2)->die();
    unit(4)->die();
    unit(6)->setPositionStatus(BattleCharacter::POSITION_STATUS_FIELD);
    unit(6)->setEnterBattleFromBenchFlag(true);
    layer->updateUnitStatusLayerForChangeUnit();
    // Panels 1 and 3 fall. Panel 5 fills the second place, no newcomer is left for the fourth, so
    // panel 4 moves up from the fifth, and the fallen follow in their old order: 0 5 2 4 1 3.
    EXPECT_EQ(layer->getStatusLayerDisplayOrders(), (std::vector<int>{0, 5, 2, 4, 1, 3}));
    EXPECT_EQ(panel(5)->getDefaultPosition(), Vec2(320, 350));
    EXPECT_EQ(panel(2)->getDefaultPosition(), Vec2(320, 250));
    // Fourth place, 450 - 100 * 3.
    EXPECT_EQ(panel(4)->getDefaultPosition(), Vec2(320, 150)) << "moves up into the second gap";
    EXPECT_EQ(panel(3)->getPosition(), Vec2(320, -200));
}

TEST_F(PartyStatusLayerTest, TheTurnCueGoesOnlyToQueuedUnits) {
    party(3, false);
    layer->updateSetupStage(0);
    // The three units cover three different states, and the single sound expected below shows that
    // ready and acting units get no cue.
    unit(1)->setATStatus(BattleCharacter::AT_STATUS_QUEUED);
    unit(2)->setATStatus(BattleCharacter::AT_STATUS_READY);
    unit(3)->setATStatus(BattleCharacter::AT_STATUS_ACTING);
    BattleSystem::sharedSystem()->getLayerManager()->setupForBeforeAction();
    ASSERT_EQ(sounds(), 1u);
    EXPECT_EQ(AudioManager::sharedManager()->queue().back().file, "sounds/app/se/turn.mp3");
    EXPECT_TRUE(panel(0)->getIcon()->getLightLayer()->isVisible());
    EXPECT_FALSE(panel(1)->getIcon()->getLightLayer()->isVisible());
}

TEST_F(PartyStatusLayerTest, OnlyPanelsWhoseStageLayerIsDisabledDropOut) {
    party(3, false);
    layer->updateSetupStage(0);
    settle();
    for (unsigned n : {1u, 2u}) {
        root.stage.layers[n] = BattleUnitLayer::create();
        // Unit 1 gets an enabled stage layer and unit 2 a disabled one, so of the three units unit
        // 2 alone should leave.
        root.stage.layers[n]->setEnable(n == 1);
    }
    // Unit 3 has no stage layer.
    layer->dropoutBattleStatusLayers();
    EXPECT_TRUE(panel(0)->isInBattle());
    EXPECT_FALSE(panel(1)->isInBattle());
    EXPECT_TRUE(panel(2)->isInBattle());
    // The panel counts as out of battle at once, but the dropout is finished when its movement is.
    EXPECT_FALSE(layer->isFinishedDropoutBattleStatusLayers());
    frames(40);
    EXPECT_TRUE(layer->isFinishedDropoutBattleStatusLayers());
    // 320 + 640: a full screen width to the right of its slot.
    EXPECT_EQ(panel(1)->getPositionX(), 960.0f);
}

TEST_F(PartyStatusLayerTest, UpdatesReachThePanelOfTheNumberAndNothingElse) {
    party(2, false);
    layer->updateSetupStage(0);
    EXPECT_EQ(layer->getUnitStatusLayerByNumber(2), panel(1));
    EXPECT_EQ(layer->getUnitStatusLayerByNumber(7), nullptr);
    EXPECT_EQ(layer->getUnitStatusLayerByNumber(0), nullptr);
    // One buff on unit 2 has to give one icon on panel(1), while panel(0) shows that the neighbour
    // was not refreshed.
    BattleBuffEffect* buff = BattleBuffEffect::create(BUFF_EFFECT_TYPE_ATTACK);
    buff->setEffectValue(10);
    unit(2)->addBuffEffect(buff);
    BattleSystem::sharedSystem()->getLayerManager()->updateUnitStatusLayer(2);
    EXPECT_EQ(panel(1)->getAddedEffectsLayer()->getIcons()->count(), 1u);
    EXPECT_EQ(panel(0)->getAddedEffectsLayer()->getIcons()->count(), 0u);
    layer->updateUnitStatusLayer(9);  // unknown: nothing
    layer->updateUnitStatusLayer(9, nullptr);
    layer->updateHPLayers(2, 10);
}

TEST_F(PartyStatusLayerTest, TheTappedThirdButtonIsTheCommandTheUnitUses) {
    party(2, false);
    layer->updateSetupStage(0);
    layer->setupForBattleStart();
    settle();
    // Charges enough MP for the third command and steps a frame so that the button row takes it
    // in; the mode is checked before the tap because a disabled button would make the test
    // pointless.
    unit(1)->chargeMP(400);
    frames(1);
    BattleUnitCommandsLayer* row = panel(0)->getCommandsLayer();
    // Button indexes start at 0 and command tags at 1001, so index 2 carries tag 1003 and stands
    // for the command with ID 3.
    CommandButton* third = row->getCommandButton(2);
    ASSERT_EQ(third->getMode(), CommandButton::MODE_ENABLED);
    const engine::Size s = third->getContentSize();
    // The tap goes through the dispatcher at the button's centre in world coordinates, so finding
    // the touched button is part of the test.
    engine::TouchDispatcher::shared().tap(third->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
    ASSERT_EQ(row->getSelectedCommandTag(), 1003);
    unit(1)->setSelectedCommandIndex(0);  // the model forgot; the panel writes it back

    BattleActionData* action = queueActionOf(1);
    // Command ID 3 can come out here if the panel's choice is written back first; the model's
    // index 0 would give the first command.
    rules()->setExecuteCommandsToActionData(action, unit(1));
    std::map<int, CharacterCommand*> commands = action->getCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands.begin()->second->getID(), 3) << "the third slot's command";
}

TEST_F(PartyStatusLayerTest, AUnitWithoutAPanelKeepsItsIndex) {
    party(2, false);
    unit(2)->setSelectedCommandIndex(2);
    // updateSetupStage() has not run in this test, so no panel belongs to unit 2 and nothing may
    // overwrite its index.
    BattleSystem::sharedSystem()->getLayerManager()->updateSelectedCommandOfCharacter(2);  // not set up yet
    EXPECT_EQ(unit(2)->getSelectedCommandIndex(), 2);
    layer->updateSelectedCommandOfCharacter(5);
}

TEST_F(PartyStatusLayerTest, AResetFromTheManagerSelectsTheFirstButton) {
    party(1, false);
    layer->updateSetupStage(0);
    unit(1)->chargeMP(400);
    panel(0)->getCommandsLayer()->update(0);
    // Selects the fourth button first, so that the reset to tag 1001 is a visible change.
    panel(0)->getCommandsLayer()->setSelectingCommand(1004);
    BattleSystem::sharedSystem()->getLayerManager()->resetCommandOfUnitStatusLayer(1);
    EXPECT_EQ(panel(0)->getCommandsLayer()->getSelectedCommandTag(), 1001);
}

TEST_F(PartyStatusLayerTest, AContinueSetsThePanelsUpAndEntersThemAgain) {
    party(2, false);
    layer->updateSetupStage(0);
    settle();
    panel(0)->dropoutBattle(101);
    // Lets the dropout run its course, so the panel comes back from outside the battle.
    frames(40);
    BattleSystem::sharedSystem()->getLayerManager()->setupForBeforeResurrection();
    EXPECT_TRUE(panel(0)->isInBattle());
    // Setup has put the panel back in battle but at the parking place. Its entry was started too,
    // since settle() alone then brings it to 450.
    EXPECT_EQ(panel(0)->getPosition(), Vec2(320, -200));
    settle();
    EXPECT_EQ(panel(0)->getPosition(), Vec2(320, 450));
}

TEST_F(PartyStatusLayerTest, PanelsBeyondThePartyAreDisabledAndParked) {
    party(2, false);
    layer->updateSetupStage(0);
    // Panels 0 and 1 belong to the two units; the other four must be switched off, hidden and
    // given the parking place as their default.
    for (size_t i = 2; i < 6; ++i) {
        EXPECT_FALSE(panel(i)->isEnable());
        EXPECT_FALSE(panel(i)->isVisible());
        EXPECT_EQ(panel(i)->getDefaultPosition(), Vec2(320, -200));
    }
}
