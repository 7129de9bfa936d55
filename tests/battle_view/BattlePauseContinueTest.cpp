// The pause overlay and the continue screen inside the real battle scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BattleSceneSupport.h"
#include "app/server/Base64.h"
#include "app/server/PostData.h"
#include "app/server/ServerBaseUrl.h"
#include "battle/BattleStageData.h"
#include "battle_view/BattleMenuLayer.h"
#include "battle_view/BattlePausingLayer.h"
#include "battle_view/BattleProgressController.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/net/HttpClient.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/ScriptedTransport.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/ui/Button.h"
#include "result/BattleContinueLayer.h"

using namespace battlescene;

namespace {

using S = BattleSystem;
// The tests send this event straight to a button, so its handler runs without a touch position.
const engine::ControlEventMask kUpInside = engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE);

// Searches depth first and tests the node itself before its children, so the first match in child
// order wins and a subclass of T counts as a match. A null node gives null, so callers can pass
// the running scene even when there is none.
template <class T>
T* findUnder(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (engine::Node* child : node->getChildren())
        if (T* found = findUnder<T>(child)) return found;
    return nullptr;
}

class BattlePauseContinue : public BattleSceneTest {
protected:
    // Each test gets a fresh transport, so its request list starts empty and the counts checked
    // below belong to that test alone.
    void SetUp() override {
        BattleSceneTest::SetUp();
        transport = std::make_shared<engine::ScriptedTransport>();
        engine::HttpClient::shared().setTransport(transport);
    }
    // One frame with the HTTP worker caught up on both sides.
    void frame() {
        // The wait before the step lets a finished reply be handled in this frame, and the wait
        // after it lets a request sent in this frame finish before the next one.
        engine::HttpClient::shared().waitIdle();
        step();
        engine::HttpClient::shared().waitIdle();
    }
    static engine::Node* scene() { return engine::Director::shared().runningScene(); }
    // The stop button of the header, pressed on the first frame it is accepted.
    bool pauseWithTheStopButton() {
        // The condition does the pressing itself. It ends the stepping only when the press has
        // turned into a request for the pause phase, otherwise the button is tried again on a
        // later frame.
        return stepUntil([] {
            BattleSystem* system = BattleSystem::existingSystem();
            auto* controller = findUnder<BattleProgressController>(scene());
            if (!system || !controller || !controller->getStopButton()) return false;
            const int phase = system->getPhase();
            // A requested phase that differs from the current one means a change is pending, and a
            // pause is refused then. Both fight phases are accepted, between actions and during
            // one.
            if ((phase != S::PHASE_BATTLE_RUN && phase != S::PHASE_BATTLE_IN_ACTION_RUN) ||
                system->getRequestedPhase() != phase)
                return false;
            controller->getStopButton()->sendActionsForControlEvents(kUpInside);
            return system->getRequestedPhase() == S::PHASE_BATTLE_PAUSE_INIT;
        });
    }
    // Reads one field of the saved post data and decodes its base64 text. No saved data, no such
    // key and undecodable text all give "<missing>", so a comparison fails with a readable value.
    std::string postValue(const char* key) {
        std::unique_ptr<PostData> post(PostData::createWithLoadData());
        auto* value = post ? post->getPostDatas()->getAs<engine::StringValue>(key) : nullptr;
        std::string decoded;
        return value && base64DecodeText(value->value(), decoded) ? decoded : "<missing>";
    }
    static std::string withContinueLimit(std::string json, int limit) {
        // The match is on exact text, with one space after the colon. A limit of 1 turns
        // "continue_limit": 3 into "continue_limit": 1, and a JSON without that text comes back
        // unchanged.
        const std::string from = "\"continue_limit\": 3";
        const size_t at = json.find(from);
        if (at != std::string::npos) json.replace(at, from.size(), "\"continue_limit\": " + std::to_string(limit));
        return json;
    }

    std::shared_ptr<engine::ScriptedTransport> transport;
};

}  // namespace

TEST_F(BattlePauseContinue, GivingUpFromThePauseMenuGoesStraightToTheGameOver) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(pauseWithTheStopButton());
    // The fight phase that the stop button interrupted, either of the two accepted ones. Its
    // absence later shows that the battle did not resume on the way to the game over.
    const int before = BattleSystem::existingSystem()->getPhase();
    ASSERT_TRUE(stepUntilPhase(S::PHASE_BATTLE_PAUSE_RUN, 10));
    auto* overlay = findUnder<BattlePausingLayer>(scene());
    ASSERT_NE(overlay, nullptr);
    auto* menu = dynamic_cast<BattleMenuLayer*>(overlay->getLayerStack()->at(0));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getStageLabel()->getString(), "STAGE 1/1");
    menu->getGiveupButton()->sendActionsForControlEvents(kUpInside);
    // The same layer class serves as the give-up confirmation here and as the continue screen
    // after a defeat, and isGiveupMode() tells them apart.
    auto* confirm = findUnder<BattleContinueLayer>(overlay);
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->isGiveupMode());
    // Cleared just before the press, so front() below is the first phase that the surrender leads
    // to.
    phases.clear();
    confirm->getSurrenderButton()->sendActionsForControlEvents(kUpInside);
    // The overlay is taken down inside the button's handler, before another frame is stepped.
    EXPECT_EQ(runningScene()->getDisplayedModalLayer(), nullptr);

    ASSERT_TRUE(stepUntilPhase(S::PHASE_GAME_OVER, 30));
    EXPECT_FALSE(passed(S::PHASE_BATTLE_PAUSE_CANCEL)) << ::testing::PrintToString(phases);
    EXPECT_FALSE(passed(before));
    EXPECT_EQ(phases.front(), S::PHASE_GAME_OVER_INIT) << ::testing::PrintToString(phases);
    EXPECT_EQ(postValue("my_hp_rest"), "0");
    EXPECT_EQ(findUnder<BattlePausingLayer>(scene()), nullptr);
}

