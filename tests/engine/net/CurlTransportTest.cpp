/*
 * Exercises CurlTransport over real sockets against a small HTTP server on 127.0.0.1. The earlier
 * tests call perform() directly and judge the result it returns, with no queue or callback
 * involved. The later ones send through the shared HttpClient, where a response reaches its
 * callback only after waitIdle() has returned and the main-thread queue has been drained. The
 * fixture brings up a new server for each test, and the route handlers run on the server's threads
 * rather than the test's.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/sched/MainThreadQueue.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// An HTTP server on 127.0.0.1 for the length of a test.
class LoopbackServer {
public:
    // Routes are registered first, then the port is bound, then the accept loop starts on its own
    // thread. The constructor returns only when the server reports that it is running, so a test
    // can connect at once and stop() has a running server to end.
    LoopbackServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // The content type and the body come back joined by a bar, so one string comparison
            // checks both.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        // Sends the headers and part of the body, then goes quiet until released.
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            // The server calls this provider again and again with the number of bytes written so
            // far. The first call has offset 0 and writes four bytes; the next has offset 4 and
            // falls through to the wait.
            res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
                if (offset == 0) {
                    sink.write("part", 4);
                    return true;
                }
                // The five-second cap ends the handler even if nobody releases it. It lies above
                // the 3.0 seconds the timeout test accepts, so a transport that waited for the end
                // of the body would fail there.
                auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (!released_ && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                sink.done();
                return true;
            });
        });
        // The system picks the port, so test runs side by side do not compete for a fixed one.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // This has to come before stop() and join(): a handler still in its stall loop would
        // otherwise hold up the shutdown until its five seconds are over.
        released_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    // Written by the test's thread and read by a handler's thread, hence atomic.
    std::atomic<bool> released_{false};
    int port_ = 0;
};

// A loopback port with nothing listening on it.
int closedPort() {
    // Binding to port 0 makes the system choose a free port and getsockname() reads its number
    // back. The socket is closed without ever listening, so a connection to that port is refused.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Timeouts are in seconds. Two is ample on loopback and keeps a hanging transfer from stalling the
// test run; tests that care about timeouts overwrite the fields.
HttpTransferRequest transfer(HttpMethod method, const std::string& url, const std::string& body = "") {
    HttpTransferRequest r;
    r.method = method;
    r.url = url;
    r.body = body;
    r.connectTimeout = 2;
    r.readTimeout = 2;
    return r;
}

class CurlTransportTest : public EngineTest {
protected:
    LoopbackServer server;
    CurlTransport curl;
};

}  // namespace

TEST_F(CurlTransportTest, LoopbackTransfersReportStatusBodyAndFailures) {
    HttpTransferResult ok = curl.perform(transfer(HttpMethod::Get, server.url("/ok")));
    EXPECT_TRUE(ok.finished);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "hello");
    EXPECT_TRUE(ok.error.empty());

    HttpTransferResult missing = curl.perform(transfer(HttpMethod::Get, server.url("/missing")));
    EXPECT_TRUE(missing.finished) << "a 404 is a finished transfer";
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "no such page");

    // With no connection there is no HTTP answer at all, so the result is unfinished and carries
    // an error text, unlike the 404 above.
    HttpTransferResult refused =
        curl.perform(transfer(HttpMethod::Get, "http://127.0.0.1:" + std::to_string(closedPort()) + "/ok"));
    EXPECT_FALSE(refused.finished);
    EXPECT_FALSE(refused.error.empty());
}

TEST_F(CurlTransportTest, ReadTimeoutBoundsTheWholeTransfer) {
    HttpTransferRequest r = transfer(HttpMethod::Get, server.url("/stall"));
    // A fraction of a second has to survive the conversion to curl's milliseconds: 0.3 becomes
    // 300, where whole seconds would give 0, which curl takes as no limit.
    r.readTimeout = 0.3;
    auto start = std::chrono::steady_clock::now();
    HttpTransferResult stalled = curl.perform(r);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(stalled.finished) << "headers arrived, but the body never ended";
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(stalled.error.find("imed out"), std::string::npos) << stalled.error;
    EXPECT_LT(took, 3.0);
}

TEST_F(CurlTransportTest, PostBodyIsSentUnchangedAsAFormBody) {
    // The body holds +, /, = and &, which form encoding would escape. The transport must leave
    // that to the caller, since a second encoding would change what the server reads.
    HttpTransferResult echoed =
        curl.perform(transfer(HttpMethod::Post, server.url("/echo"), "ldata=a+b/c==&ver=0.0.0&type=2"));
    ASSERT_TRUE(echoed.finished);
    EXPECT_EQ(echoed.body, "application/x-www-form-urlencoded|ldata=a+b/c==&ver=0.0.0&type=2");
}

TEST_F(CurlTransportTest, RedirectsAreNotFollowed) {
    HttpTransferResult moved = curl.perform(transfer(HttpMethod::Get, server.url("/moved")));
    EXPECT_TRUE(moved.finished);
    EXPECT_EQ(moved.status, 302);
    // Had the redirect been followed, the result would be the 200 and "hello" of /ok instead of
    // the 302 itself.
    EXPECT_NE(moved.body, "hello");
}

TEST_F(CurlTransportTest, PeerAndHostVerificationStayOnWithTheTimeoutsApplied) {
    std::map<int, CurlOptionSetting> set;
    // The observer must be in place before perform(), which is when the options are reported. The
    // map keeps the last value given for an option, the one that counts for curl.
    curl.setOptionObserver([&](const CurlOptionSetting& o) { set[o.option] = o; });
    curl.setCaFile("/etc/ssl/certs/ca-certificates.crt");
    // The URL is plain http, so no certificate is checked in this transfer; the test looks only at
    // the options that were set.
    HttpTransferRequest r = transfer(HttpMethod::Get, server.url("/ok"));
    r.connectTimeout = 20;
    r.readTimeout = 10;
    curl.perform(r);

    struct Expected {
        int option;
        long value;
    };
    // Seconds turn into milliseconds here: 20 becomes 20000 and 10 becomes 10000. For VERIFYHOST,
    // 2 is the value that makes curl match the certificate's name against the host.
    const Expected numbers[] = {
        {CURLOPT_SSL_VERIFYPEER, 1}, {CURLOPT_SSL_VERIFYHOST, 2},       {CURLOPT_NOSIGNAL, 1},
        {CURLOPT_FOLLOWLOCATION, 0}, {CURLOPT_CONNECTTIMEOUT_MS, 20000}, {CURLOPT_TIMEOUT_MS, 10000},
    };
    for (const Expected& e : numbers) {
        // The count comes first because operator[] would insert an empty setting for a missing
        // option and hide that it was never set.
        ASSERT_TRUE(set.count(e.option)) << "option " << e.option << " not set";
        EXPECT_EQ(set[e.option].number, e.value) << "option " << e.option;
    }
    ASSERT_TRUE(set.count(CURLOPT_CAINFO));
    EXPECT_EQ(set[CURLOPT_CAINFO].text, "/etc/ssl/certs/ca-certificates.crt");
}

TEST_F(CurlTransportTest, ClientDeliversALoopbackResponseThroughTheRealTransport) {
    std::vector<long> statuses;
    std::vector<std::string> bodies;
    for (const char* path : {"/ok", "/missing"}) {
        HttpRequest* r = HttpRequest::create();
        r->setUrl(server.url(path));
        r->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            // The sign carries the success flag: a succeeded 200 is stored as 200, a failed 404 as
            // -404.
            statuses.push_back(response->succeeded() ? response->status() : -response->status());
            bodies.push_back(response->body());
        });
        HttpClient::shared().send(r);
    }
    // Waiting must come before draining, or the drain could run before the worker has queued its
    // responses. The callbacks write to the local vectors, which therefore have to outlive the
    // drain.
    HttpClient::shared().waitIdle();
    MainThreadQueue::shared().drain();
    EXPECT_EQ(statuses, (std::vector<long>{200, -404}));
    EXPECT_EQ(bodies, (std::vector<std::string>{"hello", "no such page"}));
}

// A program without a network transport (the battle simulator) fails every request with a
// clear reason instead of reaching the network; installing one makes it the default again,
// also after setTransport(null) and a reset.
TEST_F(CurlTransportTest, TheClientsDefaultIsTheInstalledTransportOrAClearFailure) {
    const HttpClient::TransportFactory useCurl = []() -> std::shared_ptr<HttpTransport> {
        return std::make_shared<CurlTransport>();
    };
    struct Case {
        const char* name;
        HttpClient::TransportFactory factory;
        bool reaches;  // the request reaches the server
    };
    const Case cases[] = {{"nothing installed", nullptr, false}, {"curl installed", useCurl, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient& http = HttpClient::shared();
        http.setDefaultTransport(c.factory);
        // The steps build on each other: first the default just installed, then the default after
        // an explicit transport is cleared, then the default after a reset. The same answer is
        // expected each time.
        for (int road = 0; road < 3; ++road) {
            if (road == 1) http.setTransport(nullptr);
            if (road == 2) http.resetForTests();
            // The cast tells only whether the current transport is a CurlTransport, so it holds
            // whatever the client uses when no factory is installed.
            EXPECT_EQ(std::dynamic_pointer_cast<CurlTransport>(http.transport()) != nullptr, c.reaches);
            std::vector<std::string> got;
            HttpRequest* r = HttpRequest::create();
            r->setUrl(server.url("/ok"));
            r->setResponseCallback([&got](HttpClient*, HttpResponse* response) {
                got.push_back(response->succeeded() ? response->body() : "failed: " + response->errorText());
            });
            http.send(r);
            http.waitIdle();
            MainThreadQueue::shared().drain();
            // Without a transport the callback still runs once, with the client's fixed error
            // text, so a caller is not left waiting.
            EXPECT_EQ(got, (std::vector<std::string>{c.reaches ? "hello"
                                                                : std::string("failed: ") + HttpClient::kNoTransportError}));
        }
    }
}
