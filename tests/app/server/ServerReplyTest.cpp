/*
 * Runs scripted server bodies through a real battle start request and checks what ServerReply
 * makes of them, then what ServerAccount stores from such replies. A body is Base64 around a JSON
 * object; decoding gives an outcome, an optional error code and the parsed JSON. The account tests
 * pass these replies on to storeAccount and read the result back from GameSettings, which is
 * shared state that capture and restore can save and put back.
 */
#include <gtest/gtest.h>

#include "app/server/ServerAccount.h"
#include "app/server/VQHttpConnectionBattleStart.h"
#include "engine/core/Guard.h"
#include "app/ServerTestSupport.h"

namespace {

class ServerReplyTest : public ServerTest {
protected:
    // The reply of one battle start answered with the scripted body.
    ServerReply replyTo(const engine::ScriptedReply& scripted) {
        // The script must be in place before the request starts, since the transport answers from
        // it once the request is sent.
        transport->on(engine::HttpMethod::Post, url("battle/start"), scripted);
        engine::RefPtr<RecordingOwner> owner(RecordingOwner::create());
        VQHttpConnectionBattleStart::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart();
        // Starting only queues the request; it leaves in a later frame and the owner is called on
        // the main thread.
        frame(2);
        EXPECT_EQ(owner->replies.size(), 1u);
        // EXPECT_EQ does not stop the helper, so an empty list needs this fallback; a reply made
        // from null reads as a failed transfer. The result is a copy because the owner goes away
        // on return.
        return owner->replies.empty() ? ServerReply(nullptr) : owner->replies.front();
    }
    ServerReply replyWithBody(const std::string& body, long status = 200) {
        return replyTo(engine::ScriptedReply::respond(status, body));
    }
};

struct OutcomeCase {
    const char* name;
    std::string body;
    long status;
    ServerReply::Outcome outcome;
    // -1 is expected where no code could be read; hasCode tells that apart from a code the server
    // really sent, such as 0.
    int code;
    bool hasCode;
};

using Outcome = ServerReply::Outcome;

TEST_F(ServerReplyTest, RepliesAreReadOnceIntoOutcomeAndCode) {
    // The edge between ANSWERED and UNUSABLE is a non-empty JSON object. {"is_new":true} is
    // answered though it has no code, while {} and an array holding a valid object are unusable. A
    // status of 500 fails the transfer even with a good body.
    const OutcomeCase cases[] = {
        {"success", base64EncodeText(R"({"error_cd":100000})"), 200, Outcome::ANSWERED, 100000, true},
        {"nothing to download", base64EncodeText(R"({"error_cd":0})"), 200, Outcome::ANSWERED, 0, true},
        {"code as text", base64EncodeText(R"({"error_cd":"999998","x":1})"), 200, Outcome::ANSWERED, 999998, true},
        {"missing code", base64EncodeText(R"({"is_new":true})"), 200, Outcome::ANSWERED, -1, false},
        {"trailing line break", base64EncodeText(R"({"error_cd":1})") + "\n", 200, Outcome::ANSWERED, 1, true},
        {"empty object", base64EncodeText("{}"), 200, Outcome::UNUSABLE, -1, false},
        {"array", base64EncodeText(R"([{"error_cd":100000}])"), 200, Outcome::UNUSABLE, -1, false},
        {"bare number", base64EncodeText("100000"), 200, Outcome::UNUSABLE, -1, false},
        {"not JSON", base64EncodeText("<html>oops</html>"), 200, Outcome::UNUSABLE, -1, false},
        {"truncated JSON", base64EncodeText(R"({"error_cd":1000)"), 200, Outcome::UNUSABLE, -1, false},
        {"malformed Base64", "eyJlcnJvcl9jZCI6MTAwMDAwfQ*!", 200, Outcome::UNUSABLE, -1, false},
        {"plain JSON", R"({"error_cd":100000})", 200, Outcome::UNUSABLE, -1, false},
        {"empty body", "", 200, Outcome::UNUSABLE, -1, false},
        {"server error status", base64EncodeText(R"({"error_cd":100000})"), 500, Outcome::TRANSFER_FAILED, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerReply reply = replyWithBody(c.body, c.status);
        EXPECT_EQ(reply.outcome(), c.outcome);
        EXPECT_EQ(reply.errorCode(), c.code);
        EXPECT_EQ(reply.hasErrorCode(), c.hasCode);
        // The JSON is present for answered replies without a code too, so callers can test it
        // instead of the outcome.
        EXPECT_EQ(reply.json() != nullptr, c.outcome == Outcome::ANSWERED);
    }
}

TEST_F(ServerReplyTest, AFailedTransferIsNoReply) {
    ServerReply reply = replyTo(engine::ScriptedReply::fail("connection refused"));
    EXPECT_TRUE(reply.transferFailed());
    EXPECT_EQ(reply.errorCode(), ServerReply::CODE_ABSENT);
    EXPECT_EQ(reply.createJson(), nullptr);
    EXPECT_TRUE(ServerReply(nullptr).transferFailed());
}

TEST_F(ServerReplyTest, AKeptCopyOutlivesTheReply) {
    VQJSON* kept = nullptr;
    {
        ServerReply reply = replyWithBody(base64EncodeText(R"({"error_cd":999998,"message":"later"})"));
        kept = reply.createJson();
        ASSERT_NE(kept, nullptr);
        // The test takes its own reference here and gives it back after the last read; the reply's
        // end must not free the copy.
        kept->retain();
        // createJson builds a separate object, not another reference to the one the reply holds.
        EXPECT_NE(kept, reply.json());
    }
    EXPECT_EQ(kept->getStringByKey("message"), "later");
    kept->release();
}

TEST_F(ServerReplyTest, StoringTheAccountKeepsTheRawReplyAsToken) {
    const std::string json = R"({"error_cd":0,"user_data":"UD","num_key":"12","str_key":"SK","member_id":"M1"})";
    ServerReply reply = replyWithBody(base64EncodeText(json));
    ASSERT_TRUE(ServerAccount::storeAccount(reply));
    // The token is the body as received, still in Base64, not the decoded JSON. Requests later
    // send this setting as ldata.
    EXPECT_EQ(GameSettings::getString(GameSettings::PRE_REQUEST_DATA), base64EncodeText(json));
    EXPECT_EQ(GameSettings::getString(GameSettings::USER_DATA), "UD");
    EXPECT_EQ(GameSettings::getString(GameSettings::NUM_KEY), "12");
    EXPECT_EQ(GameSettings::getString(GameSettings::STR_KEY), "SK");
    EXPECT_EQ(GameSettings::getString(GameSettings::USER_ID), "M1");

    // Absent members store empty texts; an unusable reply stores nothing.
    ASSERT_TRUE(ServerAccount::storeAccount(replyWithBody(base64EncodeText(R"({"error_cd":0})"))));
    // The "M1" of the first reply is gone: a missing member overwrites the old value and does not
    // keep it.
    EXPECT_EQ(GameSettings::getString(GameSettings::USER_ID), "");
    // Read after the second store, so the comparison below is with that reply's token and not the
    // first one's.
    const std::string token = GameSettings::getString(GameSettings::PRE_REQUEST_DATA);
    EXPECT_FALSE(ServerAccount::storeAccount(replyWithBody("not base64 at all!")));
    EXPECT_EQ(GameSettings::getString(GameSettings::PRE_REQUEST_DATA), token);
}

TEST_F(ServerReplyTest, AnAccountSnapshotRestoresAccountVersionsAndCounters) {
    GameSettings::setString(GameSettings::USER_ID, "old-user");
    GameSettings::setString(GameSettings::DATA_VERSION, "3.0.0");
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 2);
    GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, true);
    // Captured after the old values are set and before the new account is stored; a later capture
    // would save the new values.
    ServerAccount::Snapshot old = ServerAccount::capture();

    // A reply with no error code still counts as answered, so it can replace the token as well as
    // the user id.
    ServerAccount::storeAccount(replyWithBody(base64EncodeText(R"({"member_id":"new-user"})")));
    GameSettings::setString(GameSettings::DATA_VERSION, "0.0.0");
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 0);
    GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, false);

    ServerAccount::restore(old);
    // The test never sets the token itself, so kToken is the one the fixture had in place when the
    // snapshot was taken.
    EXPECT_EQ(GameSettings::getString(GameSettings::PRE_REQUEST_DATA), kToken);
    EXPECT_EQ(GameSettings::getString(GameSettings::USER_ID), "old-user");
    EXPECT_EQ(GameSettings::getString(GameSettings::DATA_VERSION), "3.0.0");
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 2);
    EXPECT_TRUE(GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG));
}

}  // namespace
