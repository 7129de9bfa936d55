/*
 * Plays the title screen and its menu against faked replies, a faked platform class and a faked
 * battle store. The usual path is a press on start, a version check to "ver/cf", and then a scene
 * change, an alert or, for an unconfirmed saved battle, a second request to "battle/onset".
 * Requests are answered only while frames run, so asserts placed before frame() see the waiting
 * state and those after it the outcome. Replies, settings and saveData have to be in place before
 * the press that uses them. The menu tests build on the title fixture, since the menu is a child
 * of the title layer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/FakeBattleHousekeeping.h"
#include "app/SceneTestSupport.h"
#include "app/screens/DownloadScene.h"
#include "app/screens/MaintenanceScene.h"
#include "app/platform/PlatformSupport.h"
#include "app/screens/TitleLayer.h"
#include "app/screens/TitleMenuLayer.h"
#include "app/screens/TitleScene.h"
#include "app/sound/VQAudioEngine.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/sched/Clock.h"
#include "engine/ui/Control.h"

namespace {

// The fakes are defined under the constant the platform code itself declares, so both sides use
// the same class name.
constexpr const char* kSupport = brisel::plugin::PlatformSupport::kClass;

class TitleSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        battle = std::make_unique<FakeBattleHousekeeping>();
        battle->install();
        usePackagedAssets({"ccbi/title/TitleLayer.ccbi", "ccbi/title/TitleMenuLayer.ccbi"});
        writeTexts({"ConnectionError_Retry", "ConnectionError_Retry_Confirm", "ConnectionError_Retry_Contact",
                    "Alert_LatestVersion", "Alert_MoveToStore", "TitleLayer_001", "TitleMenuLayer_001",
                    "TitleMenuLayer_002"});
        // The text "null", not a missing value, stands for a signed-out player: with it the login
        // button is the enabled one.
        java->define(kSupport, "getFBcurrentToken", "()Ljava/lang/String;", engine::JavaValue::ofString("null"));
        // This and the mailer return nothing; they are defined so that callsTo() can report the
        // calls with their arguments.
        java->define(kSupport, "launchUrl", "(Ljava/lang/String;)V");
        java->define(kSupport, "openMailer", "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V");
        TitleScene::registerScenes(SceneManager::sharedManager());
    }
    void TearDown() override {
        battle.reset();
        SceneTest::TearDown();
    }

    // Runs the title as the first scene until its layer runs.
    TitleLayer* startTitle() {
        SceneManager::sharedManager()->setFirst(scene_def::TITLE_SCENE);
        frame(3);
        // The check below does not stop the test, so null can be returned. Tests that use the
        // layer directly assert on it first.
        TitleLayer* layer = title();
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    // Null as soon as another scene runs or the title's current layer is of another type.
    TitleLayer* title() const {
        auto* scene = dynamic_cast<TitleScene*>(engine::Director::shared().runningScene());
        return scene ? dynamic_cast<TitleLayer*>(scene->getCurrentContentsLayer()) : nullptr;
    }
    // The menu is looked for among the direct children of the title layer. Null means that it is
    // closed or that the title itself is gone.
    TitleMenuLayer* menu() const {
        if (TitleLayer* layer = title())
            for (engine::Node* child : layer->getChildren())
                if (auto* m = dynamic_cast<TitleMenuLayer*>(child)) return m;
        return nullptr;
    }

    // Presses a button of the scene file the way a tap ends on it.
    static void press(engine::Node* layer, int tag) {
        // The button must be a direct child of the layer. The event does not pass through the
        // touch dispatcher, so a press also arrives while a running check has touches switched
        // off.
        auto* button = dynamic_cast<engine::Control*>(layer->getChildByTag(tag));
        ASSERT_NE(button, nullptr) << "no button " << tag;
        button->sendActionsForControlEvents(engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    }
    void pressStart() { press(title(), 1); }

    std::vector<VQAlertLayer*> alerts() const { return alertsIn(title()); }
    // Any count but one is recorded as a failure and gives null, and the test goes on. Assert on
    // the result before reading from it.
    VQAlertLayer* onlyAlert() const {
        auto shown = alerts();
        EXPECT_EQ(shown.size(), 1u);
        return shown.size() == 1 ? shown[0] : nullptr;
    }

    // Replaced in each SetUp, so saveData has to be set after that call and count() speaks for the
    // current fake only.
    std::unique_ptr<FakeBattleHousekeeping> battle;
};

TEST_F(TitleSceneTest, TitleLayerRunsFromItsSceneFileWithTheTitleMusic) {
    TitleLayer* layer = startTitle();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isRunning());
    EXPECT_NE(layer->getCcbAnimationManager(), nullptr);
    // As delegate the layer hears when a timeline ends, which is when it reads the social token
    // again.
    EXPECT_EQ(layer->getCcbAnimationManager()->delegate(), layer);
    EXPECT_NE(layer->getCcbFacebookLoginButton(), nullptr);
    EXPECT_NE(layer->getCcbFacebookLogoutButton(), nullptr);
    // Without this registration the back key would not reach the layer to ask about leaving.
    EXPECT_TRUE(engine::KeyDispatcher::shared().isRegistered(layer));
    EXPECT_EQ(VQAudioEngine::sharedInstance()->bgmFilePath(), TitleLayer::kMusic);
    // The loader name is registered for the read only.
    EXPECT_FALSE(engine::LoaderRegistry::shared().isRegistered(TitleLayer::kClassName));
}

TEST_F(TitleSceneTest, ATapOnTheStartButtonSendsTheVersionCheck) {
    answer("ver/cf", R"({"error_cd":0})");
    TitleLayer* layer = startTitle();
    ASSERT_NE(layer, nullptr);
    engine::Node* start = layer->getChildByTag(1);
    ASSERT_NE(start, nullptr);
    // The one test here that starts with a real touch instead of press(). The button's position is
    // relative to its parent, so the parent has to convert it to world space.
    engine::TouchDispatcher::shared().tap(start->getParent()->convertToWorldSpace(start->getPosition()));
    frame(2);
    EXPECT_EQ(sendsTo("ver/cf"), 1);
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
}

TEST_F(TitleSceneTest, SocialButtonsFollowTheStoredToken) {
    TitleLayer* layer = startTitle();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getCcbFacebookLoginButton()->isEnabled());
    EXPECT_EQ(layer->getCcbFacebookLoginButton()->getOpacity(), 255);
    EXPECT_FALSE(layer->getCcbFacebookLogoutButton()->isEnabled());
    // Visibility and enabling change together, so the button that cannot be seen cannot be used
    // either.
    EXPECT_EQ(layer->getCcbFacebookLogoutButton()->getOpacity(), 0);

    // Signed in later: the next finished timeline shows the logout button.
    java->define(kSupport, "getFBcurrentToken", "()Ljava/lang/String;", engine::JavaValue::ofString("tok"));
    layer->getCcbAnimationManager()->completeNow("start");
    EXPECT_FALSE(layer->getCcbFacebookLoginButton()->isEnabled());
    EXPECT_TRUE(layer->getCcbFacebookLogoutButton()->isEnabled());
    EXPECT_EQ(layer->getCcbFacebookLogoutButton()->getOpacity(), 255);

    press(layer, 4);  // log out: logged-out state at once
    EXPECT_EQ(java->callsTo("callLogoutDialog").size(), 0u);  // the activity lacks it here; nothing breaks
    // The fake still answers "tok" at this point. The buttons change because logging out sets them
    // directly, without asking for the token again.
    EXPECT_TRUE(layer->getCcbFacebookLoginButton()->isEnabled());
    EXPECT_FALSE(layer->getCcbFacebookLogoutButton()->isEnabled());
}

TEST_F(TitleSceneTest, FirstLaunchGoesToRegistrationWithoutARequest) {
    // Empty request data is what marks a first launch. The press then skips the version check but
    // still clears the battle data and clicks.
    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "");
    startTitle();
    pressStart();
    frame(2);
    EXPECT_EQ(transport->requestCount(), 0u);
    EXPECT_EQ(lastSceneRequest(), scene_def::DOWNLOAD_SCENE);
    EXPECT_EQ(battle->count("initWithClearData"), 1);
    EXPECT_EQ(clicks(), 1);
}

// One version-check reply and where the start button then leads.
struct StartCase {
    const char* name;
    const char* reply;  // JSON, Base64-encoded for the server; null: the raw body below
    const char* raw;    // sent as it is; null with reply null: a failed transfer
    // Wins over a saved battle when the reply is 0.
    bool tutorial;
    bool savedBattle;
    // A saved battle with this flag opens at once; without it "battle/onset" has to agree first.
    bool confirmed;      // "makedBattleData"
    int scene;           // requested scene; 2 when the title stays
    const char* alert;   // the alert's message; "" for none
    // True just for the rows with code 0, where the indicator stays up and touches stay off while
    // the next scene is on its way. The other rows end with both released.
    bool indicatorAfter;
};

const StartCase kStarts[] = {
    {"0: web hub", R"({"error_cd":0})", nullptr, false, false, false, 3, "", true},
    {"0 with the tutorial flag: tutorial even over a saved battle", R"({"error_cd":0})", nullptr, true, true, true, 8,
     "", true},
    {"0 with a confirmed saved battle: battle", R"({"error_cd":0})", nullptr, false, true, true, 7, "", true},
    {"1: download", R"({"error_cd":1,"list":["a.zip"]})", nullptr, false, false, false, 4, "", false},
    {"999996: store alert, title stays", R"({"error_cd":999996})", nullptr, false, false, false, 2,
     "Google PlayStoreAlert_LatestVersionGoogle PlayStoreAlert_MoveToStore", false},
    {"999998: maintenance", R"({"error_cd":999998,"message":"soon"})", nullptr, false, false, false, 5, "", false},
    {"other code: code alert", R"({"error_cd":42})", nullptr, false, false, false, 2,
     "ConnectionError_Retry_Confirm\n \nerror:42", false},
    {"100000 is no answer of the check: code alert", R"({"error_cd":100000})", nullptr, false, false, false, 2,
     "ConnectionError_Retry_Confirm\n \nerror:100000", false},
    {"missing code: contact alert", R"({"user":"x"})", nullptr, false, false, false, 2,
     "ConnectionError_Retry_Contact", false},
    {"failed transfer: retry alert", nullptr, nullptr, false, false, false, 2, "ConnectionError_Retry_Confirm", false},
    {"not Base64: contact alert", nullptr, "%%%not base64%%%", false, false, false, 2, "ConnectionError_Retry_Contact",
     false},
    {"not JSON: contact alert", nullptr, "bm90IGpzb24=", false, false, false, 2, "ConnectionError_Retry_Contact", false},
    {"empty object: contact alert", R"({})", nullptr, false, false, false, 2, "ConnectionError_Retry_Contact", false},
};

TEST_F(TitleSceneTest, StartGoesWhereTheVersionCheckSays) {
    for (const StartCase& c : kStarts) {
        SCOPED_TRACE(c.name);
        // Rebuilds for the first row too, so the count of one send below holds for each row alone.
        TearDown();
        SetUp();
        // The fields are tried in order: a JSON reply, then a raw body, and with both null the
        // transfer fails.
        if (c.reply)
            answer("ver/cf", c.reply);
        else if (c.raw)
            answerRaw("ver/cf", c.raw);
        else
            failTransfer("ver/cf");
        GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, c.tutorial);
        GameSettings::setBool(GameSettings::MAKED_BATTLE_DATA, c.confirmed);
        battle->saveData = c.savedBattle;
        startTitle();

        pressStart();
        // Before any frame: the press has already raised the indicator and blocked touches, so a
        // player cannot tap again while the check is out.
        EXPECT_TRUE(progress);
        EXPECT_FALSE(engine::TouchDispatcher::shared().isDispatchEnabled());
        frame(2);
        EXPECT_EQ(sendsTo("ver/cf"), 1);
        // No row asks for confirmation: one saved battle is already confirmed, the other gives way
        // to the tutorial.
        EXPECT_EQ(sendsTo("battle/onset"), 0);
        EXPECT_EQ(lastSceneRequest(), c.scene);
        EXPECT_EQ(progress, c.indicatorAfter);
        // Touches have to be the exact opposite of the indicator, or the title would stay deaf or
        // accept taps during a change of scene.
        EXPECT_EQ(engine::TouchDispatcher::shared().isDispatchEnabled(), !c.indicatorAfter);
        if (*c.alert)
            EXPECT_EQ(messageOf(onlyAlert()), c.alert);
        else
            EXPECT_TRUE(alerts().empty());
    }
}

TEST_F(TitleSceneTest, DownloadListAndMaintenanceReplyAreKeptForTheirScenes) {
    answer("ver/cf", R"({"error_cd":1,"list":["a.zip"]})");
    startTitle();
    pressStart();
    frame(2);
    ASSERT_NE(DownloadScene::getDownloadList(), nullptr);
    // The default of -1 keeps a list without a code from passing as code 1.
    EXPECT_EQ(DownloadScene::getDownloadList()->getIntegerByKey("error_cd", -1), 1);

    answer("ver/cf", R"({"error_cd":999998,"message":"soon"})");
    // Sends the check directly. A second press on start would fall within the guard's two seconds
    // and be ignored.
    title()->httpDownloadList();
    frame(2);
    ASSERT_NE(MaintenanceScene::getDownloadJsonList(), nullptr);
    EXPECT_EQ(MaintenanceScene::getDownloadJsonList()->getStringByKey("message"), "soon");
}

TEST_F(TitleSceneTest, RetryAndCodeAlertsSendTheCheckAgainAndTheirSecondButtonOnlyCloses) {
    // Both causes must behave alike: a failed transfer, and a reply with a code the title has no
    // route for.
    for (bool transferFails : {true, false}) {
        SCOPED_TRACE(transferFails ? "retry alert" : "code alert");
        TearDown();
        SetUp();
        if (transferFails)
            failTransfer("ver/cf");
        else
            answer("ver/cf", R"({"error_cd":7})");
        startTitle();
        pressStart();
        frame(2);
        VQAlertLayer* alert = onlyAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_NE(alert->getCloseItem(), nullptr);
        const int clicksBefore = clicks();
        // OK sends the check itself instead of pressing start again, so neither the press guard
        // nor the click is involved.
        pressOk(alert);
        EXPECT_EQ(clicks(), clicksBefore);  // resending makes no sound
        EXPECT_TRUE(progress);              // shown again for the new check
        frame(2);
        EXPECT_EQ(sendsTo("ver/cf"), 2);

        // The reply set up above also answers the second check, so a new alert is waiting. Closing
        // it must leave the count at 2.
        pressClose(onlyAlert());
        frame(2);
        EXPECT_EQ(sendsTo("ver/cf"), 2);
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
    }
}

TEST_F(TitleSceneTest, StoreAndContactAlertsKeepThePlayerOnTheTitle) {
    answer("ver/cf", R"({"error_cd":999996})");
    startTitle();
    pressStart();
    frame(2);
    // OK on the store alert opens the store page and leaves the title running, so the rest of the
    // test can go on from the same layer.
    pressOk(onlyAlert());
    ASSERT_EQ(java->callsTo("launchUrl").size(), 1u);
    EXPECT_EQ(java->callsTo("launchUrl")[0].args.at(0).asString(), "market://details?id=com.halvex.grenmoorTales");

    answer("ver/cf", R"({"no_code":1})");
    // Three seconds exceed the guard's two, but the first press after a hold only ends it. That is
    // why start is pressed twice and the total is still two checks.
    engine::Clock::advance(3);
    pressStart();  // reopens the guard
    pressStart();
    frame(2);
    VQAlertLayer* contact = onlyAlert();
    ASSERT_NE(contact, nullptr);
    // On the title, OK on the contact alert just closes it: no third check and no new scene
    // request.
    pressOk(contact);
    frame(2);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
    EXPECT_EQ(sendsTo("ver/cf"), 2);
}

TEST_F(TitleSceneTest, UnconfirmedSavedBattleIsConfirmedBeforeTheBattleOpens) {
    answer("ver/cf", R"({"error_cd":0})");
    // Here 100000 means accepted, whereas the version check treats the same number as an unknown
    // code.
    answer("battle/onset", R"({"error_cd":100000})");
    battle->saveData = true;
    startTitle();
    pressStart();
    // More frames than for a plain check, since the second request is sent only after the first
    // reply has been handled.
    frame(3);
    EXPECT_EQ(sendsTo("battle/onset"), 1);
    EXPECT_EQ(sentTo("battle/onset").body, "ldata=TOKEN64&ver=0.0.0&type=2&size=l");
    frame();
    // The flag is stored once the server has agreed, and the battle opens after that. The
    // indicator is still up, as on the direct way into a battle.
    EXPECT_TRUE(GameSettings::getBool(GameSettings::MAKED_BATTLE_DATA));
    EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_SCENE);
    EXPECT_TRUE(progress);
}

TEST_F(TitleSceneTest, RefusedOrFailedConfirmationShowsAnAlertAndDismissesTheIndicator) {
    struct Case {
        const char* name;
        const char* reply;  // null: failed transfer
        const char* message;
        // OK on the contact alert only closes it, so the count stays 1. After a failed transfer OK
        // sends the confirmation again, which makes 2.
        int sendsAfterOk;
    };
    const Case cases[] = {
        {"refused", R"({"error_cd":5})", "ConnectionError_Retry_Contact", 1},
        {"no code", R"({"x":1})", "ConnectionError_Retry_Contact", 1},
        {"failed transfer", nullptr, "ConnectionError_Retry", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        answer("ver/cf", R"({"error_cd":0})");
        if (c.reply)
            answer("battle/onset", c.reply);
        else
            failTransfer("battle/onset");
        battle->saveData = true;
        startTitle();
        pressStart();
        // Covers both replies, the version check and the confirmation that follows it.
        frame(4);
        EXPECT_FALSE(progress);
        // A refused battle must stay unconfirmed. With the flag set, the next start would open it
        // without asking the server.
        EXPECT_FALSE(GameSettings::getBool(GameSettings::MAKED_BATTLE_DATA));
        VQAlertLayer* alert = onlyAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(messageOf(alert), c.message);
        pressOk(alert);
        frame(2);
        EXPECT_EQ(sendsTo("battle/onset"), c.sendsAfterOk);
        EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
    }
}

// Traced from the first press at 0 s: 1.5 s is inside the hold and ignored, 2.5 s is past it but
// only ends the hold, and the next press at 2.5 s counts. Two of four presses therefore send,
// clear the battle data and click. No frame runs between them, so time alone decides, not the
// reply.
TEST_F(TitleSceneTest, StartPressGuardHoldsTwoSecondsOnTheMonotonicClock) {
    answer("ver/cf", R"({"error_cd":42})");
    startTitle();
    pressStart();  // accepted
    engine::Clock::advance(1.5);
    pressStart();  // within 2 s: ignored
    engine::Clock::advance(1.0);
    pressStart();  // more than 2 s after the first: ignored, reopens the guard
    pressStart();  // accepted
    frame(2);
    EXPECT_EQ(sendsTo("ver/cf"), 2);
    EXPECT_EQ(battle->count("initWithClearData"), 2);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(TitleSceneTest, PressGuardIgnoresTheWallClock) {
    double monotonic = 10;
    // The guard gets its time from this function, so the test moves it by changing one variable:
    // accepted at 10, refused at 10.5, refused but reopened at 12.5, then accepted.
    PressGuard guard([&monotonic] { return monotonic; });
    EXPECT_TRUE(guard.accept());
    // The wall clock jumping back an hour changes nothing.
    engine::Clock::set(engine::Clock::nowSeconds() - 3600);
    monotonic += 0.5;
    EXPECT_FALSE(guard.accept());
    monotonic += 2.0;
    EXPECT_FALSE(guard.accept());
    // The refused call just before has already ended the hold, so the next press is free.
    EXPECT_FALSE(guard.isHolding());
    EXPECT_TRUE(guard.accept());
}

TEST_F(TitleSceneTest, BackKeyAsksAndItsOkEndsTheApplication) {
    TitleLayer* layer = startTitle();
    ASSERT_NE(layer, nullptr);
    engine::KeyDispatcher::shared().pressBack();
    EXPECT_EQ(clicks(), 1);
    VQAlertLayer* alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(messageOf(alert), "TitleLayer_001");
    // Closing the question must leave the application running and let the back key ask again.
    pressClose(alert);
    frame();
    EXPECT_FALSE(engine::Director::shared().ended());

    engine::KeyDispatcher::shared().pressBack();
    pressOk(onlyAlert());
    frame();
    EXPECT_TRUE(engine::Director::shared().ended());
    EXPECT_EQ(transport->requestCount(), 0u);
}

// Starts each test with the menu open. Opening it has already cost one click, which tests that
// count clicks must include.
class TitleMenuTest : public TitleSceneTest {
protected:
    void SetUp() override {
        TitleSceneTest::SetUp();
        startTitle();
        press(title(), 2);
        frame();
        // When Google Test runs SetUp, a failure here skips the test body. In the loops that call
        // SetUp by hand it only leaves this function.
        ASSERT_NE(menu(), nullptr);
    }
};

TEST_F(TitleMenuTest, RedownloadResetsTheVersionsAndUpToDateDataOnlyDismissesTheIndicator) {
    GameSettings::setString(GameSettings::DATA_VERSION, "3.1.0");
    GameSettings::setString(GameSettings::GACHA_VERSION, "2.0.0");
    GameSettings::setString(GameSettings::EVENT_VERSION, "1.4.0");
    GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 6);
    answer("ver/cf", R"({"error_cd":0})");
    press(menu(), 1);
    VQAlertLayer* confirm = alertsIn(menu()).at(0);
    EXPECT_EQ(messageOf(confirm), "TitleMenuLayer_001");
    pressOk(confirm);
    EXPECT_TRUE(progress);
    // Checked before the reply arrives: OK resets the three versions and the finish count first,
    // so the check goes out for a player who has no data yet.
    for (const char* key : {GameSettings::DATA_VERSION, GameSettings::GACHA_VERSION, GameSettings::EVENT_VERSION})
        EXPECT_EQ(GameSettings::getString(key), "0.0.0") << key;
    EXPECT_EQ(GameSettings::getInteger(GameSettings::DATA_DL_FINISH_COUNT), 0);

    frame(2);
    EXPECT_EQ(sendsTo("ver/cf"), 1);
    // Code 0 leads the start button to another scene, but here it only releases the indicator and
    // touches, and the menu stays open.
    EXPECT_FALSE(progress);
    EXPECT_TRUE(engine::TouchDispatcher::shared().isDispatchEnabled());
    EXPECT_NE(menu(), nullptr);
    EXPECT_TRUE(alertsIn(menu()).empty());
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
}

TEST_F(TitleMenuTest, RedownloadRepliesLeadWhereTheCodeSays) {
    struct Case {
        const char* name;
        const char* reply;  // null: failed transfer
        int scene;
        const char* alert;
    };
    const Case cases[] = {
        {"download list", R"({"error_cd":1})", 4, ""},
        {"maintenance", R"({"error_cd":999998})", 5, ""},
        {"store", R"({"error_cd":999996})", 2, "Google PlayStoreAlert_LatestVersionGoogle PlayStoreAlert_MoveToStore"},
        {"other code", R"({"error_cd":9})", 2, "ConnectionError_Retry\n \nerror:9"},
        {"failed transfer", nullptr, 2, "ConnectionError_Retry"},
        {"missing code", R"({"x":1})", 2, "ConnectionError_Retry_Contact"},
        {"100000 is no answer of the check", R"({"error_cd":100000})", 2, "ConnectionError_Retry\n \nerror:100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.reply)
            answer("ver/cf", c.reply);
        else
            failTransfer("ver/cf");
        // Called directly, which skips the menu button and its confirmation, so the only alerts
        // found are those caused by the reply.
        menu()->redownload();
        frame(2);
        EXPECT_FALSE(progress);
        // Scene 2 is the title's own request from SetUp, so those rows expect that no new one was
        // made.
        EXPECT_EQ(lastSceneRequest(), c.scene);
        auto shown = alertsIn(menu());
        if (*c.alert) {
            ASSERT_EQ(shown.size(), 1u);
            // The menu uses the plain retry text, while the title uses the variant ending in
            // "_Confirm" for the same failures.
            EXPECT_EQ(messageOf(shown[0]), c.alert);
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

TEST_F(TitleMenuTest, UnusableRedownloadReplyLeadsToANewTitle) {
    // Each of these bodies ends in the same contact alert, whether decoding, parsing or the
    // missing code stops it.
    for (const std::string& body : {std::string(), std::string("%%%not base64%%%"), std::string("e2JhZA=="),
                                    encoded("{}")}) {
        SCOPED_TRACE(body);
        TearDown();
        SetUp();
        answerRaw("ver/cf", body);
        menu()->redownload();
        frame(2);
        TitleMenuLayer* old = menu();
        ASSERT_NE(old, nullptr);
        ASSERT_EQ(alertsIn(old).size(), 1u);
        VQAlertLayer* contact = alertsIn(old).at(0);
        EXPECT_EQ(messageOf(contact), "ConnectionError_Retry_Contact");
        // In the menu this OK replaces the whole title, while the same alert on the title only
        // closes.
        pressOk(contact);
        // The menu lets go of its timelines within the press, so one that ends during the change
        // of scene cannot call into it. Don't use old after the frames below, as its scene is
        // replaced there.
        EXPECT_EQ(old->getCcbAnimationManager()->delegate(), nullptr);
        frame(4);
        EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
        ASSERT_NE(title(), nullptr);
        EXPECT_EQ(menu(), nullptr);
    }
}

TEST_F(TitleMenuTest, HandOverIsGuardedAndOpensTheHandOverHub) {
    press(menu(), 3);
    // No time passes between the two presses, so the second falls inside the guard's hold and
    // neither clicks nor opens anything.
    press(menu(), 3);
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_TAKING_OVER_SCENE);
    EXPECT_EQ(clicks(), 2);  // the menu button, then one hand-over
}

TEST_F(TitleMenuTest, DeletingBattleDataDestroysTheBattleSystemAndClosesTheMenu) {
    press(menu(), 4);
    VQAlertLayer* confirm = alertsIn(menu()).at(0);
    EXPECT_EQ(messageOf(confirm), "TitleMenuLayer_002");
    // Closing the question must delete nothing; the second round below then shows that only OK
    // does.
    pressClose(confirm);
    EXPECT_EQ(battle->count("deleteAll"), 0);

    press(menu(), 4);
    pressOk(alertsIn(menu()).at(0));
    EXPECT_EQ(battle->count("deleteAll"), 1);
    // The stored data and the battle system built on it go together, so no system is left running
    // on deleted data.
    EXPECT_EQ(battle->count("destroySystem"), 1);
    EXPECT_EQ(menu()->getCcbAnimationManager()->runningTimelineName(), TitleMenuLayer::kEndTimeline);
    frame(15);  // the "End" timeline lasts 0.3 s
    EXPECT_EQ(menu(), nullptr);
}

TEST_F(TitleMenuTest, MailOpensTheMailerAndCountsItsOpenings) {
    GameSettings::setString(GameSettings::USER_ID, "u77");
    GameSettings::setString(GameSettings::DATA_VERSION, "3.1.0");
    GameSettings::setInteger(GameSettings::MAILER_OPEN_COUNT, 2);
    press(menu(), 2);
    const auto calls = java->callsTo("openMailer");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.at(0).asString(), TitleMenuLayer::supportMailAddress());
    // Traced with a stored count of 2: the mailer is handed 3, and 3 is stored afterwards. The
    // raised count must not be raised again when it is saved.
    EXPECT_EQ(calls[0].args.at(1).asInt(), 3);  // the bridge hands the platform the count + 1
    EXPECT_EQ(calls[0].args.at(2).asString(), "u77");
    EXPECT_EQ(calls[0].args.at(3).asString(), "3.1.0");
    EXPECT_EQ(GameSettings::getInteger(GameSettings::MAILER_OPEN_COUNT), 3);
}

TEST_F(TitleMenuTest, BackClosesTheMenuAfterItsEndTimeline) {
    press(menu(), 5);
    // Right after the press the menu is still there, because it is removed when its closing
    // timeline ends. Code that runs in between has to expect a menu that is on its way out.
    EXPECT_NE(menu(), nullptr);
    frame(15);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_NE(title(), nullptr);
}

}  // namespace