TEST_F(BattlePauseContinue, AGrantedContinueRevivesThePartyAndTheLimitEndsTheNextDefeat) {
    transport->on(engine::HttpMethod::Post, ServerBaseUrl::urlForPath("vvv/con"),
                  engine::ScriptedReply::respond(200, base64EncodeText(R"({"error_cd":100000})")));
    // With a limit of 1, the first defeat uses up the only continue and the second has to end the
    // game.
    startBattle(withContinueLimit(example("weak_party.json"), 1));
    ASSERT_TRUE(stepUntilPhase(S::PHASE_CONTINUE));
    BattleStageData* stage = BattleSystem::existingSystem()->getDataManager()->getStageData();
    const int crystals = stage->getAmount();
    auto* screen = findUnder<BattleContinueLayer>(scene());
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isGiveupMode());
    screen->getHealButton()->sendActionsForControlEvents(kUpInside);
    // The heal button starts a timeline on the screen, and the finish button is pressed only once
    // no timeline is running.
    ASSERT_TRUE(stepUntil([screen] { return engine::TimelinePlayer::of(screen)->runningTimelineName().empty(); }, 60));
    screen->getHealFinishButton()->sendActionsForControlEvents(kUpInside);
    phases.clear();
    // Uses frame() because the revival depends on the HTTP reply, which the worker has to deliver
    // between steps.
    for (int i = 0; i < 60 && !passed(S::PHASE_RESURRECTION_INIT); ++i) frame();
    ASSERT_TRUE(passed(S::PHASE_RESURRECTION_INIT)) << ::testing::PrintToString(phases);
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 1);
    // One continue costs 100, so a stage that starts with 300 is left with 200.
    EXPECT_EQ(stage->getAmount(), crystals - 100);
    // Asserted, not expected, because the next lines index the first request.
    ASSERT_EQ(transport->requests().size(), 1u);
    EXPECT_NE(transport->requests()[0].body.find("key="), std::string::npos);
    EXPECT_NE(transport->requests()[0].body.find("bid="), std::string::npos);
    EXPECT_EQ(findUnder<BattleContinueLayer>(scene()), nullptr);

    // Lost again: no second offer.
    ASSERT_TRUE(stepUntilPhase(S::PHASE_GAME_OVER));
    // The list was cleared after the first continue screen opened, so an entry here could only
    // come from the second defeat.
    EXPECT_FALSE(passed(S::PHASE_CONTINUE_INIT)) << ::testing::PrintToString(phases);
    EXPECT_EQ(transport->requests().size(), 1u);
}

TEST_F(BattlePauseContinue, WithoutAContinueScreenThePartyGivesUpInsteadOfWaiting) {
    // The scene file written here has a plain Layer as its root, so loading it gives no continue
    // layer. It has to be in place before the battle asks for the screen.
    const std::string dir = VQFileUtils::writablePathForApp() + "ccbi/battle/";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(engine::Files::writeAtomically(dir + "BattleContinueLayer.ccbi",
                                               R"({"format":"vq-scene","version":1,"root":{"base":"Layer"}})"));
    startBattle(example("weak_party.json"));
    ASSERT_TRUE(stepUntilPhase(S::PHASE_GAME_OVER));
    // The continue phase is still entered, and the give-up follows from there without any button
    // being pressed.
    EXPECT_TRUE(passed(S::PHASE_CONTINUE_INIT));
    EXPECT_EQ(runningScene()->getDisplayedModalLayer(), nullptr);
    EXPECT_TRUE(engine::Log::contains("no continue screen"));
    EXPECT_EQ(postValue("my_hp_rest"), "0");
}

TEST_F(BattlePauseContinue, TheDebugLeaveButtonLeavesForTheTitleWithTheOverlayStillShown) {
    startBattle(example("one_wave.json"));
    // Set before the pause, so the menu opens with debug mode already on.
    BattleSystem::existingSystem()->setDebugMode(true);
    ASSERT_TRUE(pauseWithTheStopButton());
    ASSERT_TRUE(stepUntilPhase(S::PHASE_BATTLE_PAUSE_RUN, 10));
    auto* overlay = findUnder<BattlePausingLayer>(scene());
    ASSERT_NE(overlay, nullptr);
    auto* menu = dynamic_cast<BattleMenuLayer*>(overlay->getLayerStack()->at(0));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->getLeaveButton(), nullptr);
    phases.clear();
    menu->getLeaveButton()->sendActionsForControlEvents(kUpInside);
    EXPECT_NE(runningScene()->getDisplayedModalLayer(), nullptr) << "the overlay stays until the scene changes";
    ASSERT_TRUE(stepUntil([] { return dynamic_cast<CatchScene*>(scene()) != nullptr; }, 30));
    EXPECT_FALSE(passed(S::PHASE_BATTLE_PAUSE_CANCEL)) << ::testing::PrintToString(phases);
    EXPECT_TRUE(passed(S::PHASE_GOTO_TITLE)) << ::testing::PrintToString(phases);
    // Other scene changes also end in a CatchScene, so the requested id is what proves that the
    // title was asked for.
    EXPECT_EQ(SceneManager::sharedManager()->lastRequestedSceneId(), scene_def::TITLE_SCENE);
    EXPECT_EQ(BattleSystem::existingSystem(), nullptr);
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), 1.0f) << "the title does not run paused";
}
