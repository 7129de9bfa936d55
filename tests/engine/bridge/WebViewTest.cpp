/*
 * Tests WebView as a recorder of calls and a source of simulated page events. Calls such as
 * loadUrl change state that the tests read back and leave journal entries, while the simulate
 * methods play the browser's part and call the delegate set on WebViewKit before they return. The
 * delegate belongs to the kit, not to a view, so one receiver hears the events of any view. The
 * kit also lists the live views, and a destroyed view leaves that list and goes silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bridge/WebView.h"
#include "engine/bridge/WebViewDelegate.h"
#include "engine/bridge/WebViewKit.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Notes every callback as one line.
class RecordingDelegate : public WebViewDelegate {
public:
    void webViewDidStartLoad(WebView*, const std::string& url, const std::string& method,
                             const std::string& body) override {
        seen.push_back("start " + url + " " + method + " " + body);
    }
    bool webViewShouldAccessUrl(WebView*, const std::string& url, const std::string& method,
                                const std::string& body) override {
        seen.push_back("access " + url + " " + method + " " + body);
        return url.compare(0, 9, "native://") != 0;
    }
    void webViewDidFinishLoad(WebView*, const std::string& url) override { seen.push_back("finished " + url); }
    void webViewDidFailLoad(WebView* view, const std::string& url) override {
        seen.push_back("error " + url);
        // Lets a test give up its reference while the view is still inside its own callback.
        if (releaseOnError) view->release();
    }
    void webViewDidReceiveScriptMessage(WebView*, const std::string& message) override {
        seen.push_back("script " + message);
    }
    std::vector<std::string> seen;
    bool releaseOnError = false;
};

class WebViewTest : public EngineTest {};

}  // namespace

TEST_F(WebViewTest, CallsAreKeptAsStateAndRecordedWithoutPostBodies) {
    WebView* view = WebView::create();
    view->setRect({0, 24, 640, 1088});
    view->setVisible(true);
    view->setBounces(false);
    view->loadUrlWithPost("https://game.example/mypage/index", "ldata=TOKEN&ver=0.0.0");
    view->evaluateScript("window.x = 1;");
    view->suspend();

    EXPECT_EQ(view->rect().height, 1088);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->bounces());
    EXPECT_TRUE(view->isLoading());
    EXPECT_EQ(view->loadedMethod(), "POST");
    // The view itself keeps the full body; only the journal leaves it out.
    EXPECT_EQ(view->loadedBody(), "ldata=TOKEN&ver=0.0.0");
    EXPECT_EQ(view->evaluatedScripts(), (std::vector<std::string>{"window.x = 1;"}));
    EXPECT_EQ(view->suspendCount(), 1);

    std::vector<std::string> ops;
    for (const auto& e : Journal::shared().ofCategory("webview")) ops.push_back(e.op);
    // Compares the complete list, so it fixes both the order and that each call leaves exactly one
    // entry.
    EXPECT_EQ(ops, (std::vector<std::string>{"create", "setRect", "setVisible", "setBounces", "load",
                                             "evaluateScript", "suspend"}));
    auto loads = Journal::shared().find("webview", "load");
    // The journal gives the length of the body, 21 characters here, in place of its text.
    EXPECT_EQ(loads[0].field("bytes"), "21");
    EXPECT_EQ(Journal::shared().dump().find("TOKEN"), std::string::npos);

    // A plain load after a POST must clear the stored method and body, so the old form data does
    // not linger.
    view->loadUrl("https://game.example/handover2/end");
    EXPECT_EQ(view->loadedMethod(), "GET");
    EXPECT_EQ(view->loadedBody(), "");
}

TEST_F(WebViewTest, DelegateHearsEachCallbackSynchronouslyInOrder) {
    RecordingDelegate delegate;
    WebViewKit::shared().setDelegate(&delegate);
    WebView* view = WebView::create();
    view->loadUrl("https://game.example/mypage/index");

    // Simulated addresses need not match the loaded one; the view hands the delegate what it was
    // given.
    view->simulateLoadStart("https://game.example/mypage/index", "POST", "a=1");
    EXPECT_TRUE(view->simulateUrlAccess("https://game.example/quest/index", "GET", ""));
    EXPECT_FALSE(view->simulateUrlAccess("native://bgm/50", "GET", ""));
    view->simulatePageFinished("https://game.example/mypage/index");
    EXPECT_FALSE(view->isLoading());
    view->simulatePageError("https://game.example/shop/index");
    view->simulateScriptMessage("clicked");

    EXPECT_EQ(delegate.seen, (std::vector<std::string>{
                                 "start https://game.example/mypage/index POST a=1",
                                 "access https://game.example/quest/index GET ",
                                 "access native://bgm/50 GET ",
                                 "finished https://game.example/mypage/index",
                                 "error https://game.example/shop/index",
                                 "script clicked",
                             }));
}

TEST_F(WebViewTest, UrlAccessIsAllowedUnlessTheReceiverRefuses) {
    WebView* view = WebView::create();
    EXPECT_TRUE(view->simulateUrlAccess("native://battle/x")) << "no delegate";
    // The base class can be used as it is, and its default answer allows access.
    WebViewDelegate plain;
    WebViewKit::shared().setDelegate(&plain);
    EXPECT_TRUE(view->simulateUrlAccess("native://battle/x")) << "a delegate that does not override it";

    RecordingDelegate refusing;
    WebViewKit::shared().setDelegate(&refusing);
    // Navigation asks for access first and reports a start only if that was allowed, hence two
    // lines for the https address and one for the native one.
    EXPECT_FALSE(view->simulateNavigation("native://battle/x"));
    EXPECT_TRUE(view->simulateNavigation("https://game.example/gacha/index"));
    EXPECT_EQ(refusing.seen, (std::vector<std::string>{"access native://battle/x GET ",
                                                       "access https://game.example/gacha/index GET ",
                                                       "start https://game.example/gacha/index GET "}))
        << "a refused navigation does not start loading";
}

TEST_F(WebViewTest, CallbackSchemeNavigationArrivesAsAScriptMessage) {
    RecordingDelegate delegate;
    WebViewKit::shared().setDelegate(&delegate);
    WebView* view = WebView::create();
    // The scheme prefix is cut off and the rest becomes the message. Neither an access nor a start
    // line appears, so the access check cannot refuse it.
    view->simulateNavigation(std::string(WebViewKit::kCallbackScheme) + "clicked");
    EXPECT_EQ(delegate.seen, (std::vector<std::string>{"script clicked"}));
}

TEST_F(WebViewTest, NewestDelegateReplacesTheOldAndOnlyItsOwnerCanRemoveIt) {
    RecordingDelegate first;
    RecordingDelegate second;
    WebViewKit::shared().setDelegate(&first);
    WebViewKit::shared().setDelegate(&second);
    // Removal takes effect only if the given delegate is the current one. A receiver that leaves
    // late therefore cannot detach its successor.
    WebViewKit::shared().removeDelegate(&first);  // the old receiver leaving
    EXPECT_EQ(WebViewKit::shared().delegate(), &second);

    WebView::create()->simulateScriptMessage("m");
    EXPECT_TRUE(first.seen.empty());
    EXPECT_EQ(second.seen.size(), 1u);
    WebViewKit::shared().removeDelegate(&second);
    EXPECT_EQ(WebViewKit::shared().delegate(), nullptr);
}

TEST_F(WebViewTest, DestroyedViewIgnoresCallsAndLeavesTheKitsList) {
    RecordingDelegate delegate;
    WebViewKit::shared().setDelegate(&delegate);
    WebView* view = WebView::create();
    WebView* other = WebView::create();
    EXPECT_EQ(WebViewKit::shared().lastView(), other);
    // Destroying ends the view's work but does not free the object here, so the calls below still
    // go to a valid pointer.
    other->destroy();
    EXPECT_EQ(WebViewKit::shared().lastView(), view);
    other->loadUrl("https://game.example/x");
    other->simulatePageFinished("https://game.example/x");
    // The load left no address behind, and the simulated finish did not reach the delegate either.
    EXPECT_EQ(other->loadedUrl(), "");
    EXPECT_TRUE(delegate.seen.empty());
    EXPECT_EQ(WebViewKit::shared().views().size(), 1u);
}

TEST_F(WebViewTest, ReceiverMayReleaseTheViewFromInsideItsCallback) {
    RecordingDelegate delegate;
    delegate.releaseOnError = true;
    WebViewKit::shared().setDelegate(&delegate);
    // Built with new and init instead of create, so the test holds the only reference and the
    // release inside the callback really frees the view.
    WebView* view = new WebView();
    ASSERT_TRUE(view->init());
    view->simulatePageError("https://game.example/err");  // drops the last reference inside
    // The view is gone by now, so only the delegate and the kit may be asked; the kit's list must
    // have let go of it too.
    EXPECT_EQ(delegate.seen.size(), 1u);
    EXPECT_TRUE(WebViewKit::shared().views().empty());
}

TEST_F(WebViewTest, DeletingCookiesIsCounted) {
    WebViewKit::shared().deleteAllCookies();
    WebViewKit::shared().deleteAllCookies();
    // The counter belongs to the kit and needs no view; each call counts, even when repeated
    // straight away.
    EXPECT_EQ(WebViewKit::shared().cookieDeletions(), 2u);
    EXPECT_EQ(Journal::shared().find("webview", "deleteAllCookies").size(), 2u);
}
