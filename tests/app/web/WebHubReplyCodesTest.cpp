// Every reply the web hub's own requests can get, code by code: the battle start, the
// battle-data confirmation and both hand-over steps.
#include <gtest/gtest.h>

#include <string>

#include "app/WebHubTestSupport.h"

namespace {

// One reply of the server: a JSON object (Base64-encoded for the wire), a raw body, or a
// failed transfer when both are null.
struct Reply {
    const char* name;
    const char* json;
    const char* raw;
};

// Raw replies skip the Base64 encoding that answer() applies, so these two fail at different
// stages: the first at decoding, the second at parsing. The empty object passes both and merely
// lacks a code.
const Reply kNotBase64{"not Base64", nullptr, "%%%not base64%%%"};
const Reply kNotJson{"Base64 of no JSON", nullptr, "e2JhZA=="};  // "{bad"
const Reply kEmptyObject{"empty object", "{}", nullptr};

class WebHubReplyCodesTest : public WebHubTest {
protected:
    // Leaves the hub on a server page, from which the tests follow native links.
    void SetUp() override {
        WebHubTest::SetUp();
        startHub();
        showServerPage();
    }

    void script(const std::string& path, const Reply& reply) {
        if (reply.json)
            answer(path, reply.json);
        else if (reply.raw)
            answerRaw(path, reply.raw);
        else
            failTransfer(path);
    }
};

// --- Battle start: every code but the three refusals is a battle, an absent one included.

const Reply kBattleCodes[] = {
    {"code 0", R"({"error_cd":0,"stage":{"id":1}})", nullptr},
    {"code 1", R"({"error_cd":1,"stage":{"id":1}})", nullptr},
    {"code 100000", R"({"error_cd":100000,"stage":{"id":1}})", nullptr},
    {"code 999996", R"({"error_cd":999996,"stage":{"id":1}})", nullptr},
    {"code 999998", R"({"error_cd":999998,"stage":{"id":1}})", nullptr},
    {"other code", R"({"error_cd":42,"stage":{"id":1}})", nullptr},
    {"no code", R"({"stage":{"id":1}})", nullptr},
};

// The reply's code varies while the stage stays the same, so a difference in outcome can come only
// from the code.
TEST_F(WebHubReplyCodesTest, EveryBattleStartCodeButTheRefusalsStartsTheBattle) {
    for (const Reply& c : kBattleCodes) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp() once, so each case first takes that hub down. The
        // last case is left for the framework's own TearDown().
        TearDown();
        SetUp();
        script("battle/start", c);
        // 100000 is the one code the confirmation accepts, which keeps the second request out of
        // the way.
        answer("battle/onset", R"({"error_cd":100000})");
        // Starts from a value other than 0 so that the reset is visible.
        GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 3);
        follow("native://battle/x");
        frame(4);
        // The battle store receives the decoded JSON text unchanged, not the Base64 form from the
        // wire.
        EXPECT_EQ(battle->storedBattle, c.json);
        EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 0);
        EXPECT_EQ(sendsTo("battle/onset"), 1);
        EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_SCENE);
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(progress, "full");
    }
}

TEST_F(WebHubReplyCodesTest, BattleStartThatIsNoJsonShowsTheErrorPage) {
    for (const Reply& c : {kNotBase64, kNotJson}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        battle.reset();  // the store's own check: a text that is no JSON is refused
        script("battle/start", c);
        follow("native://battle/x");
        frame(4);
        // The failure ends on an error page inside the hub: no alert, no confirmation request and
        // no change of scene.
        EXPECT_EQ(lastLoad(), "GET " + page("err/fatal"));
        EXPECT_TRUE(view()->isVisible());
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(sendsTo("battle/onset"), 0);
        EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
    }
}

// --- Battle-data confirmation: only 100000 opens the battle.

const Reply kConfirmationRefusals[] = {
    {"code 0", R"({"error_cd":0})", nullptr},
    {"code 1", R"({"error_cd":1})", nullptr},
    {"code 999996", R"({"error_cd":999996})", nullptr},
    {"code 999998", R"({"error_cd":999998})", nullptr},
    {"other code", R"({"error_cd":42})", nullptr},
    {"no code", R"({"ok":true})", nullptr},
    kNotBase64,
    kNotJson,
    kEmptyObject,
};

TEST_F(WebHubReplyCodesTest, ConfirmationOtherThanSuccessLeadsOnlyToTheContactAlert) {
    for (const Reply& c : kConfirmationRefusals) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The start succeeds each time, so the hub gets as far as the confirmation and only that
        // reply differs.
        answer("battle/start", R"({"error_cd":100000,"stage":{"id":1}})");
        script("battle/onset", c);
        follow("native://battle/x");
        frame(4);
        EXPECT_EQ(sendsTo("battle/onset"), 1);
        EXPECT_FALSE(GameSettings::getBool(GameSettings::MAKED_BATTLE_DATA));
        EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
        EXPECT_EQ(progress, "");
        EXPECT_EQ(alertMessage(), "ConnectionError_Retry_Contact");
        // The alert's button leads to the title and does not repeat the request, so the send count
        // stays at 1.
        pressOk();
        EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
        EXPECT_EQ(sendsTo("battle/onset"), 1) << "no retry";
    }
}

