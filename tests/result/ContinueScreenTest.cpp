/*
 * Exercises the screen that offers to continue a battle or give up, from loading its layout to
 * closing its modal. show() places the screen in a modal on a recording scene and binds FakeRoot
 * to the finish action; the tests then press buttons and end timelines by hand. Heal, Yes and the
 * end of "heal_finish" start the continue request, and two frames send it and bring the reply.
 * Stage data, localized strings and the stored continue count are shared state that the screen
 * reads while it is created, so they have to be set before that.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/RecordingScene.h"
#include "app/SceneTestSupport.h"
#include "app/data/GameSettings.h"
#include "app/sound/AudioManager.h"
#include "app/framework/ModalLayer.h"
#include "app/framework/SceneDef.h"
#include "app/framework/VQScene.h"
#include "app/screens/MaintenanceScene.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleLayer.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Settings.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/testing/Journal.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "result/BattleContinueLayer.h"

namespace {

using S = BattleSystem;
// sendActionsForControlEvents takes a mask of events, so the single event is turned into its bit
// once here.
const engine::ControlEventMask kUpInside = engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE);

// The battle root as the screen sees it: the modal that holds the screen, closed by the
// finish action as the root does.
class FakeRoot : public engine::RefObject {
public:
    // A plain pointer that owns nothing. While it is null, the action records the call and closes
    // nothing.
    VQScene* scene = nullptr;
    std::vector<BattleContinueLayer*> finished;
    // Dismissing the modal here can release the screen while its own handler is still running. The
    // recorded pointer is therefore good for comparing, but using it afterwards needs a reference
    // held by the test.
    void actionOfContinueLayer(BattleContinueLayer* layer) {
        finished.push_back(layer);
        if (scene) scene->dismissModalLayer();
    }
};

class ContinueScreenTest : public SceneTest {
protected:
    // Strings and packaged files are put in place before any screen is created, because loading
    // the layout needs them. The attention and maintenance scenes are registered because some
    // replies end in a switch to them. The frame after runWithScene lets the recording scene start
    // before modals are displayed on it.
    void SetUp() override {
        SceneTest::SetUp();
        writeTable({{"BattleContinueLayer_001", "Surrender"},
                    {"BattleContinueLayer_002", "Heal"},
                    {"BattleContinueLayer_003", "Yes"},
                    {"BattleContinueLayer_004", "No"},
                    {"BattleContinueLayer_005", "Crystals "},
                    {"BattleContinueLayer_006", " held"},
                    {"BattleContinueLayer_009", "%d left"},
                    {"ConnectionError_Retry", "ConnectionError_Retry"},
                    {"ConnectionError_Retry_Confirm", "ConnectionError_Retry_Confirm"}});
        usePackagedAssets({"ccbi/battle/BattleContinueLayer.ccbi", "fonts/gsan-serif-std.fnt",
                           "fonts/gsan-serif-std.png"});
        java->define("org/vq/support/PlatformSupport", "launchUrl", "(Ljava/lang/String;)V");
        java->define(kActivity, "glSurfaceViewVisible", "()V");
        SceneManager* scenes = SceneManager::sharedManager();
        scenes->registerScene(scene_def::ATTENTION_SCENE, RecordingScene::creator("attention"));
        scenes->registerScene(scene_def::MAINTENANCE_SCENE, RecordingScene::creator("maintenance"));
        battleScene = RecordingScene::create("battle");
        engine::Director::shared().runWithScene(battleScene);
        frame();
        root = engine::autoreleased(new FakeRoot());
        root->scene = battleScene;
        setStage({});
    }
    void TearDown() override {
        // Released before the base class takes down the environment, so the fake root does not
        // outlive the scene it points to.
        root.reset();
        SceneTest::TearDown();
    }

    // Each call writes the complete table, so a later call replaces the earlier texts and does not
    // add to them. The .keep file is written first so that the localize folder exists when the
    // plist is saved into it.
    void writeTable(std::initializer_list<std::pair<const char*, const char*>> texts) {
        engine::RefDict* table = engine::RefDict::create();
        for (const auto& t : texts) table->set(t.first, engine::StringValue::create(t.second));
        env.writeAsset("localize/.keep", "");
        ASSERT_TRUE(engine::Plist::dictToFile(table, env.assetRoot() + "localize/strings_jp.plist"));
    }
    // The running stage: crystals 250, battle 77 with key "bk-fallen-1", a few tallies.
    static void setStage(std::initializer_list<std::pair<const char*, engine::RefObject*>> extra) {
        engine::RefDict* d = engine::RefDict::create();
        d->set("key", engine::StringValue::create("bk-fallen-1"));
        d->set("battle_id", engine::IntValue::create(77));
        d->set("amount", engine::IntValue::create(250));
        d->set("get_silver_coin_num", engine::IntValue::create(12));
        d->set("get_mana_num", engine::IntValue::create(3));
        // Extras are set last, so an extra that repeats one of the keys above replaces its
        // default.
        for (const auto& e : extra) d->set(e.first, e.second);
        S::sharedSystem()->getDataManager()->getStageData()->setupWithData(d);
    }
    static BattleStageData* stage() { return S::sharedSystem()->getDataManager()->getStageData(); }

    // The screen in a displayed modal, its finish action the fake root's.
    BattleContinueLayer* show() {
        // Null when the layout does not yield the screen. Otherwise the displayed modal is what
        // keeps the screen alive, so the returned pointer must not be used after the modal is
        // dismissed unless the caller holds a reference.
        BattleContinueLayer* screen = BattleContinueLayer::createFromCcbi();
        if (!screen) return nullptr;
        screen->setFinishAction(root.get(), &FakeRoot::actionOfContinueLayer);
        ModalLayer* modal = ModalLayer::create();
        modal->setCloseButtonEnable(false);
        modal->addContentsNode(screen);
        // A position away from the origin makes it visible whether alerts make up for the screen's
        // offset; the reply test expects them at (-40, -30).
        screen->setPosition(40, 30);
        battleScene->displayModalLayer(modal);
        return screen;
    }
    static std::string titleOf(engine::Button* b) {
        auto* label = dynamic_cast<engine::BitmapFontLabel*>(b->getTitleLabelForState(engine::Control::State::NORMAL));
        // The fallback text differs from the expected titles, so a title of another label class
        // fails with a readable message and not with a null access.
        return label ? label->getString() : "(no bitmap-font title)";
    }
    static engine::TextLabel* remainingLine(BattleContinueLayer* screen) {
        // The label sits two levels down, inside a holder that is found by its tag. The holder is
        // not checked, so call this only for a layout that contains it.
        engine::Node* holder = screen->getContinueCountLayer()->getChildByTag(BattleContinueLayer::CONTINUE_COUNT_HOLDER_TAG);
        return dynamic_cast<engine::TextLabel*>(holder->getChildByTag(BattleContinueLayer::CONTINUE_COUNT_LABEL_TAG));
    }
    static std::string running(BattleContinueLayer* screen) {
        engine::TimelinePlayer* player = engine::TimelinePlayer::of(screen);
        // No player and no running timeline name both have to fail a comparison with a real name,
        // so a missing player is reported as an empty name.
        return player ? player->runningTimelineName() : "";
    }
    // The battle's queued sound effects, in order.
    static std::vector<std::string> sounds() {
        std::vector<std::string> files;
        for (const auto& request : AudioManager::sharedManager()->queue()) files.push_back(request.file);
        return files;
    }
    // Heal, yes, and the confirmation's end: the continue request goes out.
    void confirmHeal(BattleContinueLayer* screen) {
        // The Yes button only starts the "heal_finish" timeline. The request hangs on the end of
        // that timeline, so completing it here replaces the wait; without that step no request
        // would go out.
        screen->getHealButton()->sendActionsForControlEvents(kUpInside);
        screen->getHealFinishButton()->sendActionsForControlEvents(kUpInside);
        engine::TimelinePlayer::of(screen)->completeNow("heal_finish");
    }
    // The screen shown, its continue confirmed and answered with the reply.
    BattleContinueLayer* answeredWith(const std::string& reply) {
        // The reply is set before the request can start, and the two frames then send the request
        // and deliver that reply. The reply has been handled on return, so a granted continue
        // would already have closed the modal and could have freed the screen.
        answer("vvv/con", reply);
        BattleContinueLayer* screen = show();
        if (!screen) return nullptr;
        confirmHeal(screen);
        frame(2);
        return screen;
    }
    std::vector<engine::RecordedHttpRequest> continues() const {
        std::vector<engine::RecordedHttpRequest> found;
        for (const auto& r : transport->requests())
            if (r.url == url("vvv/con")) found.push_back(r);
        return found;
    }

    RecordingScene* battleScene = nullptr;
    engine::RefPtr<FakeRoot> root;
};

}  // namespace

TEST_F(ContinueScreenTest, TheLoadedScreenShowsTitlesCrystalsAndTalliesAndOpensWithTheHealQuestion) {
    BattleContinueLayer* screen = show();
    ASSERT_NE(screen, nullptr);
    // Pairing each button with its own text catches two titles that were swapped, which a check
    // for non-empty titles would miss.
    const std::pair<engine::Button*, const char*> buttons[] = {{screen->getSurrenderButton(), "Surrender"},
                                                              {screen->getHealButton(), "Heal"},
                                                              {screen->getHealFinishButton(), "Yes"},
                                                              {screen->getHealCancelButton(), "No"}};
    for (const auto& b : buttons) {
        ASSERT_NE(b.first, nullptr) << b.second;
        EXPECT_EQ(b.first->getTouchPriority(), -148) << b.second;
        EXPECT_EQ(titleOf(b.first), b.second);
        EXPECT_FLOAT_EQ(b.first->getLabelAnchorPoint().y, 0.4f) << b.second;
    }
    // The amount stands between two localized pieces, "Crystals " and " held", whose inner spaces
    // are part of the texts.
    EXPECT_EQ(screen->getHaveAmountLabel()->getString(), "Crystals 250 held");
    EXPECT_EQ(running(screen), "heal_intro");
    EXPECT_EQ(screen->getButtonActionDelegate(), nullptr);
}

TEST_F(ContinueScreenTest, TheTalliesShowTheStagesCoinsManaAndBoxesByRarity) {
    // The first argument is the number of boxes and the second the rarity, so (4, 1) has to appear
    // as "4" in box label 1. The counts run against the rarities, which makes swapped arguments
    // visible. They are added before the screen is created because the labels are filled at that
    // point.
    stage()->countupGetTresureBox(4, 1);
    stage()->countupGetTresureBox(2, 2);
    stage()->countupGetTresureBox(1, 3);
    BattleContinueLayer* screen = BattleContinueLayer::createFromCcbi();
    ASSERT_NE(screen, nullptr);
    const std::pair<engine::TextLabel*, const char*> tallies[] = {{screen->getSilverCoinLabel(), "12"},
                                                                  {screen->getManaLabel(), "3"},
                                                                  {screen->getBoxLabel(1), "4"},
                                                                  {screen->getBoxLabel(2), "2"},
                                                                  {screen->getBoxLabel(3), "1"}};
    for (const auto& t : tallies) {
        ASSERT_NE(t.first, nullptr) << t.second;
        EXPECT_EQ(t.first->getString(), t.second);
    }
}

TEST_F(ContinueScreenTest, AMemberOfTheWrongKindIsLoggedAndLeftOutAndTheRestStillWorks) {
    // Two members have a base of the wrong kind: a Sprite where the heal button belongs and a
    // Button where the amount label belongs. The continue count layer is of the right kind but has
    // no children, and the surrender button is complete, so it shows that loading went on past the
    // bad members.
    env.writeAsset("ccbi/battle/BattleContinueLayer.ccbi", R"({"format":"vq-scene","version":1,
        "root":{"base":"Layer","class":"BattleContinueLayer","children":[
          {"base":"Sprite","member":{"name":"ccbButtonHeal"}},
          {"base":"Button","member":{"name":"_ccbHaveAmountHeal"}},
          {"base":"Layer","member":{"name":"ccbLayerContinueCount"}},
          {"base":"Button","title":"Surrender","member":{"name":"ccbButtonSurrender"},
           "selector":{"target":"root","name":"pressToSurrender","kind":"control"}}]}})");
    // A limit of 3 with no continue used leaves 3, so the screen tries to fill in the remaining
    // line and meets the layer without its holder.
    setStage({{"continue_limit", engine::IntValue::create(3)}});
    BattleContinueLayer* screen = show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getHealButton(), nullptr);
    EXPECT_EQ(screen->getHaveAmountLabel(), nullptr);
    // Only lines with the assert marker are counted, since other logging is allowed. Each must
    // name the screen's source and the assigning method, and the total of 2 matches the two wrong
    // members.
    int asserts = 0;
    for (const auto& line : engine::Log::lines()) {
        if (line.text.find("Assert failed:") == std::string::npos) continue;
        ++asserts;
        EXPECT_NE(line.text.find("result/BattleContinueLayer"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("onAssignCCBMemberVariable"), std::string::npos) << line.text;
    }
    EXPECT_EQ(asserts, 2);
    // A remaining-continues holder without its line changes nothing.
    EXPECT_TRUE(screen->getContinueCountLayer()->isVisible());
    ASSERT_NE(screen->getSurrenderButton(), nullptr);
    screen->getSurrenderButton()->sendActionsForControlEvents(kUpInside);
    EXPECT_EQ(S::sharedSystem()->getRequestedPhase(), S::PHASE_GAME_OVER_INIT);
}

TEST_F(ContinueScreenTest, TheRemainingContinuesLineFollowsTheLimit) {
    // The number shown is the limit minus the continues used: 3 - 1 gives "2 left" in the normal
    // colour, and 2 - 1 gives "1 left" in yellow. With 2 - 2 nothing is left, so the line is
    // hidden in the same way as without a limit.
    struct Case {
        const char* name;
        int limit;  // -1: the stage has none
        int used;
        bool shown;
        const char* text;
        bool yellow;
    };
    const Case cases[] = {
        {"no limit", -1, 0, false, "", false},
        {"limit reached", 2, 2, false, "", false},
        {"two left", 3, 1, true, "2 left", false},
        {"one left", 2, 1, true, "1 left", true},
    };
    for (const Case& c : cases) {
        if (c.limit >= 0)
            setStage({{"continue_limit", engine::IntValue::create(c.limit)}});
        else
            setStage({});
        // Stored before the screen is created, because the line is worked out during creation.
        GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, c.used);
        BattleContinueLayer* screen = BattleContinueLayer::createFromCcbi();
        ASSERT_NE(screen, nullptr) << c.name;
        engine::Node* line = screen->getContinueCountLayer();
        ASSERT_NE(line, nullptr) << c.name;
        EXPECT_EQ(line->isVisible(), c.shown) << c.name;
        // Hiding sets the scale to 0 as well as the visible flag, and showing needs both restored,
        // so both are checked.
        EXPECT_FLOAT_EQ(line->getScale(), c.shown ? 1.0f : 0.0f) << c.name;
        if (c.shown) {
            EXPECT_EQ(remainingLine(screen)->getString(), c.text) << c.name;
            const engine::Rgb8 colour = remainingLine(screen)->getColor();
            EXPECT_EQ(colour == (engine::Rgb8{255, 255, 0}), c.yellow) << c.name;
        }
    }
}

TEST_F(ContinueScreenTest, TheRemainingLineIsReadAgainOnRequest) {
    setStage({{"continue_limit", engine::IntValue::create(3)}});
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 1);
    BattleContinueLayer* screen = BattleContinueLayer::createFromCcbi();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(remainingLine(screen)->getString(), "2 left");
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 2);
    // Changing the setting alone does not update a screen that exists; this call reads it again.
    // With a limit of 3, the used counts 1, 2 and 3 lead to "2 left", a yellow "1 left" and a
    // hidden line.
    screen->setupBattleContinueCount();
    EXPECT_EQ(remainingLine(screen)->getString(), "1 left");
    EXPECT_EQ(remainingLine(screen)->getColor(), (engine::Rgb8{255, 255, 0}));
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 3);
    screen->setupBattleContinueCount();
    EXPECT_FALSE(screen->getContinueCountLayer()->isVisible());
    EXPECT_FLOAT_EQ(screen->getContinueCountLayer()->getScale(), 0.0f);
}

TEST_F(ContinueScreenTest, ATranslationWithOtherConversionsPrintsThemLiterally) {
    // Only the first %d is replaced, here by 3 since no continue has been used, and the rest of
    // the text stays as written. Handing such a text to a printf-style call would make it look for
    // arguments that were not passed.
    writeTable({{"BattleContinueLayer_009", "%s: %d of %d %n"}});
    setStage({{"continue_limit", engine::IntValue::create(3)}});
    BattleContinueLayer* screen = BattleContinueLayer::createFromCcbi();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(remainingLine(screen)->getString(), "%s: 3 of %d %n");
}

TEST_F(ContinueScreenTest, HealThenYesSendsTheContinueWithTheBattlesKeyAndId) {
    BattleContinueLayer* screen = show();
    ASSERT_NE(screen, nullptr);
    screen->getHealButton()->sendActionsForControlEvents(kUpInside);
    // Each press moves the screen to another timeline, and the next step belongs to the end of
    // that timeline and not to the press itself.
    EXPECT_EQ(running(screen), "intro_to_heal");
    screen->getHealFinishButton()->sendActionsForControlEvents(kUpInside);
    EXPECT_EQ(running(screen), "heal_finish");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sounds/web/se/dec.mp3", "sounds/web/se/dec.mp3"}));
    // Both presses are done, yet nothing may be sent until the confirmation timeline has ended.
    EXPECT_TRUE(continues().empty());

    engine::TimelinePlayer::of(screen)->completeNow("heal_finish");
    // Progress goes up as soon as the timeline ends, one frame before the request is looked for.
    EXPECT_TRUE(progress);
    EXPECT_EQ(java->callsTo("glSurfaceViewVisible").size(), 1u);
    frame();
    const auto sent = continues();
    ASSERT_EQ(sent.size(), 1u);
    // The id and key come from the default stage data, which shows that the request names the
    // running battle.
    EXPECT_NE(sent[0].body.find("&bid=77"), std::string::npos) << sent[0].body;
    EXPECT_NE(sent[0].body.find("&key=bk-fallen-1"), std::string::npos) << sent[0].body;
    // The key belongs in the request body only, so every log line is searched for it.
    for (const auto& line : engine::Log::lines()) EXPECT_EQ(line.text.find("bk-fallen-1"), std::string::npos) << line.text;
}

TEST_F(ContinueScreenTest, NoGoesBackToTheFirstQuestionWithoutARequest) {
    BattleContinueLayer* screen = show();
    ASSERT_NE(screen, nullptr);
    screen->getHealButton()->sendActionsForControlEvents(kUpInside);
    screen->getHealCancelButton()->sendActionsForControlEvents(kUpInside);
    EXPECT_EQ(running(screen), "heal_cancel");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sounds/web/se/dec.mp3", "sounds/app/se/cancel.mp3"}));
    // Ending "heal_cancel" leads on to "intro", so the first question returns without the longer
    // "heal_intro" opening.
    engine::TimelinePlayer::of(screen)->completeNow("heal_cancel");
    EXPECT_EQ(running(screen), "intro");
    frame();
    EXPECT_TRUE(continues().empty());
}

TEST_F(ContinueScreenTest, AGrantedContinueRevivesPaysAndCountsOnceThenCloses) {
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 0);
    answer("vvv/con", R"({"error_cd":100000})");
    BattleContinueLayer* screen = show();
    ASSERT_NE(screen, nullptr);
    // The finish action closes the modal during frame(2) and would free the screen; this reference
    // keeps it valid for the checks that follow.
    engine::RefPtr<BattleContinueLayer> keep(screen);
    confirmHeal(screen);
    frame(2);
    EXPECT_FALSE(progress);
    EXPECT_EQ(S::sharedSystem()->getRequestedPhase(), S::PHASE_RESURRECTION_INIT);
    // One continue costs 100 crystals: the stage started with 250 and now has 150. The local
    // balance is lowered here without the reply carrying a new amount.
    EXPECT_EQ(stage()->getAmount(), 150);
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 1);
    ASSERT_EQ(root->finished.size(), 1u);
    EXPECT_EQ(root->finished[0], screen);
    EXPECT_EQ(battleScene->getDisplayedModalLayer(), nullptr);
    // The closed screen has let go of its animation manager even though the test still holds the
    // screen itself.
    EXPECT_EQ(screen->getCcbAnimationManager(), nullptr);
    EXPECT_TRUE(alertsIn(screen).empty());
    // The count is on disk: a fresh read of the store sees it.
    engine::Settings::shared().reloadForTests();
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 1);
    // The next screen shows the lower balance.
    BattleContinueLayer* next = BattleContinueLayer::createFromCcbi();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getHaveAmountLabel()->getString(), "Crystals 150 held");
}

TEST_F(ContinueScreenTest, EachReplyOfTheContinueGetsItsAnswer) {
    // RAW passes the body on as it stands, which lets a case supply text that is not valid base64;
    // JSON goes through the normal answer helper.
    enum class Reply { FAILED, RAW, JSON };
    struct Case {
        const char* name;
        Reply reply;
        const char* body;
        const char* alert;
        bool twoButtons;
    };
    // A failed transfer gets a plain retry with one button. In the other cases a reply did arrive
    // but does not confirm the continue, so the alert has another text and a second button for
    // going back.
    const Case cases[] = {
        {"transfer failed", Reply::FAILED, "", "ConnectionError_Retry", false},
        {"not base64", Reply::RAW, "%%%", "ConnectionError_Retry_Confirm", true},
        {"empty object", Reply::JSON, "{}", "ConnectionError_Retry_Confirm", true},
        {"no error_cd", Reply::JSON, R"({"result":1})", "ConnectionError_Retry_Confirm", true},
        {"another code", Reply::JSON, R"({"error_cd":300})", "ConnectionError_Retry_Confirm", true},
    };
    for (const Case& c : cases) {
        transport->clearRules();
        // Clearing the records makes the request counts below start at zero for each case; without
        // it the second case would already find the two sends of the first.
        transport->clearRecords();
        if (c.reply == Reply::FAILED) failTransfer("vvv/con");
        if (c.reply == Reply::RAW) answerRaw("vvv/con", c.body);
        if (c.reply == Reply::JSON) answer("vvv/con", c.body);
        BattleContinueLayer* screen = show();
        ASSERT_NE(screen, nullptr) << c.name;
        confirmHeal(screen);
        frame(2);
        EXPECT_FALSE(progress) << c.name;
        const auto alerts = alertsIn(screen);
        ASSERT_EQ(alerts.size(), 1u) << c.name;
        EXPECT_EQ(messageOf(alerts[0]), c.alert) << c.name;
        EXPECT_EQ(alerts[0]->getCloseItem() != nullptr, c.twoButtons) << c.name;
        // The alert is a child of a screen placed at (40, 30), so the opposite offset brings it
        // back to the origin of the screen's parent.
        EXPECT_EQ(alerts[0]->getPosition(), engine::Vec2(-40, -30)) << c.name;
        EXPECT_NE(S::sharedSystem()->getRequestedPhase(), S::PHASE_RESURRECTION_INIT) << c.name;
        EXPECT_TRUE(root->finished.empty()) << c.name;

        // Retry sends one new request; nothing is sent without the player.
        EXPECT_EQ(continues().size(), 1u) << c.name;
        // The same rule still answers the second request, so the retry fails again; what matters
        // here is that one press adds exactly one send.
        pressOk(alerts[0]);
        frame(2);
        EXPECT_EQ(continues().size(), 2u) << c.name;
        // Removes this case's screen together with its alerts, so the next show() starts with no
        // modal displayed.
        battleScene->dismissModalLayer();
    }
}

TEST_F(ContinueScreenTest, TheConfirmingAlertsSecondButtonGoesBackToTheHealQuestion) {
    BattleContinueLayer* screen = answeredWith(R"({"result":1})");
    ASSERT_NE(screen, nullptr);
    const auto alerts = alertsIn(screen);
    ASSERT_EQ(alerts.size(), 1u);
    // The second button returns to the opening question and closes the alert. The two frames
    // afterwards give an unwanted retry time to appear, and the count stays at 1.
    pressClose(alerts[0]);
    EXPECT_EQ(running(screen), "heal_intro");
    EXPECT_TRUE(alertsIn(screen).empty());
    frame(2);
    EXPECT_EQ(continues().size(), 1u);
}

TEST_F(ContinueScreenTest, ANewerAppIsNeededOpensTheStoreAndRestarts) {
    BattleContinueLayer* screen = answeredWith(R"({"error_cd":999996})");
    ASSERT_NE(screen, nullptr);
    const auto alerts = alertsIn(screen);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->getCloseItem(), nullptr);
    // The reply alone changes no scene; the switch waits until the player has pressed OK.
    EXPECT_EQ(lastSceneRequest(), 0);
    // Emptied just before the press, so the stop entries found below can only come from the press.
    engine::Journal::shared().clear();
    pressOk(alerts[0]);
    EXPECT_FALSE(engine::Journal::shared().find("audio", "stopMusic").empty()) << "the battle's sound stops";
    EXPECT_FALSE(engine::Journal::shared().find("audio", "stopAllEffects").empty());
    ASSERT_EQ(java->callsTo("launchUrl").size(), 1u);
    EXPECT_EQ(java->callsTo("launchUrl")[0].args.at(0).asString(), "market://details?id=com.halvex.grenmoorTales");
    EXPECT_EQ(lastSceneRequest(), scene_def::ATTENTION_SCENE);
}

TEST_F(ContinueScreenTest, MaintenanceHandsTheReplyToTheMaintenanceScene) {
    // Unlike the alert cases, this reply acts without a press: by the time answeredWith returns,
    // the sound has stopped and the scene has been requested.
    BattleContinueLayer* screen = answeredWith(R"({"error_cd":999998,"message":"back soon"})");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(engine::Journal::shared().find("audio", "stopMusic").empty()) << "the battle's sound stops";
    EXPECT_FALSE(engine::Journal::shared().find("audio", "stopAllEffects").empty());
    EXPECT_EQ(lastSceneRequest(), scene_def::MAINTENANCE_SCENE);
    // The whole reply is left in a static list on the maintenance scene, so its message can be
    // read there after the continue screen has gone.
    ASSERT_NE(MaintenanceScene::getDownloadJsonList(), nullptr);
    EXPECT_EQ(MaintenanceScene::getDownloadJsonList()->getStringByKey("message", ""), "back soon");
    // The scene switch takes the place of the normal close, so the finish action is not called.
    EXPECT_TRUE(root->finished.empty());
}

TEST_F(ContinueScreenTest, SurrenderGivesUpAndClosesTheModalFromInsideItsOwnHandler) {
    BattleContinueLayer* screen = show();
    ASSERT_NE(screen, nullptr);
    engine::Button* surrender = screen->getSurrenderButton();
    // Only the modal holds the screen: the finish action frees it unless the handler holds it.
    surrender->sendActionsForControlEvents(kUpInside);
    // From here on only the scene, the fake root and the battle system are examined, because the
    // screen and its button may have been freed.
    EXPECT_EQ(battleScene->getDisplayedModalLayer(), nullptr);
    EXPECT_EQ(S::sharedSystem()->getRequestedPhase(), S::PHASE_GAME_OVER_INIT);
    EXPECT_TRUE(S::sharedSystem()->getDataManager()->getGiveUpFlag());
    EXPECT_EQ(root->finished.size(), 1u);
}

TEST_F(ContinueScreenTest, AFinishActionTakingAPlainNodeIsCalledWithTheScreen) {
    // This root only records and does not dismiss the modal, so the screen stays alive and can be
    // pressed a second time below.
    struct NodeRoot : engine::RefObject {
        std::vector<engine::Node*> finished;
        void actionOfContinueLayer(engine::Node* sender) { finished.push_back(sender); }
    };
    BattleContinueLayer* screen = show();
    ASSERT_NE(screen, nullptr);
    engine::RefPtr<NodeRoot> nodes = engine::autoreleased(new NodeRoot());
    // Setting a new action replaces the one bound by show(), and a callback that takes the base
    // class Node is accepted too.
    screen->setFinishAction(nodes.get(), &NodeRoot::actionOfContinueLayer);
    screen->getSurrenderButton()->sendActionsForControlEvents(kUpInside);
    EXPECT_EQ(nodes->finished, (std::vector<engine::Node*>{screen}));
    EXPECT_TRUE(root->finished.empty());
    // The battle root's own callback binds as it is; without a root nothing is called.
    screen->setFinishAction(static_cast<BattleLayer*>(nullptr), &BattleLayer::actionOfContinueLayer);
    screen->getSurrenderButton()->sendActionsForControlEvents(kUpInside);
    EXPECT_EQ(nodes->finished.size(), 1u);
}

TEST_F(ContinueScreenTest, AReplyAfterTheScreenHasGoneReachesNobody) {
    answer("vvv/con", R"({"error_cd":100000})");
    {
        BattleContinueLayer* screen = show();
        ASSERT_NE(screen, nullptr);
        confirmHeal(screen);
        // Dismissed after the request was started but before any frame has run, so the reply can
        // only come back once the screen is gone.
        battleScene->dismissModalLayer();
    }
    frame(3);
    // The request is still sent, but its granted reply must have no effect: no revival is
    // requested and the stored count stays at 0.
    EXPECT_EQ(continues().size(), 1u);
    EXPECT_NE(S::sharedSystem()->getRequestedPhase(), S::PHASE_RESURRECTION_INIT);
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 0);
}

TEST_F(ContinueScreenTest, AFileWithoutTheScreenGivesNoScreen) {
    // The file is well formed and its root loads as a plain Layer, but the class is another one.
    // The factory has to answer null and not hand back a layer of the wrong type.
    env.writeAsset("ccbi/battle/BattleContinueLayer.ccbi",
                   R"({"format":"vq-scene","version":1,"root":{"base":"Layer","class":"Other"}})");
    EXPECT_EQ(BattleContinueLayer::createFromCcbi(), nullptr);
}
