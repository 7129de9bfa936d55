/*
 * Plays through moving an account to this device with a hand-over code, against scripted server
 * replies. Step 1 posts the current token to xxx/hand/ plus the key and stores the account it
 * receives; step 2 confirms at xxx/hand2/ with the new token and then loads the end page. A
 * refusal in step 2 brings the old account back, while a transfer that fails there keeps the new
 * one. The tests set the replies first, follow the command, advance the frames and compare the
 * settings with one of the two accounts.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/WebHubTestSupport.h"

namespace {

// A successful reply to step 1. Its fields go into the settings one by one, and the whole reply in
// encoded form becomes the token for the requests that follow.
const char* const kNewAccount =
    R"({"error_cd":100000,"user_data":"UD2","num_key":"N2","str_key":"S2","member_id":"M2"})";

// The hub in hand-over mode on its code page, with an account of its own.
class WebHubHandoverTest : public WebHubTest {
protected:
    // The old account is stored before the hub starts and has values unlike any default, so that a
    // restored account can be told from one that was merely reset.
    void SetUp() override {
        WebHubTest::SetUp();
        GameSettings::setString(GameSettings::USER_DATA, "UD1");
        GameSettings::setString(GameSettings::USER_ID, "M1");
        GameSettings::setString(GameSettings::DATA_VERSION, "1.1.1");
        GameSettings::setString(GameSettings::GACHA_VERSION, "2.2.2");
        GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 5);
        GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 1);
        GameSettings::flush();
        startHub(scene_def::WEB_TAKING_OVER_SCENE);
        showServerPage("handover2/input_code/1");
        battle->calls.clear();
    }

    // Restoring means everything step 1 replaces: the token and ids, but also the data versions
    // and both counters.
    void expectOldAccount() {
        EXPECT_EQ(GameSettings::getString(GameSettings::PRE_REQUEST_DATA), kToken);
        EXPECT_EQ(GameSettings::getString(GameSettings::USER_DATA), "UD1");
        EXPECT_EQ(GameSettings::getString(GameSettings::USER_ID), "M1");
        EXPECT_EQ(GameSettings::getString(GameSettings::DATA_VERSION), "1.1.1");
        EXPECT_EQ(GameSettings::getString(GameSettings::GACHA_VERSION), "2.2.2");
        EXPECT_EQ(GameSettings::getInteger(GameSettings::DATA_DL_FINISH_COUNT), 5);
        EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 1);
    }
    // Versions and counters belong to the account left behind, so they must be back at 0.0.0 and 0
    // and not carried over.
    void expectNewAccount() {
        EXPECT_EQ(GameSettings::getString(GameSettings::PRE_REQUEST_DATA), encoded(kNewAccount));
        EXPECT_EQ(GameSettings::getString(GameSettings::USER_DATA), "UD2");
        EXPECT_EQ(GameSettings::getString(GameSettings::NUM_KEY), "N2");
        EXPECT_EQ(GameSettings::getString(GameSettings::STR_KEY), "S2");
        EXPECT_EQ(GameSettings::getString(GameSettings::USER_ID), "M2");
        EXPECT_EQ(GameSettings::getString(GameSettings::DATA_VERSION), "0.0.0");
        EXPECT_EQ(GameSettings::getString(GameSettings::GACHA_VERSION), "0.0.0");
        EXPECT_EQ(GameSettings::getInteger(GameSettings::DATA_DL_FINISH_COUNT), 0);
        EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 0);
    }
    // Counts requests whose URL matches in full; each comparison adds 0 or 1.
    int sends(const std::string& path) const {
        int n = 0;
        for (const auto& r : transport->requests()) n += r.url == url(path);
        return n;
    }
};

// The take-over mode is used up by the first page: once that has loaded, isTakingOver() is already
// false.
TEST_F(WebHubHandoverTest, TheHandOverPageIsTheFirstAndOnlyOnce) {
    EXPECT_EQ(view()->loadedUrl(), page("handover2/input_code/1"));
    EXPECT_FALSE(hub()->isTakingOver());
    // Hand-over pages keep the stored battle data.
    EXPECT_EQ(battle->count("deleteAll"), 0);
}

TEST_F(WebHubHandoverTest, AcceptedCodeMovesTheAccountAndEndsOnTheEndPage) {
    answer("xxx/hand/AB12-x_", kNewAccount);
    answer("xxx/hand2/AB12-x_", R"({"error_cd":0})");
    follow("native://handover/AB12-x_");
    EXPECT_EQ(progress, "full");
    EXPECT_EQ(hub()->getHandKey(), "AB12-x_");
    // Unlike the scene commands, this one becomes the current page itself, which is where a retry
    // finds the key again.
    EXPECT_EQ(hub()->getCurrentParser()->host(), "handover");
    frame(2);
    // A result of 0 from find() means that the body begins with the token. Step 1 still sends the
    // old one; step 2 below must send the one step 1 has just stored.
    EXPECT_EQ(sentTo("xxx/hand/AB12-x_").body.find("ldata=TOKEN64"), 0u);
    expectNewAccount();
    EXPECT_EQ(battle->count("deleteAll"), 1);
    EXPECT_EQ(battle->count("destroySystem"), 1);
    EXPECT_EQ(progress, "full");  // through step 2

    frame(2);
    EXPECT_EQ(sentTo("xxx/hand2/AB12-x_").body.find("ldata=" + encoded(kNewAccount)), 0u);
    EXPECT_EQ(lastLoad(), "GET " + page("handover2/end"));
    EXPECT_EQ(view()->loadedBody(), "");
    expectNewAccount();
}

// In step 2 a reply without error_cd counts as success, just like code 0. Step 1 is stricter and
// answers an empty object with an alert.
TEST_F(WebHubHandoverTest, SecondStepWithoutACodeAlsoSucceeds) {
    answer("xxx/hand/K1", kNewAccount);
    answer("xxx/hand2/K1", R"({"done":true})");
    follow("native://handover/K1");
    frame(4);
    EXPECT_EQ(lastLoad(), "GET " + page("handover2/end"));
    expectNewAccount();
}

TEST_F(WebHubHandoverTest, RefusedSecondStepPutsTheOldAccountBack) {
    answer("xxx/hand/K1", kNewAccount);
    answer("xxx/hand2/K1", R"({"error_cd":200010})");
    follow("native://handover/K1");
    // Two frames for each step: by now step 1 has stored the new account and step 2 has been
    // refused, so the old values can only be there because they were put back.
    frame(4);
    expectOldAccount();
    EXPECT_EQ(progress, "");
    EXPECT_EQ(alertMessage(), "ConnectionError_Retry");

    // The retry starts over from step 1 with the key of the current page.
    transport->clearRecords();
    pressOk();
    EXPECT_EQ(progress, "full");
    frame(1);
    EXPECT_EQ(sends("xxx/hand/K1"), 1);
}

// A failed transfer brings no answer, so it does not tell whether the server completed the move.
// It is therefore not treated as a refusal, and the new account stays.
TEST_F(WebHubHandoverTest, FailedSecondTransferKeepsTheNewAccount) {
    answer("xxx/hand/K1", kNewAccount);
    failTransfer("xxx/hand2/K1");
    follow("native://handover/K1");
    frame(4);
    expectNewAccount();
    EXPECT_EQ(alertMessage(), "ConnectionError_Retry");

    // Step 1 again carries the token step 1 stored.
    transport->clearRecords();
    pressOk();
    frame(1);
    EXPECT_EQ(sentTo("xxx/hand/K1").body.find("ldata=" + encoded(kNewAccount)), 0u);
}

// On the retry, step 1 runs while the settings already hold the new account. The copy to restore
// must come from the first attempt; one taken again at the retry would bring back UD2 instead of
// UD1.
TEST_F(WebHubHandoverTest, RefusalAfterARetryRestoresTheAccountFromBeforeTheHandOver) {
    answer("xxx/hand/K1", kNewAccount);
    transport->on(engine::HttpMethod::Post, url("xxx/hand2/K1"),
                  {engine::ScriptedReply::fail(), engine::ScriptedReply::respond(200, encoded(R"({"error_cd":7})"))});
    follow("native://handover/K1");
    frame(4);
    pressOk();
    frame(4);
    expectOldAccount();
}

// Code 200001 has its own message, other codes and failed transfers offer a retry, and replies
// that cannot be read as an account ask for contact. In none of these cases may step 2 be sent or
// the battle system be destroyed.
TEST_F(WebHubHandoverTest, FirstStepCodesKeepTheAccount) {
    const struct {
        const char* reply;  // null: a failed transfer
        bool raw;           // sent as it is, not Base64
        const char* message;
    } cases[] = {
        {R"({"error_cd":200001})", false, "GRWebLayer_001"},
        {R"({"error_cd":200009})", false, "ConnectionError_Retry"},
        {nullptr, false, "ConnectionError_Retry"},
        {"not base64 at all!", true, "ConnectionError_Retry_Contact"},
        {"[1,2]", false, "ConnectionError_Retry_Contact"},
        {"{}", false, "ConnectionError_Retry_Contact"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "failed transfer");
        if (!c.reply) failTransfer("xxx/hand/K1");
        else if (c.raw) answerRaw("xxx/hand/K1", c.reply);
        else answer("xxx/hand/K1", c.reply);
        follow("native://handover/K1");
        frame(4);
        expectOldAccount();
        EXPECT_EQ(sends("xxx/hand2/K1"), 0);
        EXPECT_EQ(battle->count("destroySystem"), 0);
        EXPECT_EQ(progress, "");
        EXPECT_EQ(alertMessage(), c.message);
        // Pressing OK would send step 1 again, so the alerts are put out of use by switching off
        // their touch handling.
        for (VQAlertLayer* alert : alerts()) alert->disableTouch();
    }
}

// This alert has the same text as the one for a malformed key, but its OK button sends step 1
// again with the same key.
TEST_F(WebHubHandoverTest, UnknownCodeAlertSendsTheFirstStepAgain) {
    answer("xxx/hand/K1", R"({"error_cd":200001})");
    follow("native://handover/K1");
    frame(4);
    transport->clearRecords();
    pressOk();
    frame(1);
    EXPECT_EQ(sends("xxx/hand/K1"), 1);
}

// Decoded, the keys contain a slash, a space, a question mark, a character outside ASCII and a
// line break. The key becomes part of the request path, so it is checked before anything is sent;
// AB12-x_ above shows that letters, digits, "-" and "_" pass.
TEST_F(WebHubHandoverTest, MalformedKeySendsNothingAndItsAlertOnlyCloses) {
    for (const char* key : {"ab%2F..%2Fc", "a%20b", "x%3Fy%3D1", "%E3%81%82", "a%0Ab"}) {
        SCOPED_TRACE(key);
        transport->clearRecords();
        follow(std::string("native://handover/") + key);
        frame(2);
        EXPECT_EQ(transport->requestCount(), 0u);
        EXPECT_EQ(progress, "");
        EXPECT_FALSE(view()->isVisible());
        EXPECT_EQ(alertMessage(), "GRWebLayer_001");
        pressOk();
        frame(2);
        EXPECT_EQ(transport->requestCount(), 0u);
        EXPECT_TRUE(view()->isVisible());
        EXPECT_TRUE(alerts().empty());
    }
}

}  // namespace