// --- Account hand-over, in hand-over mode on the code page.

const char* const kNewAccountFields = R"("user_data":"UD2","num_key":"N2","str_key":"S2","member_id":"M2")";

class WebHubHandoverCodesTest : public WebHubReplyCodesTest {
protected:
    // Calls the base fixture directly and skips the parent's SetUp(), which would start the
    // ordinary hub before the old account is stored. The old values M1 and 1.1.1 differ from the
    // new M2 and 0.0.0, so expectAccount() can tell which account is in place.
    void SetUp() override {
        WebHubTest::SetUp();
        GameSettings::setString(GameSettings::USER_ID, "M1");
        GameSettings::setString(GameSettings::DATA_VERSION, "1.1.1");
        GameSettings::flush();
        startHub(scene_def::WEB_TAKING_OVER_SCENE);
        showServerPage("handover2/input_code/1");
    }
    // For "0" the text begins {"error_cd":0,"user_data":"UD2"; for null the code is left out and
    // the account fields stay.
    static std::string withAccount(const char* code) {
        return std::string("{") + (code ? std::string("\"error_cd\":") + code + "," : "") + kNewAccountFields + "}";
    }
    void expectAccount(const std::string& token, const char* userId, const char* dataVersion) {
        EXPECT_EQ(GameSettings::getString(GameSettings::PRE_REQUEST_DATA), token);
        EXPECT_EQ(GameSettings::getString(GameSettings::USER_ID), userId);
        EXPECT_EQ(GameSettings::getString(GameSettings::DATA_VERSION), dataVersion);
    }
};

TEST_F(WebHubHandoverCodesTest, FirstStepTakesEveryCodeButItsTwoRefusalsAsTheNewAccount) {
    // The cast gives the null the same type as the literals; a bare nullptr would leave the list
    // without one common element type.
    for (const char* code : {"0", "1", "100000", "999996", "999998", "42", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(code ? code : "no code");
        TearDown();
        SetUp();
        const std::string reply = withAccount(code);
        answer("xxx/hand/K1", reply);
        answer("xxx/hand2/K1", R"({"error_cd":0})");
        follow("native://handover/K1");
        frame(2);
        // Checked between the steps: the new account is already stored before the second step has
        // finished. Its token is the whole first reply in Base64, and the data version falls back
        // to 0.0.0.
        expectAccount(encoded(reply), "M2", "0.0.0");
        frame(2);
        EXPECT_EQ(sendsTo("xxx/hand2/K1"), 1);
        EXPECT_EQ(lastLoad(), "GET " + page("handover2/end"));
        EXPECT_TRUE(alerts().empty());
    }
}

TEST_F(WebHubHandoverCodesTest, SecondStepRefusalsPutTheOldAccountBackAndRetryFromTheFirstStep) {
    // 100000 means success for the battle confirmation but is a refusal here.
    for (const char* code : {"1", "100000", "999996", "999998", "42"}) {
        SCOPED_TRACE(code);
        TearDown();
        SetUp();
        answer("xxx/hand/K1", withAccount("0"));
        answer("xxx/hand2/K1", std::string("{\"error_cd\":") + code + "}");
        follow("native://handover/K1");
        frame(4);
        expectAccount(kToken, "M1", "1.1.1");
        EXPECT_EQ(progress, "");
        EXPECT_EQ(alertMessage(), "ConnectionError_Retry");
        // Clears the earlier sends, so the count of 1 below belongs to the retry alone.
        transport->clearRecords();
        pressOk();
        frame(1);
        EXPECT_EQ(sendsTo("xxx/hand/K1"), 1);
    }
}

// An object without a code is treated like an unreadable reply here, whereas in the first step a
// missing code still counts as success.
TEST_F(WebHubHandoverCodesTest, UnusableSecondStepReplyKeepsTheNewAccountAndLeadsToTheTitle) {
    // The step may have reached the server: only a refusal it answered puts the old account back.
    for (const Reply& c : {kNotBase64, kNotJson, kEmptyObject}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::string reply = withAccount("0");
        answer("xxx/hand/K1", reply);
        script("xxx/hand2/K1", c);
        follow("native://handover/K1");
        frame(4);
        expectAccount(encoded(reply), "M2", "0.0.0");
        EXPECT_EQ(progress, "");
        EXPECT_EQ(alertMessage(), "ConnectionError_Retry_Contact");
        pressOk();
        EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
    }
}

}  // namespace
