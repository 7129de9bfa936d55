/*
 * Checks what a WebView passes on to the WebViewBackend set on WebViewKit. The fixture attaches a
 * backend that writes each call as one line, and tests compare the whole list, so extra or missing
 * calls fail too. View ids are part of those lines and are expected to start at 1 in each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bridge/WebView.h"
#include "engine/bridge/WebViewBackend.h"
#include "engine/bridge/WebViewKit.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Guard.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class RecordingBackend : public WebViewBackend {
public:
    void loadRequested(WebView* view, const std::string& url, const std::string& method,
                       const std::string& body) override {
        // With an empty body the line ends in a space, which the expected GET line keeps.
        seen.push_back("load " + std::to_string(view->id()) + " " + method + " " + url + " " + body);
    }
    void viewDestroyed(WebView* view) override { seen.push_back("gone " + std::to_string(view->id())); }
    std::vector<std::string> seen;
};

class WebViewBackendTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WebViewKit::shared().setBackend(&backend);
    }
    RecordingBackend backend;
};

TEST_F(WebViewBackendTest, LoadCallsReachTheBackendWithMethodAndBody) {
    RefPtr<WebView> view(WebView::create());
    view->loadUrl("https://game.example/mypage/index");
    view->loadUrlWithPost("https://game.example/battleend/start", "a=1&b=2");
    EXPECT_EQ(backend.seen, (std::vector<std::string>{"load 1 GET https://game.example/mypage/index ",
                                                      "load 1 POST https://game.example/battleend/start a=1&b=2"}));
    // The backend answers later; the call itself tells the delegate nothing.
    EXPECT_TRUE(view->isLoading());
}

TEST_F(WebViewBackendTest, DestroyedViewsLoadNothingAndAreReportedOnce) {
    RefPtr<WebView> view(WebView::create());
    view->destroy();
    // The second destroy must add no second "gone" line, and the load after it must not reach the
    // backend.
    view->destroy();
    view->loadUrl("https://game.example/mypage/index");
    EXPECT_EQ(backend.seen, (std::vector<std::string>{"gone 1"}));
}

TEST_F(WebViewBackendTest, ViewFreedWithoutDestroyIsReported) {
    {
        PoolScope pool;
        // Declared after the pool, so it is released first; the pool then drops the autoreleased
        // reference, the last one, and the view is freed without destroy().
        RefPtr<WebView> view(WebView::create());
    }
    EXPECT_EQ(backend.seen, (std::vector<std::string>{"gone 1"}));
}

TEST_F(WebViewBackendTest, TestResetDetachesTheBackend) {
    WebViewKit::shared().resetForTests();
    EXPECT_EQ(WebViewKit::shared().backend(), nullptr);
    RefPtr<WebView> view(WebView::create());
    // Without a backend the load call must still return normally, and the old backend hears
    // nothing.
    view->loadUrl("https://game.example/mypage/index");
    EXPECT_TRUE(backend.seen.empty());
}

}  // namespace
