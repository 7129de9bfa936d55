/*
 * Runs the web hub scene against a simulated web view and checks which page it loads, with which
 * method and body, and how it reacts when a page starts, finishes, fails or sends a script
 * message. A test usually prepares stored state, calls startHub(), feeds events in through view(),
 * and then reads the outcome from the recorded load, the progress indicator, the battle double and
 * GameSettings. The hub picks its first page while it starts, so whatever influences that choice
 * must be set before startHub(). Loops over cases call TearDown() and SetUp() themselves, so that
 * one case does not inherit the hub of the case before.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/WebHubTestSupport.h"
#include "app/sound/AudioManager.h"
#include "app/server/PostData.h"
#include "app/sound/VQAudioEngine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Guard.h"
#include "engine/director/View.h"

namespace {

class WebHubPagesTest : public WebHubTest {
protected:
    // Saves the result to storage, not just in an object, so the hub finds it through its own
    // PostData. It reappears as "result=1&bid=K9" at the front of a request body.
    void storePendingResult() {
        std::unique_ptr<PostData> result(PostData::create());
        result->addValueWithKey("1", "result");
        result->addValueWithKey("K9", "bid");
        ASSERT_TRUE(result->savePostDatas());
    }
    // Loads a new instance from storage, so it reports what is still saved; an empty description
    // means the result has been discarded.
    bool resultPending() {
        std::unique_ptr<PostData> result(PostData::createWithLoadData());
        return !result->description().empty();
    }
    // Sound tables in the downloaded data: mapping numbers to files, page URIs to numbers.
    void writeSoundTables() {
        // Music is found in two steps: "/quest/index" gives number 30 in the second table, and 30
        // gives quest.mp3 in this one. A page can also name the number itself, as "?bgm=9" does.
        engine::RefDict* mapping = engine::RefDict::create();
        mapping->set("9", engine::StringValue::create("sounds/web/bgm/tutorial.mp3"));
        mapping->set("12", engine::StringValue::create("sounds/web/se/fanfare.mp3"));
        mapping->set("30", engine::StringValue::create("sounds/web/bgm/quest.mp3"));
        engine::RefDict* uris = engine::RefDict::create();
        uris->set("/quest/index", engine::StringValue::create("30"));
        const std::string dir = env.writeWritable("AppData/sounds/.keep", "");
        ASSERT_TRUE(engine::Plist::dictToFile(mapping, env.writableRoot() + "AppData/sounds/mapping.plist"));
        ASSERT_TRUE(engine::Plist::dictToFile(uris, env.writableRoot() + "AppData/sounds/mapping_url.plist"));
        // Comes after both files are written, so that the manager reads the new tables.
        AudioManager::sharedManager()->init();
    }
    // The music chosen for the page being loaded, which is not yet the music playing.
    static std::string nextBgm() { return VQAudioEngine::sharedInstance()->bgmChangeFilePath(); }
};

struct FirstPageCase {
    const char* name;
    int sceneId;
    bool tutorial;
    bool unacknowledgedBattle;
    const char* accessUrl;
    const char* expectedPath;
};

// The rows are ordered by priority. The first sets every reason at once, and each of the next four
// takes away the reason that won before it, so the expected path proves the precedence and not
// just the single rule. The last row has a path starting with two slashes, which a browser would
// resolve to another host.
const FirstPageCase kFirstPages[] = {
    {"hand-over first", 6, true, true, "quest/index", "handover2/input_code/1"},
    {"tutorial before the battle end", 3, true, true, "quest/index", "tuto/index/2?bgm=9"},
    {"unacknowledged battle before the access path", 3, false, true, "quest/index", "battleend/start"},
    {"access path", 3, false, false, "quest/result/7", "quest/result/7"},
    {"home page", 3, false, false, "", "mypage/index"},
    {"an access path that leaves the server is not followed", 3, false, false, "//evil.example/x", "mypage/index"},
};

TEST_F(WebHubPagesTest, FirstPageIsTheFirstThatApplies) {
    for (const auto& c : kFirstPages) {
        SCOPED_TRACE(c.name);
        GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, c.tutorial);
        battle->unacknowledgedResult = c.unacknowledgedBattle;
        WebScene::_accessUrl = c.accessUrl;
        ASSERT_NE(startHub(c.sceneId), nullptr);
        EXPECT_EQ(lastLoad(), "POST " + page(c.expectedPath));
        EXPECT_EQ(battle->count("ensureSystem"), 1);
        // Holds for the hand-over scene too: showing the code page does not yet count as taking
        // over.
        EXPECT_FALSE(hub()->isTakingOver());
        // The path the hub was handed is used at most once.
        if (c.tutorial || c.unacknowledgedBattle) EXPECT_EQ(WebScene::_accessUrl, c.accessUrl);
        else EXPECT_EQ(WebScene::_accessUrl, "");
        TearDown();
        SetUp();
    }
}

TEST_F(WebHubPagesTest, FirstPageBodyCarriesThePendingResultThenTheAccount) {
    storePendingResult();
    startHub();
    // The order is part of the expectation: pending result, account token, three versions, size.
    // With no downloaded data provided, all three versions are 0.0.0.
    EXPECT_EQ(view()->loadedBody(),
              "result=1&bid=K9&ldata=TOKEN64&ver=0.0.0&ver_gacha=0.0.0&ver_event=0.0.0&size=l");
}

TEST_F(WebHubPagesTest, FirstPageBodySendsTheStoredVersionsOnlyWithTheDownloadedData) {
    GameSettings::setString(GameSettings::DATA_VERSION, "01.02.03");
    GameSettings::setString(GameSettings::GACHA_VERSION, "4.5.6");
    GameSettings::setString(GameSettings::EVENT_VERSION, "7.8.9");
    // The stored versions describe downloaded data, so that data has to exist before the hub
    // starts and builds the body.
    provideDownloadedData();
    startHub();
    EXPECT_EQ(view()->loadedBody(), "ldata=TOKEN64&ver=01.02.03&ver_gacha=4.5.6&ver_event=7.8.9&size=l");
}

TEST_F(WebHubPagesTest, AccessPathIsLoadedOnceAndTheNextEntryGoesHome) {
    WebScene::_accessUrl = "gacha/index";
    startHub();
    EXPECT_EQ(lastLoad(), "POST " + page("gacha/index"));
    // Entering the same scene again builds a new hub. The first one used up the access path, so
    // the second falls through to the home page.
    SceneManager::sharedManager()->replace(3);
    frame(3);
    EXPECT_EQ(lastLoad(), "POST " + page("mypage/index"));
}

TEST_F(WebHubPagesTest, WebViewCoversTheVisibleAreaInPixels) {
    for (float width : {640.0f, 320.0f}) {
        SCOPED_TRACE(width);
        // The frame must be set before the hub starts. Both sizes keep the 2:3 shape of the 640 by
        // 960 design, so width and height scale alike: by 1 at width 640 and by 0.5 at width 320.
        useFrame(width, width * 1.5f);
        startHub();
        const engine::Rect visible = VQScene::getVisibleRect();
        const engine::Size frameSize = engine::Director::shared().view()->frameSize();
        const engine::PixelRect& rect = view()->rect();
        EXPECT_EQ(rect.x, static_cast<int>(visible.origin.x));
        EXPECT_EQ(rect.y, static_cast<int>(visible.origin.y));
        EXPECT_EQ(rect.width, static_cast<int>(visible.size.width * frameSize.width / 640.0f));
        EXPECT_EQ(rect.height, static_cast<int>(visible.size.height * frameSize.height / 960.0f));
        EXPECT_TRUE(view()->isVisible());
        EXPECT_FALSE(view()->bounces());
        TearDown();
        SetUp();
    }
}

TEST_F(WebHubPagesTest, TutorialPageUsesTheSmallIndicatorItsMusicAndLiftsTheCover) {
    writeSoundTables();
    GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, true);
    startHub();
    // The cover is there from the start, survives the load start and goes only when the page has
    // finished.
    ASSERT_NE(hub()->getChildByTag(GRWebLayer::WHITE_COVER_TAG), nullptr);
    const std::string tutorial = page("tuto/index/2?bgm=9");
    view()->simulateLoadStart(tutorial);
    EXPECT_EQ(progress, "small");
    EXPECT_EQ(nextBgm(), "sounds/web/bgm/tutorial.mp3");
    EXPECT_EQ(hub()->getChildByTag(GRWebLayer::WHITE_COVER_TAG) != nullptr, true);

    // Stored only after the first page's request was built, so its disappearance below can come
    // only from the finished page.
    storePendingResult();
    view()->simulatePageFinished(tutorial);
    EXPECT_EQ(hub()->getChildByTag(GRWebLayer::WHITE_COVER_TAG), nullptr);
    EXPECT_FALSE(GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG));
    EXPECT_FALSE(resultPending());
    EXPECT_EQ(progress, "");
}

TEST_F(WebHubPagesTest, LoadStartClicksAndShowsTheIndicatorOnlyWhenNoneIsShown) {
    startHub();
    view()->simulateLoadStart(page("quest/index"));
    EXPECT_EQ(progress, "full");
    EXPECT_EQ(clicks(), 1);
    // A second start while the indicator is still up makes no further click.
    view()->simulateLoadStart(page("quest/index"));
    EXPECT_EQ(clicks(), 1);
    ASSERT_NE(hub()->getCurrentParser(), nullptr);
    EXPECT_EQ(hub()->getCurrentParser()->controller(), "quest");
}

TEST_F(WebHubPagesTest, PageMusicComesFromTheQueryTheUriTableOrHome) {
    writeSoundTables();
    startHub();
    struct Case {
        const char* path;
        const char* bgm;
    } cases[] = {
        {"quest/index", "sounds/web/bgm/quest.mp3"},
        {"shop/index?bgm=9", "sounds/web/bgm/tutorial.mp3"},
        {"friend/index", GRWebLayer::kHomeBgm},
    };
    // No page finishes between the cases, so this also shows that every load start picks the music
    // anew, even while the indicator is already shown. The cases take the query, the table and the
    // home fallback in turn.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        view()->simulateLoadStart(page(c.path));
        EXPECT_EQ(nextBgm(), c.bgm);
    }
    // It starts when the page has finished.
    view()->simulatePageFinished(page("friend/index"));
    EXPECT_EQ(engine::AudioEngine::shared().currentMusic().find("home.mp3") != std::string::npos, true);
}

TEST_F(WebHubPagesTest, ReloginUrlNeverBecomesTheCurrentPage) {
    startHub();
    view()->simulateLoadStart(page("quest/index?area=2"));
    // A failed page is reloaded from the current page, so a native command must leave the parser
    // on the last real page.
    view()->simulateLoadStart("native://relogin/x/y");
    EXPECT_EQ(hub()->getCurrentParser()->controller(), "quest");
}

struct FinishCase {
    const char* path;
    int deleteAlls;
    bool resultFlushed;
    bool tutorialCleared;
};

// The result pages, including the second tutorial page, drop the pending result and delete battle
// data twice. The last path segment matters: "tuto/index/1" deletes once and keeps the result.
// Hand-over pages touch nothing.
const FinishCase kFinishes[] = {
    {"quest/result/3", 2, true, false},  // once for the result page, once as any page
    {"tuto/index/2", 2, true, false},
    {"mypage/index", 1, false, true},
    {"tuto/index/1", 1, false, false},
    {"handover2/input_code/1", 0, false, false},
    {"handover2/end", 0, false, false},
};

TEST_F(WebHubPagesTest, FinishedPagesDiscardBattleDataOutsideTheHandOver) {
    for (const auto& c : kFinishes) {
        SCOPED_TRACE(c.path);
        startHub();
        storePendingResult();
        // Forgets the calls made while the hub started, so the count covers this page only.
        battle->calls.clear();
        view()->simulateLoadStart(page(c.path));
        view()->simulatePageFinished(page(c.path));
        EXPECT_EQ(battle->count("deleteAll"), c.deleteAlls);
        EXPECT_EQ(resultPending(), !c.resultFlushed);
        EXPECT_EQ(GameSettings::getBool(GameSettings::TUTO_CLEAR_FLG), c.tutorialCleared);
        EXPECT_EQ(progress, "");
        TearDown();
        SetUp();
    }
}

TEST_F(WebHubPagesTest, FailedPageOffersAReloadOfTheCurrentPage) {
    startHub();
    view()->simulateLoadStart(page("quest/index?area=2"));
    view()->simulatePageError(page("quest/index?area=2"));
    EXPECT_FALSE(view()->isVisible());
    EXPECT_EQ(progress, "");
    EXPECT_EQ(alertMessage(), "ConnectionError_Retry");

    // Without a pending result the page is fetched as it was, without the account.
    pressOk();
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(lastLoad(), "GET " + page("quest/index?area=2"));
    EXPECT_EQ(view()->loadedBody(), "");
}

TEST_F(WebHubPagesTest, ReloadSendsThePendingResultWithTheAccountAndThePageBody) {
    startHub();
    view()->simulateLoadStart(page("battleend/start"), "POST", "a=1");
    // Stored after the load start, so only the reload can carry it. The reload body is then the
    // result, the account and the page's own "a=1", in that order.
    storePendingResult();
    view()->simulatePageError(page("battleend/start"));
    pressOk();
    EXPECT_EQ(lastLoad(), "POST " + page("battleend/start"));
    EXPECT_EQ(view()->loadedBody(),
              "result=1&bid=K9&ldata=TOKEN64&ver=0.0.0&ver_gacha=0.0.0&ver_event=0.0.0&size=l&a=1");
}

// Being a POST page is not enough to get the account added; that takes a pending result.
TEST_F(WebHubPagesTest, ReloadOfAPostPageWithoutAResultSendsOnlyItsBody) {
    startHub();
    view()->simulateLoadStart(page("shop/buy"), "POST", "item=3");
    view()->simulatePageError(page("shop/buy"));
    pressOk();
    EXPECT_EQ(lastLoad(), "POST " + page("shop/buy"));
    EXPECT_EQ(view()->loadedBody(), "item=3");
}

TEST_F(WebHubPagesTest, ReloadOfAForeignPageNeverSendsTheAccount) {
    startHub();
    storePendingResult();
    view()->simulateLoadStart("https://elsewhere.example/pay/index", "POST", "x=1");
    view()->simulatePageError("https://elsewhere.example/pay/index");
    pressOk();
    // The POST turns into a GET and its "x=1" is dropped, and the pending result is not sent
    // either.
    EXPECT_EQ(lastLoad(), "GET https://elsewhere.example/pay/index");
    EXPECT_EQ(view()->loadedBody(), "");
}

TEST_F(WebHubPagesTest, ReloadBeforeAnyPageStartedLoadsTheFirstPageAgain) {
    startHub();
    // No load start came before this error, so there is no current page to repeat and the
    // first-page choice runs again, account included.
    view()->simulatePageError(page("mypage/index"));
    pressOk();
    EXPECT_EQ(lastLoad(), "POST " + page("mypage/index"));
    EXPECT_EQ(view()->loadedBody().find("ldata=TOKEN64"), 0u);
}

TEST_F(WebHubPagesTest, ScriptMessagesOpenTheNativeMenuOnlyFromServerPages) {
    startHub();
    view()->simulateScriptMessage("menu");
    EXPECT_EQ(lastSceneRequest(), 3);  // no page yet

    showPage("https://elsewhere.example/x/y");
    view()->simulateScriptMessage("menu");
    EXPECT_EQ(lastSceneRequest(), 3);
    EXPECT_TRUE(view()->isVisible());

    showServerPage();
    // The text of the message does not matter; the page that is showing decides.
    view()->simulateScriptMessage("anything");
    EXPECT_EQ(lastSceneRequest(), scene_def::MENU_SCENE);
    EXPECT_FALSE(view()->isVisible());
}

TEST_F(WebHubPagesTest, OpenedUrlLoadsItsRedirectOnTheServer) {
    startHub();
    // The redirect value is percent-decoded to "quest/index?area=2" and loaded below the server's
    // root. A link without that parameter, or with one naming another host, loads nothing.
    SceneManager::sharedManager()->handleOpenURL("grenmoor://open?redirect=quest%2Findex%3Farea%3D2");
    EXPECT_EQ(lastLoad(), "GET " + page("quest/index?area=2"));

    const std::string before = lastLoad();
    SceneManager::sharedManager()->handleOpenURL("grenmoor://open?other=quest%2Findex");
    SceneManager::sharedManager()->handleOpenURL("grenmoor://open?redirect=https%3A%2F%2Fevil.example%2F");
    EXPECT_EQ(lastLoad(), before);
}

TEST_F(WebHubPagesTest, GoingToTheBackgroundSuspendsOnlyALoadingView) {
    startHub();  // the first page is still loading
    SceneManager::sharedManager()->suspend();
    EXPECT_EQ(view()->suspendCount(), 1);
    view()->simulatePageFinished(page("mypage/index"));
    SceneManager::sharedManager()->suspend();
    EXPECT_EQ(view()->suspendCount(), 1);
}

// The kit holds one delegate at a time and the newest layer takes the place. A layer that goes
// away may clear it only if it is still the delegate itself.
TEST_F(WebHubPagesTest, LeavingLayerKeepsTheNewerLayerAsTheKitDelegate) {
    engine::RefPtr<GRWebLayer> older, newer;
    {
        // Draining the pool here leaves the two RefPtr as sole owners, so each reset() below
        // destroys its layer at once.
        engine::PoolScope scope;
        older = GRWebLayer::create();
        newer = GRWebLayer::create();
    }
    engine::WebViewDelegate* newest = newer.get();
    EXPECT_EQ(engine::WebViewKit::shared().delegate(), newest);
    older.reset();
    EXPECT_EQ(engine::WebViewKit::shared().delegate(), newest);
    newer.reset();
    EXPECT_EQ(engine::WebViewKit::shared().delegate(), nullptr);
}

TEST_F(WebHubPagesTest, LeavingTheHubDestroysItsWebView) {
    startHub();
    // The extra reference keeps the object readable after the hub has gone. It also stops the new
    // view from reusing the same address, which the last comparison relies on.
    engine::RefPtr<engine::WebView> kept(view());
    SceneManager::sharedManager()->replace(3);
    frame(3);
    EXPECT_TRUE(kept->isDestroyed());
    EXPECT_NE(view(), kept.get());
}

}  // namespace
