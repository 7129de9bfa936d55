/*
 * Taps the buttons of the header, footer and contents layers by selector name and checks which
 * page address reaches the web layer they share. A tap resolves the name to a callback, calls it
 * and reads the last load from the journal. The layers must be given their web layer first;
 * without one a tap loads nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ServerTestSupport.h"
#include "app/server/ServerBaseUrl.h"
#include "app/web/GRWebLayer.h"
#include "app/web/WebFooterLayer.h"
#include "app/web/WebHeaderLayer.h"
#include "app/web/WebViewSceneLayer.h"
#include "engine/testing/Journal.h"

namespace {

// One button name and, for each of the three layers, whether that layer resolves it. An empty path
// means the base URL itself, while null marks a name that no layer knows.
struct FrameCase {
    const char* selector;
    const char* path;  // loaded after the base URL
    bool header, footer, contents;
};

const FrameCase kFrameButtons[] = {
    {"tappedMyPageButton", "mypage/index", true, false, true},
    {"tappedQuestButton", "quest/index", true, false, true},
    {"tappedShopButton", "shop/index", true, false, true},
    {"tappedGachaButton", "gacha/index", true, false, true},
    {"tappedFriendButton", "friend/index", true, false, true},
    {"tappedTopButton", "", false, true, true},
    {"tappedMenuButton", nullptr, false, false, false},  // not in the table
};

class WebFrameLayersTest : public ServerTest {
protected:
    std::string lastLoad() const {
        const auto loads = engine::Journal::shared().find("webview", "load");
        // The text "(none)" keeps a callback that loaded nothing apart from a name that did not
        // resolve, for which tap answers "".
        return loads.empty() ? std::string("(none)") : loads.back().field("url");
    }

    // Resolves the selector on the layer and taps it; answers the URL loaded, or "" when the
    // name resolved to nothing.
    template <class Layer>
    std::string tap(Layer* layer, const char* selector) {
        // Cleared before the tap, or a button that loads nothing would be credited with the
        // previous button's page.
        engine::Journal::shared().clear();
        engine::MenuCallback callback = layer->onResolveCCBCCMenuItemSelector(layer, selector);
        if (!callback) return "";
        callback(layer);
        return lastLoad();
    }
};

TEST_F(WebFrameLayersTest, EachBarsButtonsLoadTheirPagesIntoTheKeptWebLayer) {
    GRWebLayer* web = GRWebLayer::create();
    ASSERT_NE(web, nullptr);
    WebHeaderLayer* header = WebHeaderLayer::create();
    WebFooterLayer* footer = WebFooterLayer::create();
    WebViewSceneLayer* contents = WebViewSceneLayer::create();
    header->setWebView(web);
    footer->setWebView(web);
    contents->setWebView(web);
    EXPECT_EQ(contents->getWebView(), web);
    for (const FrameCase& c : kFrameButtons) {
        SCOPED_TRACE(c.selector);
        // For the top button this is the bare base URL. For the unknown name it is empty, which
        // equals what tap answers when nothing resolves.
        const std::string page = c.path ? ServerBaseUrl::get() + c.path : "";
        EXPECT_EQ(tap(header, c.selector), c.header ? page : "");
        EXPECT_EQ(tap(footer, c.selector), c.footer ? page : "");
        EXPECT_EQ(tap(contents, c.selector), c.contents ? page : "");
    }
    // No member and no control selector is bound.
    EXPECT_FALSE(header->onResolveCCBCCControlSelector(header, "tappedMyPageButton"));
    EXPECT_FALSE(contents->onAssignCCBMemberVariable(contents, "_ccbWeb", web));
}

TEST_F(WebFrameLayersTest, AButtonWithoutAWebLayerLoadsNothing) {
    WebViewSceneLayer* contents = WebViewSceneLayer::create();
    engine::Journal::shared().clear();
    // The handler is called directly, with neither a sender nor a web layer set, and has to get by
    // without both.
    contents->tappedTopButton(nullptr);
    EXPECT_TRUE(engine::Journal::shared().find("webview", "load").empty());
}

}  // namespace
