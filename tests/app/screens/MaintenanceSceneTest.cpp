/*
 * Drives the maintenance screen against faked replies and a faked Java activity, and checks its
 * text, its one running check and the scene each reply leads to. A test sets up the reply for
 * "ver/cf", opens the screen with start(), presses a button by its tag and steps frames so that
 * the reply is handled before the asserts. The screen takes its text from a reply kept statically
 * in MaintenanceScene, which therefore has to be set before the scene opens. The progress flag is
 * shared: the tests assert on it and the screen reads it back through the faked activity.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/FakeBattleHousekeeping.h"
#include "app/SceneTestSupport.h"
#include "app/data/VQJSON.h"
#include "app/screens/DownloadScene.h"
#include "app/screens/MaintenanceLayer.h"
#include "app/screens/MaintenanceScene.h"
#include "app/platform/Loading.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/ui/Control.h"

namespace {

// A pair of dates and the complete text expected for them. The reply's own message is fixed by
// reply(), so the rows differ only in the head line above "Back soon".
struct HeadLineCase {
    const char* label;
    const char* from;
    const char* to;
    const char* text;
};

// The localisation table of these tests answers each key as its text.
const HeadLineCase kHeadLines[] = {
    {"both zero", "0000-00-00 00:00:00", "0000-00-00 00:00:00", "MaintenanceLayer_001\n\nBack soon"},
    {"open end", "2024-05-01 10:00:00", "0000-00-00 00:00:00",
     "MaintenanceLayer_0022024-05-01 10:00 〜 MaintenanceLayer_003\n\nBack soon"},
    {"period", "2024-05-01 10:00:00", "2024-05-01 14:00:00",
     "MaintenanceLayer_0042024-05-01 10:00 〜 2024-05-01 14:00\n\nBack soon"},
    {"no start", "0000-00-00 00:00:00", "2024-05-01 14:00:00", "\n\nBack soon"},
    {"short dates stay", "abc", "xy", "MaintenanceLayer_004abc 〜 xy\n\nBack soon"},
};

class MaintenanceSceneTest : public SceneTest {
protected:
    // Also called by hand between the rows of a table test, so it has to work several times within
    // one test. Each run replaces the battle fake.
    void SetUp() override {
        SceneTest::SetUp();
        battle = std::make_unique<FakeBattleHousekeeping>();
        battle->install();
        usePackagedAssets({"ccbi/maintenance/MaintenanceLayer.ccbi"});
        // The MaintenanceLayer keys build the head lines, the ConnectionError keys the alerts.
        // Because a key is its own text, the asserts can name the key that was chosen.
        writeTexts({"ConnectionError_Retry", "ConnectionError_Retry_Contact", "MaintenanceLayer_001",
                    "MaintenanceLayer_002", "MaintenanceLayer_003", "MaintenanceLayer_004"});
        MaintenanceScene::registerScenes(SceneManager::sharedManager());
        // The lambda reads progress at the time of each call, so the screen sees the indicator's
        // current state and not the one during SetUp.
        java->define(kActivity, "isProgressShow", "()Z",
                     [this](const engine::JavaArgs&) { return engine::JavaValue::ofBool(progress); });
    }
    // Undoes SetUp in reverse: the battle fake goes first, the base fixture last.
    void TearDown() override {
        battle.reset();
        SceneTest::TearDown();
    }

    // The dates are pasted into the JSON unescaped, so they must not contain quotes or
    // backslashes.
    static VQJSON* reply(const std::string& from, const std::string& to) {
        return VQJSON::createWithJSONString(R"({"error_cd":999998,"message":"Back soon","date_from":")" + from +
                                            R"(","date_to":")" + to + R"("})");
    }

    MaintenanceLayer* start() {
        // Must come before setFirst, as the layer shows the kept reply when it is entered.
        MaintenanceScene::setDownloadJsonList(reply("2024-05-01 10:00:00", "2024-05-01 14:00:00"));
        SceneManager::sharedManager()->setFirst(scene_def::MAINTENANCE_SCENE);
        frame(2);
        return layer();
    }
    // Gives null unless a MaintenanceScene is running with exactly one layer on its stack, so a
    // second layer on top also counts as absent.
    MaintenanceLayer* layer() const {
        auto* scene = dynamic_cast<MaintenanceScene*>(engine::Director::shared().runningScene());
        return scene && scene->getContentsLayerStack()->count() == 1
                   ? scene->getContentsLayerStack()->atAs<MaintenanceLayer>(0)
                   : nullptr;
    }
    // Sends the event straight to the control, without a touch. A failed assert leaves only this
    // helper, not the calling test.
    void pressUpdate() {
        auto* button = dynamic_cast<engine::Control*>(layer()->getChildByTag(1));
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    }

    std::unique_ptr<FakeBattleHousekeeping> battle;
};

TEST_F(MaintenanceSceneTest, HeadLineFollowsWhichDatesAreSet) {
    for (const HeadLineCase& c : kHeadLines) {
        SCOPED_TRACE(c.label);
        // Dates lose their seconds: "2024-05-01 10:00:00" becomes "2024-05-01 10:00", while "abc"
        // is too short to cut and stays whole. Two zero dates give text 001, a zero end gives 002
        // and 003 around the start, and two set dates give 004 and the range. A zero start alone
        // leaves the head line empty, but its two line breaks remain.
        EXPECT_EQ(MaintenanceLayer::messageText(reply(c.from, c.to)), c.text);
    }
}

TEST_F(MaintenanceSceneTest, EnteringShowsTheKeptReply) {
    MaintenanceLayer* shown = start();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->getMessageLabel(), nullptr);
    EXPECT_EQ(shown->getMessageLabel()->getString(),
              "MaintenanceLayer_0042024-05-01 10:00 〜 2024-05-01 14:00\n\nBack soon");
    EXPECT_EQ(shown->getCcbAnimationManager()->delegate(), shown);
}

TEST_F(MaintenanceSceneTest, UpdateSendsOneCheckWhileTheIndicatorShows) {
    ASSERT_NE(start(), nullptr);
    pressUpdate();
    // Checked before any frame runs: the press itself raises the indicator, and that is what holds
    // back the second check.
    EXPECT_TRUE(progress);
    pressUpdate();  // the indicator is up: only the click
    frame();
    EXPECT_EQ(sendsTo("ver/cf"), 1);
    EXPECT_EQ(clicks(), 2);
    // The community button only clicks.
    auto* community = dynamic_cast<engine::Control*>(layer()->getChildByTag(2));
    community->sendActionsForControlEvents(engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    EXPECT_EQ(clicks(), 3);
}

struct ReplyCase {
    const char* label;
    std::string body;  // Base64 JSON unless raw
    // These matter only for error_cd 0. The tutorial flag is looked at first, so with both set the
    // tutorial battle opens instead of the saved one.
    bool tutorial, saved;
    int scene;         // requested scene, 0 for none
    const char* alert; // expected alert text start, "" for none
};

TEST_F(MaintenanceSceneTest, TheCheckReplyDecidesWhereToGo) {
    const ReplyCase cases[] = {
        {"list", R"({"error_cd":1,"versions":{}})", false, false, scene_def::DOWNLOAD_SCENE, ""},
        {"up to date", R"({"error_cd":0})", false, false, scene_def::WEB_SCENE, ""},
        {"resumable battle", R"({"error_cd":0})", false, true, scene_def::BATTLE_SCENE, ""},
        {"tutorial first", R"({"error_cd":0})", true, true, scene_def::BATTLE_TUTO_SCENE, ""},
        {"store code", R"({"error_cd":999996})", false, false, 0, "ConnectionError_Retry\n \nerror:999996"},
        {"no code", R"({"message":"x"})", false, false, 0, "ConnectionError_Retry_Contact"},
    };
    bool first = true;
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Google Test has already run SetUp for the first row and runs TearDown after the last, so
        // only the changes between rows are done by hand.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, c.tutorial);
        battle->saveData = c.saved;
        answer("ver/cf", c.body);
        ASSERT_NE(start(), nullptr);
        // Taken before the press, so that alerts are looked up in the layer that sent the check
        // even when another scene has been requested.
        MaintenanceLayer* shown = layer();
        pressUpdate();
        frame(2);
        EXPECT_FALSE(progress);
        // A row without a scene expects the request made by start() to be still the latest.
        EXPECT_EQ(lastSceneRequest(), c.scene ? c.scene : scene_def::MAINTENANCE_SCENE);
        if (c.scene == scene_def::DOWNLOAD_SCENE) {
            EXPECT_NE(DownloadScene::getDownloadList(), nullptr);
        }
        // Holds for each row with code 0, whichever scene follows: the battle system is ensured
        // once, even on the way to the web hub.
        if (c.body.find("\"error_cd\":0") != std::string::npos) {
            EXPECT_EQ(battle->count("ensureSystem"), 1);
        }
        auto alerts = alertsIn(shown);
        EXPECT_EQ(alerts.size(), *c.alert ? 1u : 0u);
        if (!alerts.empty()) {
            EXPECT_EQ(messageOf(alerts[0]), c.alert);
        }
    }
}

// A second maintenance reply must reach both places: the label on screen and the reply kept in
// MaintenanceScene. Zero dates switch the head line from the range to text 001.
TEST_F(MaintenanceSceneTest, StillInMaintenanceRefreshesTheText) {
    answer("ver/cf", R"({"error_cd":999998,"message":"Longer","date_from":"0000-00-00 00:00:00","date_to":"0000-00-00 00:00:00"})");
    ASSERT_NE(start(), nullptr);
    pressUpdate();
    frame(2);
    EXPECT_EQ(layer()->getMessageLabel()->getString(), "MaintenanceLayer_001\n\nLonger");
    EXPECT_EQ(MaintenanceScene::getDownloadJsonList()->getStringByKey("message"), "Longer");
}

TEST_F(MaintenanceSceneTest, FailuresAlertAndTheirOkActs) {
    failTransfer("ver/cf");
    ASSERT_NE(start(), nullptr);
    pressUpdate();
    frame(2);
    auto alerts = alertsIn(layer());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(messageOf(alerts[0]), "ConnectionError_Retry");
    // Set before OK is pressed, because OK sends the new check at once and raises the indicator
    // again.
    answer("ver/cf", R"({"error_cd":0})");
    pressOk(alerts[0]);
    EXPECT_TRUE(progress);
    frame(2);
    EXPECT_EQ(sendsTo("ver/cf"), 2);
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
}

TEST_F(MaintenanceSceneTest, AnUnreadableReplyLeadsBackToTheTitle) {
    answerRaw("ver/cf", "not base64 at all");
    ASSERT_NE(start(), nullptr);
    pressUpdate();
    frame(2);
    auto alerts = alertsIn(layer());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(messageOf(alerts[0]), "ConnectionError_Retry_Contact");
    const int before = clicks();
    pressOk(alerts[0]);
    EXPECT_EQ(clicks(), before + 1);
    // Unlike the retry alert, OK here sends nothing: it clicks and requests the title within the
    // press, with no frame needed.
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
}

}  // namespace
