/*
 * Tests a web view for the host that fetches pages over HTTP and reports to the game's
 * WebViewDelegate. A load only queues work; pump() moves it on, and settle() carries it through to
 * the finish or error event. The fixture serves pages from a loopback server in its own thread, a
 * recording delegate keeps the events in order, and the notice lines are collected beside them.
 * After a successful load, currentPage() offers the title and links; after a failed one it is
 * null.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HostWebView.h"
#include "app/server/ServerBaseUrl.h"
#include "engine/bridge/WebView.h"
#include "engine/bridge/WebViewDelegate.h"
#include "engine/bridge/WebViewKit.h"
#include "engine/core/Guard.h"
#include "support/EngineTest.h"

using engine::WebView;

namespace {

// Each event becomes one line in seen, so a test can compare the whole sequence at once, and an
// extra or missing event fails it.
class RecordingDelegate : public engine::WebViewDelegate {
public:
    void webViewDidStartLoad(WebView*, const std::string& url, const std::string& method,
                             const std::string& body) override {
        // The body is added only when there is one, so a GET line ends with the method and has no
        // trailing space.
        seen.push_back("start " + url + " " + method + (body.empty() ? "" : " " + body));
    }
    bool webViewShouldAccessUrl(WebView*, const std::string& url, const std::string&, const std::string&) override {
        seen.push_back("access " + url);
        return url.compare(0, 9, "native://") != 0;
    }
    void webViewDidFinishLoad(WebView*, const std::string& url) override { seen.push_back("finished " + url); }
    void webViewDidFailLoad(WebView*, const std::string& url) override { seen.push_back("error " + url); }
    std::vector<std::string> seen;
};

// A loopback page server: the home page (POST), a page without links, a failing page and a
// redirect to plain http.
class PageServer {
public:
    PageServer() {
        server_.Post("/mypage/index", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The handler runs on a thread of the server while a test may read the bodies, so
                // both sides take the same mutex.
                std::lock_guard<std::mutex> lock(mutex_);
                bodies_.push_back(req.body);
            }
            res.set_content("<title>Home</title><a data-autoplay=\"1\" href=\"native://top/1\">Top</a>"
                            "<a href=\"/page2\">Next</a>",
                            "text/html");
        });
        server_.Get("/page2", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<title>Two</title>", "text/html");
        });
        server_.Get("/handover", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<title>Move</title><a data-autoplay=\"1\" href=\"native://handover/CODE99\">Use</a>"
                            "<a href=\"/xxx/hand/CODE99?ldata=T0K+EN/=\">Step</a>",
                            "text/html");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("no", "text/plain");
        });
        server_.Get("/hop", [this](const httplib::Request&, httplib::Response& res) {
            // The target is built with base() at request time, when port_ is already set, and
            // gives a full http address instead of a path.
            res.set_redirect(base() + "page2");
        });
        // Binding comes before the thread starts, so port_ is known and no other thread uses the
        // server yet. The constructor then waits until the server runs, so a test can load a page
        // straight away.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes the listening call return, and only then can join() finish. Destroying the
    // thread object while it is still joinable would end the program.
    ~PageServer() {
        server_.stop();
        thread_.join();
    }
    // The address ends with a slash, so the tests append paths without a leading one, as in base()
    // + "page2".
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Returns a copy made under the lock, so the caller can read it while the server goes on
    // taking requests.
    std::vector<std::string> bodies() {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> bodies_;
};

class HostWebViewTest : public EngineTest {
protected:
    // The server already runs here, since it is a member built with the fixture, so its address
    // can be set as the game's base URL.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(ServerBaseUrl::set(pages.base()));
        webView.install();
        webView.setNotice([this](const std::string& line) { notices.push_back(line); });
        engine::WebViewKit::shared().setDelegate(&delegate);
        view = WebView::create();
    }
    void TearDown() override {
        // The kit is shared and outlives the fixture, whose delegate is about to be destroyed, so
        // the pointer must be taken back first.
        engine::WebViewKit::shared().removeDelegate(&delegate);
        EngineTest::TearDown();
    }

    // Declared first and so destroyed last: the server stays up until the web view and the view
    // that use it are gone.
    PageServer pages;
    host::HostWebView webView;
    RecordingDelegate delegate;
    engine::RefPtr<WebView> view;
    std::vector<std::string> notices;
};

TEST_F(HostWebViewTest, PostLoadIsFetchedWithItsBodyAndFinishesWithItsLinks) {
    const std::string home = pages.base() + "mypage/index";
    view->loadUrlWithPost(home, "ldata=abc&ver=1");
    // The caller of a load is not called back from within that call. Even the start event waits
    // until the web view is driven.
    EXPECT_TRUE(delegate.seen.empty());  // nothing arrives inside the load call
    webView.settle();
    EXPECT_EQ(delegate.seen, (std::vector<std::string>{"start " + home + " POST ldata=abc&ver=1", "finished " + home}));
    EXPECT_EQ(pages.bodies(), (std::vector<std::string>{"ldata=abc&ver=1"}));
    ASSERT_NE(webView.currentPage(), nullptr);
    EXPECT_EQ(webView.currentPage()->links.title(), "Home");
    ASSERT_NE(webView.currentPage()->links.autoplayLink(), nullptr);
    EXPECT_EQ(webView.currentPage()->links.autoplayLink()->href, "native://top/1");
    // The page holds "/page2"; the link list has turned it into a full address with the page's own
    // host and port.
    EXPECT_EQ(webView.currentPage()->links.links().at(1).href, pages.base() + "page2");
    EXPECT_FALSE(view->isLoading());
}

TEST_F(HostWebViewTest, NoticesNeverShowTheTokenOrTheHandOverCode) {
    webView.setServerBase(pages.base());
    webView.setListsLinks(true);
    // The first path gives a page whose links carry the code and a token, and the second a failing
    // page with the token as a later parameter. Both loads and the listed links must be masked.
    for (const char* path : {"handover?ldata=T0K+EN/=", "broken?x=1&ldata=T0K+EN/="}) {
        view->loadUrl(pages.base() + path);
        webView.settle();
    }
    // Guards the checks below: with no notices, the loop would pass without having looked at
    // anything.
    ASSERT_GE(notices.size(), 4u);
    EXPECT_EQ(notices[0].rfind("page GET handover?ldata=<masked> -> http 200", 0), 0u) << notices[0];
    for (const std::string& notice : notices) {
        EXPECT_EQ(notice.find("T0K"), std::string::npos) << notice;
        EXPECT_EQ(notice.find("CODE99"), std::string::npos) << notice;
    }
}

TEST_F(HostWebViewTest, ErrorStatusesAndRedirectsToPlainHttpEndInAPageError) {
    for (const char* path : {"broken", "hop"}) {
        delegate.seen.clear();
        view->loadUrl(pages.base() + path);
        webView.settle();
        // Exactly two events are expected, the start and one error. "hop" fails although its
        // target "page2" loads well when asked for directly, so it is the redirect that is
        // refused.
        ASSERT_EQ(delegate.seen.size(), 2u) << path;
        EXPECT_EQ(delegate.seen[1].compare(0, 6, "error "), 0) << delegate.seen[1];
        EXPECT_EQ(webView.currentPage(), nullptr);
    }
}

TEST_F(HostWebViewTest, PlainHttpToAnotherHostIsNeverFetched) {
    view->loadUrl("http://game.example.invalid/mypage/index");
    webView.settle();
    // The start event is still reported before the refusal, so the game sees the usual pair of a
    // start and an error.
    EXPECT_EQ(delegate.seen, (std::vector<std::string>{"start http://game.example.invalid/mypage/index GET",
                                                       "error http://game.example.invalid/mypage/index"}));
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.back().find("refused"), std::string::npos);
}

TEST_F(HostWebViewTest, NewerLoadReplacesTheWaitingOne) {
    view->loadUrl(pages.base() + "broken");
    view->loadUrl(pages.base() + "page2");
    webView.settle();
    // The first address leaves no trace, not even a start event, because it was replaced while
    // still waiting. Had it run, "broken" would have added an error.
    EXPECT_EQ(delegate.seen, (std::vector<std::string>{"start " + pages.base() + "page2 GET",
                                                       "finished " + pages.base() + "page2"}));
}

TEST_F(HostWebViewTest, TappedLinksGoThroughUrlAccessAndCommandsAreNotLoaded) {
    view->loadUrlWithPost(pages.base() + "mypage/index", "a=1");
    webView.settle();
    delegate.seen.clear();
    // The delegate is asked first and answers false for this address, so follow() returns false
    // and no load is queued, as isBusy() confirms.
    EXPECT_FALSE(webView.follow("native://top/1"));
    EXPECT_EQ(delegate.seen, (std::vector<std::string>{"access native://top/1"}));
    EXPECT_FALSE(webView.isBusy());

    delegate.seen.clear();
    const std::string next = pages.base() + "page2";
    // For an ordinary page the access question comes before the start event, and true means that a
    // load has been queued, which settle() then completes.
    EXPECT_TRUE(webView.follow(next));
    webView.settle();
    EXPECT_EQ(delegate.seen, (std::vector<std::string>{"access " + next, "start " + next + " GET", "finished " + next}));
}

TEST_F(HostWebViewTest, DestroyedViewHearsNothingMore) {
    view->loadUrl(pages.base() + "page2");
    // One pump() is enough to report the start and send the request, so the view is destroyed
    // between the start and the finish.
    webView.pump();  // in flight
    view->destroy();
    webView.settle();
    // The list stays at the start event: the answer to the running request is dropped, with
    // neither a finish nor an error, and it does not become the current page.
    EXPECT_EQ(delegate.seen, (std::vector<std::string>{"start " + pages.base() + "page2 GET"}));
    EXPECT_EQ(webView.currentPage(), nullptr);
}

}  // namespace
