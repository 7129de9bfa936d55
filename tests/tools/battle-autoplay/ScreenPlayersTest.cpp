// The pause and continue players press the real screens through the touch dispatcher, as
// the host and the simulator use them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContinueAutoplay.h"
#include "PauseAutoplay.h"
#include "app/RecordingScene.h"
#include "app/framework/ModalLayer.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle_view/BattleMenuLayer.h"
#include "battle_view/BattlePausingLayer.h"
#include "battle_view/BattleProgressController.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/testing/Fixtures.h"
#include "engine/ui/Button.h"
#include "result/BattleContinueLayer.h"

namespace {

using S = BattleSystem;

// The root's side of the overlays: the modal closes on a report or a finish, and the
// reports request what the root requests.
class FakeRoot : public engine::RefObject {
public:
    // Set by the fixture before any screen is shown. Both actions use it without a null test, so a
    // FakeRoot that is given to a screen needs its scene first.
    VQScene* scene = nullptr;
    std::vector<int> reports;
    int finished = 0;
    // The id is recorded before the modal is dismissed, so a test can count reports even though
    // the overlay is gone by then. For a give-up the game-over phase is only requested; it shows
    // in getRequestedPhase() until an updateSystem() call puts it in force.
    void actionOfPausingLayer(PausingActionID id) {
        reports.push_back(id);
        scene->dismissModalLayer();
        if (id == PAUSING_ACTION_GIVE_UP) S::sharedSystem()->changePhase(S::PHASE_GAME_OVER_INIT);
    }
    void actionOfContinueLayer(BattleContinueLayer*) {
        ++finished;
        scene->dismissModalLayer();
    }
};

class ScreenPlayersTest : public RulesTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below already write through env and build
        // a battle.
        RulesTest::SetUp();
        usePackagedAssets({"ccbi/battle/BattleMenuLayer.ccbi", "ccbi/battle/BattleContinueLayer.ccbi",
                           "images/battle/btn_r.png", "fonts/gsan-serif-std.fnt", "fonts/gsan-serif-std.png"});
        // The two button images are written as bare PNG headers of 100 by 50, which gives the stop
        // button's art a size without any picture data.
        env.writeAsset("images/battle/btn-start.png", engine::Fixtures::pngHeader(100, 50));
        env.writeAsset("images/battle/btn-stop.png", engine::Fixtures::pngHeader(100, 50));
        build({record()}, {record()});
        scene = RecordingScene::create("battle");
        engine::Director::shared().runWithScene(scene);
        frame();
        // The creation reference goes to the autorelease pool, and the root member holds its own.
        // The screens are handed the raw pointer, so the member has to stay set while a test can
        // still press one of them.
        root = engine::autoreleased(new FakeRoot());
        root->scene = scene;
    }
    void TearDown() override {
        root.reset();
        RulesTest::TearDown();
    }
    static void frame() { engine::Director::shared().step(1.0f / 30); }
    // The model in that phase with nothing pending, as after a frame.
    static void inPhase(int phase) {
        // changePhase() files a request and updateSystem(0) puts it in force with no game time
        // passing. The update also runs the model, which may file its own next request: with a
        // ready unit, PHASE_BATTLE_RUN ends with PHASE_BATTLE_IN_ACTION_INIT requested.
        S::sharedSystem()->changePhase(phase);
        S::sharedSystem()->updateSystem(0);
    }
    BattleContinueLayer* showContinue() {
        // Null when the scene file gives no screen; the tests assert on the result before they go
        // on.
        BattleContinueLayer* screen = BattleContinueLayer::createFromCcbi();
        if (!screen) return nullptr;
        screen->setFinishAction(root.get(), &FakeRoot::actionOfContinueLayer);
        display(screen);
        return screen;
    }
    BattlePausingLayer* showPause() {
        BattlePausingLayer* overlay = BattlePausingLayer::create();
        overlay->setupWithRect(engine::Rect(0, 0, 640, 960));
        overlay->setSelectedAction(root.get(), &FakeRoot::actionOfPausingLayer);
        display(overlay);
        return overlay;
    }
    void display(engine::Node* content) {
        ModalLayer* modal = ModalLayer::create();
        // With the close button off, the overlay goes away through FakeRoot's dismissModalLayer()
        // calls, as it does under the battle's root.
        modal->setCloseButtonEnable(false);
        modal->addContentsNode(content);
        scene->displayModalLayer(modal);
    }
    // The battle header's play-speed buttons, where the header puts them.
    BattleProgressController* addStopButton() {
        BattleProgressController* controller = BattleProgressController::create();
        if (!controller) return nullptr;
        controller->setupWithRect(engine::Rect(410, 52, 200, 90));
        scene->addChild(controller);
        return controller;
    }
    // The name of the timeline the screen is playing. A press starts a timeline, so this shows
    // whether a tap really reached its button and was not merely reported by the player.
    static std::string running(engine::Node* screen) {
        return engine::TimelinePlayer::of(screen)->runningTimelineName();
    }

    RecordingScene* scene = nullptr;
    engine::RefPtr<FakeRoot> root;
};

}  // namespace

