/*
 * Follows a battle link from the web page to the battle scene: the hub asks the server for a
 * battle, hands the reply to the battle store, confirms it with a second request and opens the
 * scene. One fixture records the store's calls; the derived one installs the shipped store, whose
 * refusals count. Replies are set up before the link is followed, and frames then move the
 * exchange along, two for each request. Failures end in the error page, a retry alert or the
 * title, depending on the step that failed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/WebHubTestSupport.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQFileUtils.h"
#include "battle/BattleSystemHousekeeping.h"
#include "engine/platform/Files.h"

namespace {

// Enough for the recording store and the defaults. The shipped store needs a full battle, which
// playableBattle supplies.
const char* const kBattleJson = R"({"error_cd":100000,"stage":{"id":3}})";

class WebHubBattleTest : public WebHubTest {
protected:
    void SetUp() override {
        WebHubTest::SetUp();
        startHub();
        showServerPage();
    }
    int surfaceShows() const { return static_cast<int>(java->callsTo("glSurfaceViewVisible").size()); }
};

// The battle store that ships decides: its intake checks refuse what the battle could not play.
class WebHubBattleStoreTest : public WebHubBattleTest {
protected:
    void SetUp() override {
        WebHubBattleTest::SetUp();
        // The recording store has to go before the shipped one is installed, so that the hub's
        // calls reach the latter.
        battle.reset();
        BattleSystemHousekeeping::installShared();
    }
    // A battle the store accepts, as the server sends it, with "error_cd" first when given.
    static std::string playableBattle(const char* errorCode = nullptr) {
        // The fixture is looked up below the directory named in the environment, or below the
        // current one when the variable is not set.
        const char* dir = std::getenv("VQ_SOURCE_DIR");
        std::ifstream in(std::string(dir ? dir : ".") + "/tests/battle/fixtures/battle_normal.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string json = text.str();
        // A fatal assertion cannot be used in a function that returns a value, so a missing
        // fixture is reported here and the test runs on with an empty text.
        EXPECT_FALSE(json.empty()) << "no battle fixture";
        // The code goes directly behind the opening brace, giving {"error_cd":100000, and then the
        // original members. The trailing comma relies on the fixture having at least one member.
        if (errorCode && !json.empty()) json.insert(json.find('{') + 1, std::string("\"error_cd\":") + errorCode + ",");
        return json;
    }
    static std::string storedBattleText() {
        SaveDataManager* saves = SaveDataManager::create();
        engine::RefDict* saved = saves->loadPlist(VQFileUtils::writablePathForUser() + "battle_data_json.plist");
        auto* text = saved ? saved->getAs<engine::StringValue>("stage_data_dic") : nullptr;
        // A missing file and a missing entry both give "", so the callers can treat them alike as
        // nothing stored.
        return text ? text->value() : "";
    }
};

TEST_F(WebHubBattleTest, BattleStoresTheReplyConfirmsAndOpensTheBattle) {
    answer("battle/start", kBattleJson);
    answer("battle/onset", R"({"error_cd":100000})");
    // Set to a value other than 0 so that the reset by the new battle can be seen.
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 2);
    EXPECT_FALSE(follow("native://battle/x"));
    EXPECT_EQ(progress, "full");
    EXPECT_FALSE(view()->isVisible());
    EXPECT_EQ(surfaceShows(), 1);
    EXPECT_EQ(hub()->getCurrentParser()->host(), "battle");

    // Two frames complete the start request and store its reply. The confirmation has its own two
    // frames below, which is why tests of the whole exchange run four.
    frame(2);
    EXPECT_EQ(sentTo("battle/start").body, "ldata=TOKEN64&ver=0.0.0&type=2&size=l");
    // The old battle goes first; the new one is stored as it came.
    const auto& calls = battle->calls;
    // Guards the iterator arithmetic below. The last four calls are compared because others may
    // have been recorded before them.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"ensureSystem", "deleteAll", "destroySystem", "saveBattleDataWithString"}));
    EXPECT_EQ(battle->storedBattle, kBattleJson);
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 0);

    frame(2);
    EXPECT_EQ(sendsTo("battle/onset"), 1);
    EXPECT_TRUE(GameSettings::getBool(GameSettings::MAKED_BATTLE_DATA));
    EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_SCENE);
    EXPECT_EQ(progress, "full");  // it stays into the battle
}

TEST_F(WebHubBattleStoreTest, AcceptedBattleIsStoredThenConfirmedAndOpened) {
    const std::string json = playableBattle("100000");
    answer("battle/start", json);
    answer("battle/onset", R"({"error_cd":100000})");
    follow("native://battle/x");
    frame(4);
    // The text is kept whole, including the error code put in front, and not rewritten from parsed
    // values.
    EXPECT_EQ(storedBattleText(), json);
    EXPECT_EQ(sendsTo("battle/onset"), 1);
    EXPECT_TRUE(GameSettings::getBool(GameSettings::MAKED_BATTLE_DATA));
    EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_SCENE);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(WebHubBattleStoreTest, TutorialBattleOpensWithoutConfirmation) {
    answer("battle/tutobattle", playableBattle());  // an absent code goes on
    follow("native://tutobattle/x");
    frame(4);
    EXPECT_EQ(sendsTo("battle/tutobattle"), 1);
    // The tutorial differs from a normal battle in three ways: its own start request, no
    // confirmation, and its own scene.
    EXPECT_EQ(sendsTo("battle/onset"), 0);
    EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_TUTO_SCENE);
    EXPECT_FALSE(view()->isVisible());
}

TEST_F(WebHubBattleStoreTest, RefusedBattleTextShowsTheErrorPageAndNothingElse) {
    struct Case {
        const char* name;
        std::string json;
    };
    // These texts fail at the store's intake, before the reply code is looked at. That is why the
    // last two are refused although they carry the success code 100000.
    const Case cases[] = {
        {"an empty object", "{}"},
        {"a code and nothing else", R"({"error_cd":9})"},
        {"the store's own refusal", R"({"error":9,"error_cd":100000})"},
        {"no battles", R"({"error_cd":100000,"battle_count":3,"commands":[],"mys":[]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below must cover this round alone, or requests from the previous case would
        // be included.
        transport->clearRecords();
        answer("battle/start", c.json);
        follow("native://battle/x");
        frame(4);
        EXPECT_EQ(lastLoad(), "GET " + page("err/fatal"));
        EXPECT_TRUE(view()->isVisible());
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(sendsTo("battle/onset"), 0);
        EXPECT_EQ(storedBattleText(), "");
        EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
        // Completes the error page, so that the next case starts from a loaded server page again.
        showServerPage("err/fatal");
    }
}

TEST_F(WebHubBattleStoreTest, ServerRefusalCodesShowTheErrorPage) {
    for (const char* code : {"100001", "300001", "300002"}) {
        SCOPED_TRACE(code);
        // The battle itself is playable here, so the store accepts it and the text stays on disk.
        // The refusal comes from the code afterwards, and the confirmation must not be sent.
        answer("battle/start", playableBattle(code));
        follow("native://battle/x");
        frame(4);
        EXPECT_FALSE(storedBattleText().empty()) << "the store took it; the code decides";
        EXPECT_EQ(lastLoad(), "GET " + page("err/fatal"));
        EXPECT_EQ(sendsTo("battle/onset"), 0);
        EXPECT_TRUE(alerts().empty());
        showServerPage("err/fatal");
        EXPECT_EQ(progress, "");
    }
}

// Only a store that takes any JSON object (the shell's own, before the battle model is in
// place) lets an answer without members through to the reply check.
TEST_F(WebHubBattleTest, WithoutTheBattleModelAnEmptyBattleReplyLeadsToTheTitle) {
    battle.reset();
    answer("battle/start", "{}");
    follow("native://battle/x");
    frame(4);
    EXPECT_EQ(progress, "");
    // This is the message without a retry: pressing OK leads to the title instead of sending the
    // request again.
    EXPECT_EQ(alertMessage(), "ConnectionError_Retry_Contact");
    pressOk();
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
}

TEST_F(WebHubBattleTest, RetryAfterAFailedTransferResendsTheSameKindOfStart) {
    for (const char* kind : {"battle", "tutobattle"}) {
        SCOPED_TRACE(kind);
        const std::string path = std::string(kind) == "battle" ? "battle/start" : "battle/tutobattle";
        // Nothing is stored after a failed transfer, so the retry has to remember by itself which
        // kind of start was asked for.
        failTransfer(path);
        follow(std::string("native://") + kind + "/x");
        frame(4);
        EXPECT_EQ(progress, "");
        EXPECT_EQ(alertMessage(), "ConnectionError_Retry");
        EXPECT_EQ(battle->count("saveBattleDataWithString"), 0);
        // Emptied before OK is pressed, so that the counts below show the resent request and not
        // the failed one.
        transport->clearRecords();
        pressOk();
        EXPECT_EQ(progress, "full");
        frame(2);
        EXPECT_EQ(sendsTo(path), 1);
        // The other kind must not go out: a tutorial retried as a normal battle would open the
        // wrong scene.
        EXPECT_EQ(sendsTo(path == "battle/start" ? "battle/tutobattle" : "battle/start"), 0);
        frame(2);
        // Alerts from this round would otherwise still take touches in the next one, where pressOk
        // has to reach the new alert.
        for (VQAlertLayer* alert : alerts()) alert->disableTouch();
        transport->clearRecords();
    }
}

TEST_F(WebHubBattleStoreTest, ConfirmationFailuresRetryOrLeadToTheTitle) {
    answer("battle/start", playableBattle("100000"));
    failTransfer("battle/onset");
    follow("native://battle/x");
    frame(4);
    EXPECT_EQ(alertMessage(), "ConnectionError_Retry");
    EXPECT_EQ(progress, "");

    // The first confirmation failed in transfer; the second arrives but carries a code other than
    // success. The two faults lead to different alerts.
    answer("battle/onset", R"({"error_cd":5})");
    pressOk();
    EXPECT_EQ(progress, "full");
    // The retry repeats the confirmation alone. The battle is already stored, so asking for a
    // start again would fetch another one.
    EXPECT_EQ(sendsTo("battle/start"), 1);
    frame(4);
    EXPECT_EQ(sendsTo("battle/onset"), 2);
    EXPECT_EQ(alertMessage(), "ConnectionError_Retry_Contact");
    EXPECT_FALSE(GameSettings::getBool(GameSettings::MAKED_BATTLE_DATA));
    // The scene does not change while the alert is open; the title is requested when OK is
    // pressed.
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
    pressOk();
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
}

TEST_F(WebHubBattleTest, WithoutTheBattleModelTheBattleTextIsStoredInItsFile) {
    battle.reset();  // the defaults
    answer("battle/start", kBattleJson);
    follow("native://battle/x");
    // Two frames are enough, since the text is stored when the start reply arrives and before the
    // confirmation ends.
    frame(2);
    SaveDataManager* saves = SaveDataManager::create();
    // The defaults use the same file and entry as the shipped store, so a saved battle is found in
    // one place with either of them.
    engine::RefDict* saved = saves->loadPlist(VQFileUtils::writablePathForUser() + "battle_data_json.plist");
    ASSERT_NE(saved, nullptr);
    auto* text = saved->getAs<engine::StringValue>("stage_data_dic");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->value(), kBattleJson);
}

TEST_F(WebHubBattleTest, WithoutTheBattleModelARefusedTextIsNotStored) {
    battle.reset();
    answer("battle/start", R"({"error":9})");
    follow("native://battle/x");
    frame(2);
    // The file must not exist at all: a refused text leaves no empty or partial save behind. The
    // defaults thus refuse an "error" member although they accept an empty object.
    EXPECT_FALSE(engine::Files::shared().exists(VQFileUtils::writablePathForUser() + "battle_data_json.plist"));
    EXPECT_EQ(lastLoad(), "GET " + page("err/fatal"));
}

}  // namespace
