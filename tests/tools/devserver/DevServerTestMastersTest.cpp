// The development API of the command test: the test command master, fetched with a bare GET.

#include <string>

#include "DevServerFixture.h"

TEST_F(DevServerTest, TestCommandMasterAnswersABareGetWithRecordsAndOneStrayEntry) {
    // No token is sent, and the reply is a bare set of records without an error_cd.
    auto res = client->Get("/battle/out_datalist/2");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    rapidjson::Document doc;
    ASSERT_TRUE(decodeReply(res->body, doc));
    EXPECT_FALSE(doc.HasMember("error_cd"));
    int records = 0, others = 0;
    bool fourDigits = false, aboveTheKeptRanges = false;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        // An entry that is not an object is counted and skipped, since it has no members to check.
        // Exactly one is expected beside the 12 records.
        if (!it->value.IsObject()) {
            ++others;
            continue;
        }
        ++records;
        for (const char* key : {"name", "status", "idling", "wait", "wait_back", "per", "effect_file_id", "type", "lv",
                                "target", "num", "atk_sum", "atk", "buf", "turn", "attribute", "is_special", "cost",
                                "damage", "kind", "id"})
            EXPECT_TRUE(it->value.HasMember(key)) << it->name.GetString() << " " << key;
        const int id = it->value["id"].GetInt();
        EXPECT_EQ(std::to_string(id), it->name.GetString());
        // The flags stay set once a record matches: one for ids from 1001 to 9999, the other for
        // ids of 100000 and more. The master must contain both.
        fourDigits |= id > 1000 && id < 10000;
        aboveTheKeptRanges |= id > 99999;
    }
    EXPECT_EQ(records, 12);
    EXPECT_EQ(others, 1);
    EXPECT_TRUE(fourDigits);
    EXPECT_TRUE(aboveTheKeptRanges);
    // The request needs no account, but one named "devtools" must still have a token.
    EXPECT_NE(server->tokenFor("devtools"), "");
}