TEST_F(ScreenPlayersTest, HealWaitsForTheConfirmationBeforePressingYes) {
    BattleContinueLayer* screen = showContinue();
    ASSERT_NE(screen, nullptr);
    ContinueAutoplay player(ContinueAutoplay::HEAL);
    ContinueAutoplay::Tap tap = player.step();
    ASSERT_TRUE(tap.made);
    EXPECT_EQ(tap.selector, "pressToHeal");
    EXPECT_EQ(running(screen), "intro_to_heal") << "the tap reached the button through the modal";

    EXPECT_FALSE(player.step().made) << "the confirmation is still coming in";
    // Ends the intro at once instead of stepping frames through it. After that the same player
    // finds the confirmation ready and presses its yes button.
    engine::TimelinePlayer::of(screen)->completeNow("intro_to_heal");
    tap = player.step();
    ASSERT_TRUE(tap.made);
    EXPECT_EQ(tap.selector, "pressToHealFinish");
    EXPECT_EQ(running(screen), "heal_finish");
    EXPECT_FALSE(player.step().made) << "one answer per screen";
}

TEST_F(ScreenPlayersTest, SurrenderIsTheDefaultAndAnswersEachNewScreen) {
    ContinueAutoplay player;
    EXPECT_FALSE(player.step().made) << "no screen";
    // One player serves both rounds, so its memory of having answered must belong to the screen
    // and not to the player. The finish count goes 1, then 2, with one tap for each screen.
    for (int round = 0; round < 2; ++round) {
        BattleContinueLayer* screen = showContinue();
        ASSERT_NE(screen, nullptr);
        const ContinueAutoplay::Tap tap = player.step();
        ASSERT_TRUE(tap.made) << round;
        EXPECT_EQ(tap.selector, "pressToSurrender");
        EXPECT_EQ(root->finished, round + 1);
        // FakeRoot's continue action requests no phase, so this request comes from the surrender
        // handling in the screen itself.
        EXPECT_EQ(S::sharedSystem()->getRequestedPhase(), S::PHASE_GAME_OVER_INIT);
        EXPECT_FALSE(player.step().made);
    }
}

