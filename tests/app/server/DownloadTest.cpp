/*
 * Runs Download against a local ArchiveServer that can cut, stall, redirect or refuse its answers,
 * and checks what reaches the disk and the owner. A test puts routes on the server, calls start()
 * and steps frames with runToEnd() until the run stops; the callbacks have by then filled the
 * shared Calls record. The server's request counts tell how many tries were made, and the unpacked
 * files tell whether the right bytes arrived. Timings and the curl observer are set on the
 * Download class itself, not on one object, so SetUp sets short timings anew for the tests of the
 * fixture.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/ArchiveServer.h"
#include "app/ZipFixture.h"
#include "app/data/VQFileUtils.h"
#include "app/server/CurlNetwork.h"
#include "app/server/Download.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/net/CurlTransport.h"
#include "engine/platform/Threads.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

// Bytes that do not compress, so an archive of them is as long as they are.
std::string noise(size_t n, unsigned seed) {
    std::string out(n, '\0');
    for (char& c : out) {
        // Unsigned arithmetic wraps, so the sequence is well defined and depends on the seed
        // alone. Tests call noise() again with the same arguments to get the expected content
        // instead of keeping a copy.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// What a run told its owner.
struct Calls {
    // Holds the URLs in the order of their callbacks, so files and counts line up by index.
    std::vector<std::string> files;
    std::vector<unsigned> counts;  // the finished count at each file callback
    int finished = 0;
    int failed = 0;
};

// Owns one server, one retained download and the record of its callbacks. Tests that run several
// downloads reset the record themselves where old entries would blur the result.
class DownloadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Download::Timing fast;
        // Four waits stand between tries, which makes five tries for a failing transfer. They are
        // tiny here so that the failure tests end quickly.
        fast.retryWaits = {0.01, 0.01, 0.01, 0.01};
        fast.connectTimeout = 2;
        fast.lowSpeedSeconds = 1;
        Download::setTiming(fast);
        appData = VQFileUtils::writablePathForApp();
    }
    void TearDown() override {
        // The download is released before the wait, so a transfer still under way is cancelled and
        // its worker can end before the base fixture is torn down.
        engine::safeRelease(download);
        EXPECT_TRUE(engine::Threads::waitForWorkers(5));
        EngineTest::TearDown();
    }

    // An archive of one file named after the path, served at path.
    std::string archiveFor(const std::string& path, const std::string& content) {
        // Every archive is written to this same path and read back at once, so a later call may
        // overwrite the file without touching a body already served.
        const std::string file = env.writableRoot() + "fixture.zip";
        EXPECT_TRUE(writeZip(file, {{"files/" + path + ".txt", content}, {"shared/", ""}}));
        return readWholeFile(file);
    }
    void serve(const std::string& path, ArchiveServer::Route route = {}) {
        // A route that brings its own body keeps it; otherwise the content names the path, which
        // lets a test tell the archives apart.
        if (route.body.empty()) route.body = archiveFor(path, "content of " + path);
        server.put(path, route);
    }

    Download* start(const std::vector<std::string>& paths, unsigned resumeAt = 0) {
        // A second start() in one test drops the earlier download first, so the fixture holds one
        // reference at a time.
        engine::safeRelease(download);
        download = Download::create();
        // This reference keeps the object alive across the frames; safeRelease here or in TearDown
        // gives it back.
        download->retain();
        for (const std::string& p : paths) download->addDownloadFile(server.url(p));
        download->setFinishDownloadCount(resumeAt);
        // The callback belongs to the download itself, so it holds a plain pointer. A counted
        // reference there would keep the download alive through its own callback.
        Download* d = download;
        download->setCompleteFileDownloadCallBack([this, d](engine::StringValue* url) {
            calls.files.push_back(url->value());
            calls.counts.push_back(d->getNumFinishDownloadFiles());
        });
        download->setFinishCallBack([this] { ++calls.finished; });
        download->setFailureCallBack([this] { ++calls.failed; });
        // 1 means a run was started; an empty list gives 0.
        EXPECT_EQ(download->execDownload(), 1);
        return download;
    }

    // Steps frames in real time until the run ends (finish or failure).
    bool runToEnd(double seconds = 20) {
        // A steady clock is used because the limit must not move when the system time is changed.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            engine::Director::shared().step(1.0f / 30);
            // The state is read after a frame, so what the frame delivered is already in the
            // record when this returns true.
            if (download && !download->isRunning()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Running out of time is reported as false, so the caller's assertion fails instead of the
        // test hanging.
        return false;
    }

    std::string unpacked(const std::string& path) { return readWholeFile(appData + "files/" + path + ".txt"); }
    bool archiveLeft() const { return fs::exists(appData + Download::kArchiveName); }

    ArchiveServer server;
    Download* download = nullptr;  // retained
    Calls calls;
    std::string appData;
};

TEST_F(DownloadTest, ThreeArchivesUnpackInOrderWithOneFinish) {
    for (const char* p : {"a.zip", "b.zip", "c.zip"}) serve(p);
    start({"a.zip", "b.zip", "c.zip"});
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(calls.files, (std::vector<std::string>{server.url("a.zip"), server.url("b.zip"), server.url("c.zip")}));
    // The count already includes the file being reported: the first callback sees 1, not 0.
    EXPECT_EQ(calls.counts, (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(calls.finished, 1);
    EXPECT_EQ(calls.failed, 0);
    for (const char* p : {"a.zip", "b.zip", "c.zip"}) EXPECT_EQ(unpacked(p), std::string("content of ") + p);
    // Each of the three archives carries the same directory entry, so finding it already there
    // must not count as a failure.
    EXPECT_TRUE(fs::is_directory(appData + "shared"));
    EXPECT_FALSE(archiveLeft());
    EXPECT_EQ(download->getProgressForDataPer(), 100.0f);
    EXPECT_EQ(download->getProgressForFilesPer(), 100);
}

TEST_F(DownloadTest, ACutArchiveIsFetchedAgainFromItsStart) {
    serve("a.zip");
    ArchiveServer::Route cut;
    cut.body = archiveFor("b.zip", noise(200000, 2));
    // Just the first answer is cut, after 1000 bytes; the second request gets the whole archive.
    // That gives the two requests expected below.
    cut.cuts = 1;
    cut.cutAfter = 1000;
    server.put("b.zip", cut);
    serve("c.zip");
    start({"a.zip", "b.zip", "c.zip"});
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(server.requests("b.zip"), 2);
    // Without a range header the second try asks for the whole archive rather than for the missing
    // rest.
    EXPECT_FALSE(server.sawRangeHeader());
    EXPECT_EQ(calls.counts, (std::vector<unsigned>{1, 2, 3}));
    // Compared inside EXPECT_TRUE so that a mismatch does not print 200000 raw bytes.
    EXPECT_TRUE(unpacked("b.zip") == noise(200000, 2));
    EXPECT_EQ(calls.finished, 1);
    EXPECT_FALSE(archiveLeft());
}

TEST_F(DownloadTest, AnArchiveAlwaysCutFailsAfterFiveTriesAndRetryGoesOn) {
    serve("a.zip");
    ArchiveServer::Route cut;
    cut.body = archiveFor("b.zip", noise(50000, 3));
    // -1 cuts every answer until heal() is called, so all five tries are used up: the first and
    // one after each of the four waits.
    cut.cuts = -1;
    cut.cutAfter = 100;
    server.put("b.zip", cut);
    start({"a.zip", "b.zip"});
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(server.requests("b.zip"), 5);
    EXPECT_EQ(calls.failed, 1);
    EXPECT_EQ(calls.finished, 0);
    // a.zip was completed before the failure and stays counted.
    EXPECT_EQ(calls.counts, (std::vector<unsigned>{1}));
    EXPECT_FALSE(download->failureText().empty());
    EXPECT_FALSE(archiveLeft());

    server.heal("b.zip");
    // The retry continues the same object at b.zip. The record then gains just the count 2; a run
    // begun anew would have reported a.zip a second time.
    download->retry();
    EXPECT_TRUE(download->isRunning());
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(calls.finished, 1);
    EXPECT_EQ(calls.counts, (std::vector<unsigned>{1, 2}));
    EXPECT_TRUE(unpacked("b.zip") == noise(50000, 3));
}

TEST_F(DownloadTest, ErrorStatusesUnpackNothing) {
    for (int status : {404, 500}) {
        SCOPED_TRACE(status);
        calls = Calls();
        ArchiveServer::Route error;
        // The body is a valid archive, so the status alone must keep it from being unpacked.
        error.body = archiveFor("x.zip", "never");
        error.status = status;
        server.put("x.zip", error);
        start({"x.zip"});
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(calls.failed, 1);
        EXPECT_TRUE(calls.files.empty());
        EXPECT_FALSE(fs::exists(appData + "files"));
        EXPECT_FALSE(archiveLeft());
    }
}

TEST_F(DownloadTest, AChunkedArchiveWithoutLengthStillCompletes) {
    ArchiveServer::Route chunked;
    chunked.body = archiveFor("a.zip", noise(100000, 5));
    // A chunked answer announces no total length, so completion cannot depend on comparing the
    // received bytes with one.
    chunked.chunked = true;
    server.put("a.zip", chunked);
    start({"a.zip"});
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(calls.finished, 1);
    EXPECT_TRUE(unpacked("a.zip") == noise(100000, 5));
}

TEST_F(DownloadTest, AStalledTransferEndsAtTheLowSpeedLimitAndIsTriedAgain) {
    ArchiveServer::Route stall;
    stall.body = archiveFor("a.zip", noise(100000, 4));
    // One answer stops after 500 bytes with the connection left open. The one-second low speed
    // limit from SetUp ends it, and the second request succeeds.
    stall.stalls = 1;
    stall.cutAfter = 500;
    server.put("a.zip", stall);
    start({"a.zip"});
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(server.requests("a.zip"), 2);
    EXPECT_EQ(calls.finished, 1);
}

TEST_F(DownloadTest, AnArchiveThatDoesNotUnpackIsFetchedTwiceMoreThenReported) {
    ArchiveServer::Route garbage;
    garbage.body = "<html>this is no zip archive</html>";
    server.put("a.zip", garbage);
    start({"a.zip"});
    ASSERT_TRUE(runToEnd());
    // A transfer that succeeds but does not unpack has its own smaller limit: one fetch and two
    // more, not the five tries of a failing transfer.
    EXPECT_EQ(server.requests("a.zip"), 3);
    EXPECT_EQ(calls.failed, 1);
    EXPECT_TRUE(calls.files.empty());
    EXPECT_FALSE(archiveLeft());
}

TEST_F(DownloadTest, AResumedRunFetchesOnlyTheFilesLeft) {
    const std::vector<std::string> paths = {"1.zip", "2.zip", "3.zip", "4.zip", "5.zip"};
    for (const std::string& p : paths) serve(p);
    // Three files count as done, so the run begins with the fourth.
    start(paths, 3);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(calls.files, (std::vector<std::string>{server.url("4.zip"), server.url("5.zip")}));
    EXPECT_EQ(server.totalRequests(), 2);
    EXPECT_EQ(calls.finished, 1);

    // A count at or beyond the length completes the last file once more and finishes.
    for (unsigned count : {5u, 9u}) {
        calls = Calls();
        start(paths, count);
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(calls.files, (std::vector<std::string>{server.url("5.zip")}));
        EXPECT_EQ(calls.finished, 1);
    }
    // The total is still the 2 of the first run, so completing the last file again sent no
    // request.
    EXPECT_EQ(server.totalRequests(), 2);
}

TEST_F(DownloadTest, AnEmptyListDoesNothing) {
    Download* empty = Download::create();
    EXPECT_EQ(empty->execDownload(), 0);
    EXPECT_FALSE(empty->isRunning());
    EXPECT_EQ(empty->getProgressForFilesPer(), -100);
}

TEST_F(DownloadTest, AReleasedDownloadStopsItsWorkerAndCallsNobody) {
    ArchiveServer::Route stall;
    stall.body = archiveFor("a.zip", noise(100000, 4));
    stall.stalls = 1;
    stall.cutAfter = 500;
    server.put("a.zip", stall);
    Download::Timing slow = Download::timing();
    // With 30 seconds the low speed limit cannot end the stall during the 2.5 second wait below,
    // so a worker that ends in time must have seen the cancel.
    slow.lowSpeedSeconds = 30;
    Download::setTiming(slow);
    start({"a.zip"});
    const auto begun = std::chrono::steady_clock::now();
    // Waits until the server has the request, so the release hits a transfer in progress and not
    // one that has yet to begin.
    while (server.requests("a.zip") == 0 && std::chrono::steady_clock::now() - begun < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    engine::safeRelease(download);
    // Drops references the pool may still hold, which would otherwise keep the download alive
    // after the release.
    engine::AutoreleasePool::drainMain();
    EXPECT_TRUE(engine::Threads::waitForWorkers(2.5));  // the transfer sees the cancel within about a second
    // Gives any callback still queued for the main thread the frames it would need to run.
    for (int i = 0; i < 5; ++i) engine::Director::shared().step(1.0f / 30);
    EXPECT_EQ(calls.files.size() + calls.finished + calls.failed, 0u);

    // The single stall was used up by the first request, so the same route now answers in full.
    start({"a.zip"});
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(calls.finished, 1);
}

TEST_F(DownloadTest, TransfersAreVerifiedBoundedAndFollowOnlyHttpsRedirects) {
    // Keyed by option, so if an option is set more than once the last value is the one compared.
    std::map<int, engine::CurlOptionSetting> seen;
    Download::setCurlOptionObserver([&seen](const engine::CurlOptionSetting& o) { seen[o.option] = o; });
    // Replaces the short test timings with the defaults, which the table expects as 15000 ms to
    // connect and 30 seconds of low speed.
    Download::setTiming(Download::Timing());
    serve("a.zip");
    start({"a.zip"});
    ASSERT_TRUE(runToEnd());
    Download::setCurlOptionObserver(nullptr);
    // A null text means the number is compared, otherwise the text. The total timeout of 0 sets no
    // limit in libcurl, so a long archive may take its time; a transfer below 1 byte per second
    // for 30 seconds is what ends.
    const struct {
        CURLoption option;
        long number;
        const char* text;
    } expected[] = {
        {CURLOPT_HTTPGET, 1, nullptr},         {CURLOPT_NOSIGNAL, 1, nullptr},
        {CURLOPT_SSL_VERIFYPEER, 1, nullptr},  {CURLOPT_SSL_VERIFYHOST, 2, nullptr},
        {CURLOPT_FAILONERROR, 1, nullptr},     {CURLOPT_FOLLOWLOCATION, 1, nullptr},
        {CURLOPT_MAXREDIRS, 5, nullptr},       {CURLOPT_REDIR_PROTOCOLS_STR, 0, "https"},
        {CURLOPT_CONNECTTIMEOUT_MS, 15000, nullptr}, {CURLOPT_LOW_SPEED_LIMIT, 1, nullptr},
        {CURLOPT_LOW_SPEED_TIME, 30, nullptr}, {CURLOPT_TIMEOUT_MS, 0, nullptr},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.option);
        ASSERT_EQ(seen.count(e.option), 1u);
        if (e.text)
            EXPECT_EQ(seen[e.option].text, e.text);
        else
            EXPECT_EQ(seen[e.option].number, e.number);
    }
    // No token and no cookies travel with an archive.
    for (CURLoption never : {CURLOPT_COOKIE, CURLOPT_COOKIEFILE, CURLOPT_COOKIEJAR, CURLOPT_POSTFIELDS})
        EXPECT_EQ(seen.count(never), 0u);
}

TEST_F(DownloadTest, ARedirectIsFollowedOnlyToHttps) {
    serve("a.zip");
    ArchiveServer::Route moved;
    moved.redirectTo = server.url("a.zip");  // plain http, even on loopback
    server.put("moved.zip", moved);
    start({"moved.zip"});
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(calls.failed, 1);
    EXPECT_EQ(server.requests("a.zip"), 0);
    // The refusal is treated like any failed transfer, so the redirecting address is asked five
    // times while its target sees no request.
    EXPECT_EQ(server.requests("moved.zip"), 5);
}

TEST_F(DownloadTest, PlainHttpOffLoopbackIsRefusedWithoutConnecting) {
    int options = 0;
    // Counts curl options as a sign of a transfer being set up; zero means the URL was refused
    // before that.
    Download::setCurlOptionObserver([&options](const engine::CurlOptionSetting&) { ++options; });
    download = Download::create();
    download->retain();
    // The address is from a range reserved for documentation, so it belongs to no real host. The
    // list is built by hand because start() would turn the path into one on the local server.
    download->addDownloadFile("http://192.0.2.10/data/01.20.03/l/base_01.zip");
    download->setFailureCallBack([this] { ++calls.failed; });
    download->execDownload();
    ASSERT_TRUE(runToEnd(5));
    EXPECT_EQ(calls.failed, 1);
    EXPECT_EQ(options, 0);
}

// A program that never downloads links no libcurl: a download there fails with a clear
// reason, after its tries, and reaches no server.
TEST_F(DownloadTest, WithoutAnArchiveFetchEveryTryFailsClearly) {
    serve("a.zip");
    Download::setArchiveFetch(nullptr);
    start({"a.zip"});
    const bool ended = runToEnd(5);
    // Put back before the assertion, because a failed ASSERT leaves the test at once and later
    // tests would then run without a fetch.
    CurlNetwork::install();
    ASSERT_TRUE(ended);
    EXPECT_EQ(calls.failed, 1);
    EXPECT_EQ(calls.finished, 0);
    EXPECT_EQ(download->failureText(), Download::kNoFetchError);
    EXPECT_EQ(server.requests("a.zip"), 0);

    start({"a.zip"});  // installed again: the same file comes
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(calls.finished, 1);
    EXPECT_EQ(unpacked("a.zip"), "content of a.zip");
}

TEST(DownloadNames, VersionDirectoriesOfUrls) {
    const struct {
        const char* url;
        const char* version;
    } cases[] = {
        {"https://cdn.example/data/01.20.03/l/base_01.zip", "01.20.03"},
        {"https://cdn.example/data/l/base_01.zip", ""},
        {"https://cdn.example/1.2.x/l/a.zip", ""},
        {"https://cdn.example/000.1.2/l/a.zip", ""},
        {"https://cdn.example/0.00.1/l/a.zip", "0.00.1"},
        {"https://cdn.example/1.2.3.4/01.02.00/a.zip", "01.02.00"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Download::getVersionFromUrl(c.url), c.version) << c.url;
}

TEST(DownloadNames, PartsThatCountAsNumbers) {
    // Leading digits are enough, so "20abc" counts, and so does a value too large for an integer.
    // The zero forms "0" and "00" are accepted but "000" is not, and neither is an empty part.
    const struct {
        std::vector<std::string> parts;
        bool numbers;
    } cases[] = {
        {{"01", "20", "03"}, true}, {{"0", "00", "7"}, true}, {{"000"}, false}, {{"x"}, false},
        {{"20abc"}, true},          {{""}, false},            {{"007"}, true},  {{"99999999999999999999"}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Download::isDigitByVectorString(c.parts), c.numbers) << c.parts[0];
    // Empty parts are kept, also after a closing separator: "a//b/" gives four parts, the second
    // and the last empty.
    EXPECT_EQ(Download::split("a//b/", "/"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(Download::split("abc", "/"), (std::vector<std::string>{"abc"}));
}

}  // namespace
