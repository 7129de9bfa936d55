/*
 * Fetches asset archives and version lists from a development server and checks them as a client
 * would, unpacking what arrives with the app's own ZipUnpacker. Faults are scripted through the
 * control route before the requests they should hit, and the server's log is read afterwards to
 * confirm what it did. Tests that need another server state or data folder start the server again
 * within the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DevServerFixture.h"
#include "app/server/ZipUnpacker.h"

namespace fs = std::filesystem;

namespace {

class DevServerArchivesTest : public DevServerTest {
protected:
    httplib::Result get(const std::string& path) { return client->Get(("/" + path).c_str()); }
    // The ASSERTs leave only this helper, so a refused script marks the test as failed but the
    // caller carries on.
    void script(const std::string& json) {
        auto res = client->Post("/__control", "{\"script\":" + json + "}", "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }
    // Unpacks bytes into a fresh folder under the test root.
    ZipUnpacker::Result unpack(const std::string& bytes, const std::string& folder) {
        const std::string file = root + "/fetched.zip";
        // The temporary stream closes at the end of this statement, so the whole archive is on
        // disk before it is unpacked. Each call overwrites the same fetched.zip.
        std::ofstream(file, std::ios::binary) << bytes;
        return ZipUnpacker::unpack(file, root + "/" + folder);
    }
    // Returns the decoded reply as text, so callers can match exact JSON fragments, and puts
    // error_cd in code. On a failed request or an undecodable reply it returns an empty string and
    // leaves code untouched, which is why callers start it at -1.
    std::string versionCheck(const std::string& tokenText, const std::string& ver, int* code) {
        auto res = post("ver/cf", "ldata=" + tokenText + "&ver=" + ver + "&type=2&size=l");
        rapidjson::Document doc;
        std::string text;
        if (!res || !decodeReply(res->body, doc)) return "";
        *code = doc["error_cd"].GetInt();
        base64DecodeText(res->body, text);
        return text;
    }
    // Registers a new account; the reply body is used directly as its token. An empty string means
    // the request failed.
    std::string newAccountToken() {
        auto res = post("entry/pre_entry", "ver_app=1.0.0&uid=dev-new&email=&ver=0.0.0&type=2&size=l");
        return res ? res->body : "";
    }

    static constexpr const char* kBase01 = "data/01.20.03/l/base_01.zip";
};

TEST_F(DevServerArchivesTest, ArchivesAreServedWithTheirLengthAndStableBytes) {
    auto first = get(kBase01);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->get_header_value("Content-Length"), std::to_string(first->body.size()));
    const ZipUnpacker::Result r = unpack(first->body, "one");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(fs::is_regular_file(root + "/one/images/character_skin/base/10011.png"));
    EXPECT_TRUE(fs::is_regular_file(root + "/one/images/a.png"));  // stored as "/images/a.png"
    EXPECT_TRUE(fs::is_directory(root + "/one/dir"));

    // The same bytes from a server built again.
    const std::string bytes = first->body;
    // The state is kept here; only the server is rebuilt, so equal bytes show that the archive
    // does not vary from one server instance to the next.
    startServer({});
    auto again = get(kBase01);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->body == bytes);

    auto big = get("data/01.20.03/l/base_03.zip");
    ASSERT_TRUE(big);
    // The stall test relies on this archive being larger than a million bytes.
    EXPECT_GT(big->body.size(), 1000000u);
    EXPECT_EQ(get("data/01.20.03/l/base_09.zip")->status, 404);
    EXPECT_EQ(get("data/../world.json.zip")->status, 404);
    EXPECT_NE(logText().find("GET data/01.20.03/l/base_01.zip account=none {} -> archive 200 bytes="), std::string::npos)
        << logText();
}

TEST_F(DevServerArchivesTest, VersionCheckListsTheArchivesUntilTheAccountReportsThem) {
    int code = -1;
    // The seeded account carries the newest version already.
    versionCheck(token, "0.0.0", &code);
    EXPECT_EQ(code, 0);

    const std::string fresh = newAccountToken();
    ASSERT_FALSE(fresh.empty());
    // A new account has reported no version, so claiming 0.0.0 gets code 1 and the list of
    // archives to fetch.
    const std::string list = versionCheck(fresh, "0.0.0", &code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(list.find(R"("versions":{"01.20.03":["base_01.zip","base_02.zip","base_03.zip"]})"), std::string::npos)
        << list;
    EXPECT_NE(list.find(R"("versions_gacha":"01.02.00")"), std::string::npos);
    EXPECT_NE(list.find(R"("versions_event":"01.00.04")"), std::string::npos);
    // With no asset host in the world data, the list leaves the field out entirely.
    EXPECT_EQ(list.find("\"host\""), std::string::npos);
    // A device that already holds the newest data is up to date.
    versionCheck(fresh, "01.20.03", &code);
    EXPECT_EQ(code, 0);

    auto report = post("ver/vdu", "ldata=" + fresh + "&ver=01.20.03&ver_gacha=01.02.00&ver_event=01.00.04");
    ASSERT_TRUE(report);
    // The device still claims 0.0.0, as in the first request that got code 1; the changed answer
    // comes from the versions the account has just reported.
    versionCheck(fresh, "0.0.0", &code);
    EXPECT_EQ(code, 0);
}

TEST_F(DevServerArchivesTest, TheWorldsAssetHostIsNamedInTheList) {
    // A copy of the data whose world names an asset host (and has no archives beside it).
    const std::string data = root + "/data";
    fs::copy(DEVSERVER_DATA_DIR, data, fs::copy_options::recursive);
    std::string world;
    {
        std::ifstream in(data + "/world.json");
        std::stringstream text;
        text << in.rdbuf();
        world = text.str();
    }
    // Goes in directly after the opening brace, so {"a":1} would become {"asset_host":
    // "...","a":1}. The trailing comma needs the object to have at least one member already.
    world.insert(world.find('{') + 1, "\"asset_host\": \"https://cdn.example/assets/\",");
    std::ofstream(data + "/world.json", std::ios::trunc) << world;
    // Drops the state kept by the earlier server, so the new one starts from the edited data.
    fs::remove_all(root + "/state");
    startServer({}, data);
    // The seeded account is up to date and would get code 0; the scripted 1 makes the server send
    // the list that carries the host.
    script(R"({"ver/cf": [1]})");
    int code = -1;
    const std::string list = versionCheck(token, "0.0.0", &code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(list.find(R"("host":"https://cdn.example/assets/")"), std::string::npos) << list;
}

TEST_F(DevServerArchivesTest, ScriptedArchiveFaults) {
    // The five faults are used up in order, one per request for this archive, so the requests
    // below must keep the same order.
    script(R"({"data/01.20.03/l/base_01.zip": [{"cut_after_bytes": 100}, {"archive": "hostile"},
              {"archive": "garbage"}, {"chunked": true}, {"http_status": 500}]})");
    auto cut = get(kBase01);
    // A cut transfer may surface as a failed request or as a short body; only a successful reply
    // with more than 100 bytes is wrong.
    EXPECT_FALSE(cut && cut->status == 200 && cut->body.size() > 100);

    auto hostile = get(kBase01);
    ASSERT_TRUE(hostile);
    const ZipUnpacker::Result refused = unpack(hostile->body, "hostile");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("../escape.txt"), std::string::npos) << refused.error;
    // Unpacking into root/hostile would put "../escape.txt" at root/escape.txt, so that is where
    // an escaped file would show up.
    EXPECT_FALSE(fs::exists(root + "/escape.txt"));

    auto garbage = get(kBase01);
    ASSERT_TRUE(garbage);
    EXPECT_FALSE(unpack(garbage->body, "garbage").ok);

    auto chunked = get(kBase01);
    ASSERT_TRUE(chunked);
    // A chunked reply cannot announce its length, yet the archive must still unpack.
    EXPECT_FALSE(chunked->has_header("Content-Length"));
    EXPECT_TRUE(unpack(chunked->body, "chunked").ok);

    EXPECT_EQ(get(kBase01)->status, 500);
    EXPECT_EQ(get(kBase01)->status, 200);  // the script is used up

    const std::string log = logText();
    for (const char* fault : {"cut after 100 bytes", "hostile", "garbage", "chunked", "archive 500"})
        EXPECT_NE(log.find(fault), std::string::npos) << fault << "\n" << log;
}

TEST_F(DevServerArchivesTest, AStalledArchiveGoesQuietAfterItsBytes) {
    script(R"({"data/01.20.03/l/base_03.zip": [{"stall_after_bytes": 4096}]})");
    // Zero seconds plus 300000 microseconds: the client gives up after 0.3 seconds of silence, so
    // the stall does not hold up the test.
    client->set_read_timeout(0, 300000);
    auto stalled = get("data/01.20.03/l/base_03.zip");
    EXPECT_FALSE(stalled && stalled->status == 200 && stalled->body.size() > 1000000);
    EXPECT_NE(logText().find("stall after 4096 bytes"), std::string::npos) << logText();
}

}  // namespace

// Both debug archives are served, but the second must be refused by the unpacker because of an
// entry that climbs out of its folder. They are reached by path alone, since the version list does
// not mention them.
TEST_F(DevServerArchivesTest, TheDebugDownloadArchivesAreSmallOneEscapingAndInNoVersionList) {
    auto small = get("data/debug/1.zip");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->status, 200);
    EXPECT_LT(small->body.size(), 100000u);
    const ZipUnpacker::Result fine = unpack(small->body, "debug1");
    ASSERT_TRUE(fine.ok) << fine.error;
    EXPECT_TRUE(fs::is_regular_file(root + "/debug1/texts/debug_dl.txt"));

    auto escaping = get("data/debug/2.zip");
    ASSERT_TRUE(escaping);
    EXPECT_EQ(escaping->status, 200);
    const ZipUnpacker::Result refused = unpack(escaping->body, "debug2");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("../debug_dl_escape.txt"), std::string::npos) << refused.error;
    // The entry is relative to root/debug2, so an escape would land directly under root.
    EXPECT_FALSE(fs::exists(root + "/debug_dl_escape.txt"));

    EXPECT_EQ(get("data/debug/3.zip")->status, 404);
    int code = -1;
    const std::string list = versionCheck(token, "0.0.0", &code);
    EXPECT_EQ(list.find("debug"), std::string::npos) << list;
}