TEST_F(ScreenPlayersTest, TheContinuePlayerLeavesThePauseMenusConfirmationAlone) {
    BattlePausingLayer* overlay = showPause();
    BattleMenuLayer* menu = dynamic_cast<BattleMenuLayer*>(overlay->getLayerStack()->at(0));
    ASSERT_NE(menu, nullptr);
    // The give-up button is fired directly, without a player, so that the confirmation is stacked
    // above the menu. The count of 2 below is the menu at index 0 plus that confirmation.
    menu->getGiveupButton()->sendActionsForControlEvents(engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    ASSERT_EQ(overlay->getLayerStack()->count(), 2u);
    ContinueAutoplay player;
    // The confirmation also offers a surrender button. A continue player that pressed it would
    // give the battle up while the pause menu is being used, and FakeRoot would have a report.
    EXPECT_FALSE(player.step().made);
    EXPECT_TRUE(root->reports.empty());
}

TEST_F(ScreenPlayersTest, GivingUpPausesAfterTheNthActionThenConfirmsThroughTheMenu) {
    ASSERT_NE(addStopButton(), nullptr);
    PauseAutoplay player(2);

    // An action counts once its PHASE_BATTLE_FINISH_ACTION has been seen. The second one brings
    // the count to the 2 asked for, yet that same step still makes no tap; the press waits for a
    // later idle frame.
    for (int action = 1; action <= 2; ++action) {
        inPhase(S::PHASE_BATTLE_RUN);
        EXPECT_FALSE(player.step().made) << action;
        inPhase(S::PHASE_BATTLE_FINISH_ACTION);
        EXPECT_FALSE(player.step().made) << action;
    }
    EXPECT_EQ(player.playedActions(), 2);
    // Not while a change is pending: the stop button would be refused.
    inPhase(S::PHASE_BATTLE_RUN);
    ASSERT_EQ(S::sharedSystem()->getRequestedPhase(), S::PHASE_BATTLE_IN_ACTION_INIT) << "a unit is ready";
    EXPECT_FALSE(player.step().made);
    inPhase(S::PHASE_BATTLE_IN_ACTION_RUN);  // an action plays; nothing is pending
    PauseAutoplay::Tap tap = player.step();
    ASSERT_TRUE(tap.made);
    EXPECT_EQ(tap.what, "stop");
    EXPECT_EQ(S::sharedSystem()->getRequestedPhase(), S::PHASE_BATTLE_PAUSE_INIT) << "the real stop button paused";

    // The root shows the overlay in phase 26.
    inPhase(S::PHASE_BATTLE_PAUSE_INIT);
    // No real battle root runs here, so the test plays its part and shows the overlay itself. The
    // player then needs two steps: one opens the confirmation from the menu, the next presses
    // surrender in it.
    showPause();
    tap = player.step();
    ASSERT_TRUE(tap.made);
    EXPECT_EQ(tap.what, "menu give-up");
    tap = player.step();
    ASSERT_TRUE(tap.made);
    EXPECT_EQ(tap.what, "pressToSurrender");
    // Exactly one report, although two buttons were pressed: opening the confirmation is not
    // reported, only the final answer is.
    EXPECT_EQ(root->reports, (std::vector<int>{PAUSING_ACTION_GIVE_UP}));
    EXPECT_TRUE(S::sharedSystem()->getDataManager()->getGiveUpFlag());
    EXPECT_EQ(S::sharedSystem()->getRequestedPhase(), S::PHASE_GAME_OVER_INIT);
    // The player is done after the confirmed surrender, not after the stop press, which may have
    // to be repeated.
    EXPECT_TRUE(player.isDone());
    EXPECT_FALSE(player.step().made);
}

TEST_F(ScreenPlayersTest, WithoutACountThePausePlayerNeverPresses) {
    BattleProgressController* controller = BattleProgressController::create();
    ASSERT_NE(controller, nullptr);
    scene->addChild(controller);
    PauseAutoplay player;
    // Five finished actions, each followed by the phase in which a ready unit may act, give a
    // player without a count ample chances to press; it must let them all pass.
    for (int i = 0; i < 5; ++i) {
        inPhase(S::PHASE_BATTLE_FINISH_ACTION);
        EXPECT_FALSE(player.step().made);
        inPhase(S::PHASE_BATTLE_RUN);
        EXPECT_FALSE(player.step().made);
    }
}

TEST_F(ScreenPlayersTest, AStopThatOpensNoOverlayIsPressedAgainOnTheNextIdleFrame) {
    ASSERT_NE(addStopButton(), nullptr);
    PauseAutoplay player(1);
    inPhase(S::PHASE_BATTLE_FINISH_ACTION);
    EXPECT_FALSE(player.step().made);
    inPhase(S::PHASE_BATTLE_IN_ACTION_RUN);
    PauseAutoplay::Tap tap = player.step();
    ASSERT_TRUE(tap.made);
    EXPECT_EQ(tap.what, "stop");
    // The pause request went nowhere (the model moved on); no overlay is shown.
    inPhase(S::PHASE_BATTLE_IN_ACTION_RUN);
    // Guards the premise of the second press: the pause request has been replaced and no change is
    // pending, so the stop button can be accepted again.
    ASSERT_EQ(S::sharedSystem()->getRequestedPhase(), S::PHASE_BATTLE_IN_ACTION_RUN);
    tap = player.step();
    ASSERT_TRUE(tap.made);
    EXPECT_EQ(tap.what, "stop");
    EXPECT_EQ(S::sharedSystem()->getRequestedPhase(), S::PHASE_BATTLE_PAUSE_INIT);
    // Two stop presses still leave the player unfinished, because no overlay has been answered.
    EXPECT_FALSE(player.isDone());
}
