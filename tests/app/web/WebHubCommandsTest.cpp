#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WebHubTestSupport.h"
#include "app/sound/AudioManager.h"
#include "app/data/StringTranslator.h"
#include "app/screens/TitleMenuLayer.h"
#include "app/sound/VQAudioEngine.h"
#include "engine/audio/AudioEngine.h"
#include "feature/BeginnerMissionScene.h"
#include "feature/EquipMakeScene.h"
#include "feature/EquipRefineScene.h"
#include "feature/EventSummaryScene.h"
#include "feature/GachaScene.h"
#include "feature/OpeningScene.h"
#include "feature/SpeakScene.h"
#include "feature/UnitEvolutionScene.h"
#include "feature/UnitMixScene.h"
#include "result/BattleResultScene.h"

namespace {

// These strings are static and outlive a test, so a path left by one test would be visible to the
// next. Holding their addresses lets SetUp, TearDown and the feature loop empty the same ten
// strings.
std::string* const kSceneStatics[] = {
    &OpeningScene::_resultUrl,       &BattleResultScene::_accessUrl,  &GachaScene::_accessUrl,
    &SpeakScene::_accessUrl,         &EquipRefineScene::_accessUrl,   &EquipMakeScene::_accessUrl,
    &UnitMixScene::_accessUrl,       &UnitEvolutionScene::_accessUrl, &BeginnerMissionScene::_accessUrl,
    &EventSummaryScene::_accessUrl,
};

// The hub on a server page, so the page's commands count.
class WebHubCommandsTest : public WebHubTest {
protected:
    // The statics are emptied before the hub starts, and the recorders last, after the server page
    // is shown. Tests compare exact totals such as one click or one openMailer call, so nothing
    // recorded during startup may remain.
    void SetUp() override {
        WebHubTest::SetUp();
        for (std::string* value : kSceneStatics) value->clear();
        startHub();
        showServerPage();
        engine::Journal::shared().clear();
        java->clearRecords();
        battle->calls.clear();
    }
    void TearDown() override {
        for (std::string* value : kSceneStatics) value->clear();
        WebHubTest::TearDown();
    }
};

// The comparison covers length and order as well as names, so adding, removing or moving a command
// in the hub needs the same change in this list.
TEST_F(WebHubCommandsTest, CommandsAreComparedInTheirFixedOrder) {
    const std::vector<std::string> expected = {
        "battle", "tutobattle", "audio", "top",  "bgm",     "se",          "push1",     "handover",
        "relogin", "lobi",      "mail",  "init", "of",      "ofe",         "of2",       "gl",
        "browser", "vib",       "twitter", "op", "questresult", "pvpresult", "deepresult", "gacha",
        "story",   "pudding",   "make",  "mix",  "evo",     "bm",          "eventop"};
    size_t count = 0;
    // The function returns a bare array and writes its length through the pointer. Building
    // strings from the range makes the comparison go by content, not by pointer address.
    const char* const* hosts = GRWebLayer::commandHosts(&count);
    EXPECT_EQ(std::vector<std::string>(hosts, hosts + count), expected);
}

// One row ties a command host to the static string that receives its path and to the scene it must
// request. The target is a pointer, so the row reads the string as it stands after the command
// ran.
struct FeatureCase {
    const char* host;
    std::string* target;
    int sceneId;
};

// The three result commands share one string and scene 18, so twelve rows cover ten strings. The
// ids are written as plain numbers, so renumbering the scenes makes this table fail.
const FeatureCase kFeatures[] = {
    {"op", &OpeningScene::_resultUrl, 17},
    {"questresult", &BattleResultScene::_accessUrl, 18},
    {"pvpresult", &BattleResultScene::_accessUrl, 18},
    {"deepresult", &BattleResultScene::_accessUrl, 18},
    {"gacha", &GachaScene::_accessUrl, 19},
    {"story", &SpeakScene::_accessUrl, 20},
    {"pudding", &EquipRefineScene::_accessUrl, 21},
    {"make", &EquipMakeScene::_accessUrl, 22},
    {"mix", &UnitMixScene::_accessUrl, 23},
    {"evo", &UnitEvolutionScene::_accessUrl, 24},
    {"bm", &BeginnerMissionScene::_accessUrl, 25},
    {"eventop", &EventSummaryScene::_accessUrl, 26},
};

// The path travels as one encoded segment: gacha%2Fdraw%2F10 contains no literal slash, so it is
// cut out whole and then decoded to gacha/draw/10.
TEST_F(WebHubCommandsTest, FeatureCommandsHandTheDecodedPathToTheirScene) {
    for (const auto& c : kFeatures) {
        SCOPED_TRACE(c.host);
        // Without this, pvpresult would pass on the path that questresult had just left in the
        // same string.
        for (std::string* value : kSceneStatics) value->clear();
        EXPECT_FALSE(follow(std::string("native://") + c.host + "/gacha%2Fdraw%2F10"));
        EXPECT_EQ(*c.target, "gacha/draw/10");
        EXPECT_EQ(lastSceneRequest(), c.sceneId);
        EXPECT_EQ(progress, "");  // the indicator is not touched
        // A scene command leaves the parser of the shown page in place; the current controller is
        // still that of mypage, not something taken from the command URL.
        EXPECT_EQ(hub()->getCurrentParser()->controller(), "mypage");
    }
}

// The flag holds for both ways in that the test tries, the gacha command and the redirect
// parameter of an opened URL, so one row cannot be accepted by one and refused by the other.
struct ValueCase {
    const char* encoded;  // as it stands in the command URL
    bool accepted;
};

// One rule for every value a page puts into a server URL.
const ValueCase kPageValues[] = {
    {"quest%2Fresult%2F3", true},
    {"%2Fmypage%2Findex", true},  // one leading "/" is fine
    {"%2F%2Fevil.example%2Fx", false},
    {"https%3A%2F%2Fevil.example%2Fx", false},
    {"javascript%3Aalert", false},
    {"quest%5Cresult", false},
    {"quest%2F..%2F..%2Fadmin", false},
    {"quest%0Aresult", false},  // decodes to "<br>"
    {"quest%3Cbr%3Eresult", false},
    {"quest%01result", false},
    {"quest%7Fresult", false},
};

TEST_F(WebHubCommandsTest, PageSuppliedPathsThatCouldLeaveTheServerAreRefused) {
    for (const auto& c : kPageValues) {
        SCOPED_TRACE(c.encoded);
        // A refusal must leave no trace, so both results start from a marker: the string
        // "unchanged" and scene request 3. An accepted value replaces both, giving request 19.
        GachaScene::_accessUrl = "unchanged";
        SceneManager::sharedManager()->replace(3);  // marks the last request
        follow(std::string("native://gacha/") + c.encoded);
        EXPECT_EQ(GachaScene::_accessUrl != "unchanged", c.accepted);
        EXPECT_EQ(lastSceneRequest(), c.accepted ? 19 : 3);
        frame(3);
        showServerPage();

        // Only a change of the last load is tested, because the load of an earlier row is still on
        // record and would otherwise look like an acceptance of this one.
        const std::string before = lastLoad();
        SceneManager::sharedManager()->handleOpenURL(std::string("grenmoor://open?redirect=") + c.encoded);
        EXPECT_EQ(lastLoad() != before, c.accepted);
    }
}

// The command carries a percentage, while the engine and the settings hold a fraction: 50 becomes
// 0.5 in the current volume, the stored volume and the saved setting alike.
TEST_F(WebHubCommandsTest, MusicVolumeCommands) {
    VQAudioEngine* audio = VQAudioEngine::sharedInstance();
    follow("native://bgm/50");
    EXPECT_FLOAT_EQ(audio->getBgmVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio->storedBgmVolume(), 0.5f);
    EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::BGM_VOLUME), 0.5f);

    // Music has to be playing before the volume goes to 0; otherwise isBgmPlaying() would be false
    // without the command having done anything.
    audio->setBgmChangeFilePath("sounds/web/bgm/home.mp3");
    audio->playSetBgm();
    follow("native://bgm/0");
    EXPECT_FALSE(audio->isBgmPlaying());
    EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::BGM_VOLUME), 0.0f);

    follow("native://bgm/80");
    EXPECT_TRUE(audio->isBgmPlaying());  // the next music again, after silence
    EXPECT_FLOAT_EQ(audio->getBgmVolume(), 0.8f);

    follow("native://bgm/loud");  // not a number reads as 0
    EXPECT_FALSE(audio->isBgmPlaying());
    // As a fraction 250 would be 2.5; the saved value is held at the upper limit of 1.0.
    follow("native://bgm/250");  // kept a fraction, so the next launch reads no percentage
    EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::BGM_VOLUME), 1.0f);
}

// Effects follow the same percentage rule as music, 30 becoming 0.3, and the value must reach all
// three places: the current volume, the stored one and the saved setting.
TEST_F(WebHubCommandsTest, EffectVolumeCommand) {
    follow("native://se/30");
    EXPECT_FLOAT_EQ(VQAudioEngine::sharedInstance()->getEffectVolume(), 0.3f);
    EXPECT_FLOAT_EQ(VQAudioEngine::sharedInstance()->storedEffectVolume(), 0.3f);
    EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::SE_VOLUME), 0.3f);
}

// The first segment is a sound number that mapping.plist turns into a file, here 12 into
// fanfare.mp3. Number 0 plays nothing and stops sound instead, with the second segment choosing
// which kind.
TEST_F(WebHubCommandsTest, SoundRequestsQueueByNumberOrStop) {
    engine::RefDict* mapping = engine::RefDict::create();
    mapping->set("12", engine::StringValue::create("sounds/web/se/fanfare.mp3"));
    // The order matters: the placeholder file comes first so that the directory exists when the
    // plist is written into it, and init() comes after the plist so that the manager finds the
    // mapping.
    env.writeWritable("AppData/sounds/.keep", "");
    ASSERT_TRUE(engine::Plist::dictToFile(mapping, env.writableRoot() + "AppData/sounds/mapping.plist"));
    AudioManager::sharedManager()->init();

    follow("native://audio/12/loop");
    auto played = engine::Journal::shared().find("audio", "playEffect");
    ASSERT_FALSE(played.empty());
    // The recorded path may have a directory in front of the mapped name, so the test looks for
    // the name inside it instead of comparing the whole.
    EXPECT_NE(played.back().field("path").find("sounds/web/se/fanfare.mp3"), std::string::npos);
    EXPECT_EQ(played.back().field("loop"), "true");
    EXPECT_EQ(AudioManager::sharedManager()->loopingEffectIds().size(), 1u);

    // The word "se" stops the effects, and the looping one started above must also leave the
    // manager's list, not just fall silent.
    follow("native://audio/0/se");
    EXPECT_TRUE(AudioManager::sharedManager()->loopingEffectIds().empty());
    EXPECT_EQ(engine::Journal::shared().find("audio", "stopAllEffects").size(), 1u);

    VQAudioEngine::sharedInstance()->setBgmChangeFilePath("sounds/web/bgm/home.mp3");
    VQAudioEngine::sharedInstance()->playSetBgm();
    follow("native://audio/0/bgm");
    EXPECT_FALSE(VQAudioEngine::sharedInstance()->isBgmPlaying());

    VQAudioEngine::sharedInstance()->playSetBgm();
    // A word that is neither "se" nor "bgm" stops both kinds. The total of two stopAllEffects
    // calls also shows that the "bgm" request in between left the effects alone, as it would be
    // three otherwise.
    follow("native://audio/0/x");
    EXPECT_FALSE(VQAudioEngine::sharedInstance()->isBgmPlaying());
    EXPECT_EQ(engine::Journal::shared().find("audio", "stopAllEffects").size(), 2u);
    // No click for sound requests.
    EXPECT_EQ(clicks(), 0);
}

// The count stays at 1 for two different reasons. The second lobi comes while the indicator is up,
// and relogin starts with it down but raises it itself, so neither adds a click.
TEST_F(WebHubCommandsTest, ClickPlaysForCommandsUnlessTheIndicatorShows) {
    follow("native://lobi/x");
    EXPECT_EQ(clicks(), 1);
    progress = "full";
    follow("native://lobi/x");
    EXPECT_EQ(clicks(), 1);
    progress.clear();
    follow("native://relogin/x");
    EXPECT_EQ(clicks(), 1);
}

// The value is compared with "0" as text, so "x" switches the setting on. The volume commands
// differ here: they read a value that is not a number as 0.
TEST_F(WebHubCommandsTest, PushSettingIsOffOnlyForZero) {
    const struct {
        const char* value;
        bool stored;
    } cases[] = {{"0", false}, {"1", true}, {"x", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        follow(std::string("native://push1/") + c.value);
        EXPECT_EQ(GameSettings::getBool(GameSettings::PUSH1), c.stored);
    }
}

TEST_F(WebHubCommandsTest, TopReturnsToTheTitle) {
    // The indicator is raised first so that the empty value at the end proves the command took it
    // down.
    progress = "full";
    follow("native://top/x");
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
    EXPECT_EQ(progress, "");
}

TEST_F(WebHubCommandsTest, InitResetsTheAccountAndReturnsToTheTitle) {
    GameSettings::setFloat(GameSettings::BGM_VOLUME, 0.2f);
    GameSettings::setBool(GameSettings::PUSH1, false);
    GameSettings::setString(GameSettings::DATA_VERSION, "1.2.3");
    GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 4);
    GameSettings::setString(GameSettings::USER_ID, "u1");
    follow("native://init/x");
    EXPECT_EQ(GameSettings::getString(GameSettings::PRE_REQUEST_DATA), "");
    EXPECT_EQ(GameSettings::getString(GameSettings::USER_ID), "");
    EXPECT_EQ(GameSettings::getString(GameSettings::DATA_VERSION), "0.0.0");
    EXPECT_EQ(GameSettings::getInteger(GameSettings::DATA_DL_FINISH_COUNT), 0);
    EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::BGM_VOLUME), 1.0f);
    EXPECT_TRUE(GameSettings::getBool(GameSettings::PUSH1));
    EXPECT_EQ(engine::WebViewKit::shared().cookieDeletions(), 1u);
    EXPECT_EQ(battle->count("deleteAll"), 1);
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
}

TEST_F(WebHubCommandsTest, InitFromAForeignPageChangesNothing) {
    showPage("https://elsewhere.example/x/y");
    // The recorders are emptied again because showing the foreign page comes after the fixture's
    // own clearing, and the zero counts below must speak for the command alone.
    battle->calls.clear();
    engine::Journal::shared().clear();
    EXPECT_FALSE(follow("native://init/x"));
    EXPECT_EQ(GameSettings::getString(GameSettings::PRE_REQUEST_DATA), kToken);
    EXPECT_EQ(engine::WebViewKit::shared().cookieDeletions(), 0u);
    EXPECT_EQ(battle->count("deleteAll"), 0);
    // WEB_SCENE is the request still standing from the hub's own start, so finding it here means
    // the command asked for no scene at all.
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(WebHubCommandsTest, CommandsCountOnlyFromTheLastPageThatLoaded) {
    // A foreign page that only started loading is the last page already.
    view()->simulateLoadStart("https://elsewhere.example/x/y");
    follow("native://top/x");
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
    // The server's host in other letter case is the server.
    showPage("https://GAME.Grenmoor.example/mypage/index");
    follow("native://top/x");
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
}

// Each address differs from the server's in one respect: a longer host that merely begins with the
// right name, a missing subdomain, http in place of https, and a user name before the host. A
// prefix, suffix or substring comparison would let some of them through.
TEST_F(WebHubCommandsTest, ServerHostIsMatchedExactly) {
    for (const char* lookalike : {"https://game.grenmoor.example.evil.example/a/b", "https://grenmoor.example/a/b",
                                  "http://game.grenmoor.example/a/b", "https://user@game.grenmoor.example/a/b"}) {
        SCOPED_TRACE(lookalike);
        showPage(lookalike);
        follow("native://top/x");
        EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
    }
}

// The count goes from 2 to 3 over both commands, so the ignored "other" mail must not raise it.
// The platform receives 3, the same number that is then saved.
TEST_F(WebHubCommandsTest, SupportMailOnlyForInquiries) {
    GameSettings::setString(GameSettings::USER_ID, "u77");
    GameSettings::setInteger(GameSettings::MAILER_OPEN_COUNT, 2);
    follow("native://mail/other");
    EXPECT_TRUE(java->callsTo("openMailer").empty());
    follow("native://mail/inquiry");
    auto calls = java->callsTo("openMailer");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.at(0).asString(), TitleMenuLayer::supportMailAddress()) << "one address per build";
    EXPECT_EQ(calls[0].args.at(1).asInt(), 3);  // the platform is handed the count + 1
    EXPECT_EQ(calls[0].args.at(2).asString(), "u77");
    EXPECT_EQ(calls[0].args.at(3).asString(), "0.0.0");
    EXPECT_EQ(GameSettings::getInteger(GameSettings::MAILER_OPEN_COUNT), 3);
}

// The indicator is hidden whether or not the URL is opened, so it is raised again before the
// refused ones. Comparing the whole list shows that only the https URL was launched.
TEST_F(WebHubCommandsTest, BrowserOpensOnlyWebUrls) {
    progress = "full";
    follow("native://browser/https%3A%2F%2Fhelp.example%2Ffaq");
    EXPECT_EQ(progress, "");
    progress = "full";
    follow("native://browser/javascript%3Aalert(1)");
    follow("native://browser/file%3A%2F%2F%2Fdata");
    EXPECT_EQ(progress, "");
    EXPECT_EQ(launchedUrls(), std::vector<std::string>{"https://help.example/faq"});
}

// A value that is not a number, such as "long", is treated like 0 and causes no call. The duration
// reaches the platform as text, hence the comparison with the string "300".
TEST_F(WebHubCommandsTest, VibrationOnlyForAPositiveDuration) {
    follow("native://vib/300");
    follow("native://vib/0");
    follow("native://vib/long");
    auto calls = java->callsTo("vibrate");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.at(0).asString(), "300");
}

// The rows "o" and "ofx" are a shortened and a lengthened "of", which a prefix comparison would
// confuse with the real commands. The indicator is raised for each row, so the flag shows whether
// that very command hid it.
TEST_F(WebHubCommandsTest, AdvertisingCommandsAreMatchedByEquality) {
    const struct {
        const char* host;
        bool dismisses;
    } cases[] = {{"lobi", false}, {"of", false}, {"ofe", false}, {"of2", true}, {"gl", true},
                 {"twitter", true}, {"o", false}, {"ofx", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        progress = "full";
        EXPECT_FALSE(follow(std::string("native://") + c.host + "/x"));
        EXPECT_EQ(progress.empty(), c.dismisses);
    }
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
}

// The token goes where the method carries its data. A GET gets it in the query, joined with "&" if
// there is one already and with "?" if not; a POST gets it in the body, with "&" only after
// existing content. So quest/index?area=2 becomes quest/index?area=2&ldata=TOKEN64.
TEST_F(WebHubCommandsTest, ReloginReloadsTheLastPageWithTheToken) {
    const struct {
        const char* method;
        const char* path;
        const char* body;
        const char* load;
        const char* loadedBody;
    } cases[] = {
        {"GET", "quest/index?area=2", "", "quest/index?area=2&ldata=TOKEN64", ""},
        {"GET", "quest/index", "", "quest/index?ldata=TOKEN64", ""},
        {"POST", "shop/buy", "item=3", "shop/buy", "item=3&ldata=TOKEN64"},
        {"POST", "shop/buy", "", "shop/buy", "ldata=TOKEN64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        // Starting a load is enough for the hub to remember the address, method and body that
        // relogin repeats; the page need not finish.
        view()->simulateLoadStart(page(c.path), c.method, c.body);
        progress.clear();
        follow("native://relogin/x");
        EXPECT_EQ(progress, "full");
        EXPECT_EQ(lastLoad(), std::string(c.method) + " " + page(c.load));
        EXPECT_EQ(view()->loadedBody(), c.loadedBody);
    }
}

TEST_F(WebHubCommandsTest, ReloginNeverSendsTheTokenToAnotherHost) {
    // A foreign page started, then a server page finished: the page counts, but the page
    // to reload is elsewhere.
    view()->simulateLoadStart("https://elsewhere.example/a/b");
    view()->simulatePageFinished(page("mypage/index"));
    const std::string before = lastLoad();
    follow("native://relogin/x");
    EXPECT_EQ(lastLoad(), before);
    EXPECT_EQ(progress, "");
}

// A link can load in the view, open outside or, with both flags false, be dropped.
struct LinkCase {
    const char* url;
    bool loadsInView;
    bool opensOutside;
};

// An https link to the server's host loads in the view, and http or https links to other hosts
// open outside. The rest is dropped, including http to the server's own host and a native host
// that names no command.
const LinkCase kLinks[] = {
    {"https://game.grenmoor.example/quest/index", true, false},
    {"https://GAME.grenmoor.example/quest/index", true, false},
    {"http://game.grenmoor.example/quest/index", false, false},  // followed only to https
    {"https://elsewhere.example/news", false, true},
    {"http://elsewhere.example/news", false, true},
    {"https://game.grenmoor.example.evil.example/x", false, true},
    {"mailto:someone@example.com", false, false},
    {"intent://scan/#Intent;end", false, false},
    {"native://nosuchcommand/x", false, false},
};

// The callback is called directly because its return value is the decision: true lets the view
// load the link. Records are cleared for each row, so the launch count belongs to one link.
TEST_F(WebHubCommandsTest, LinksWithoutACommandLoadHereOrOpenOutside) {
    for (const auto& c : kLinks) {
        SCOPED_TRACE(c.url);
        java->clearRecords();
        EXPECT_EQ(hub()->callbackFromNativeByUrlAccess(view(), c.url, "GET", ""), c.loadsInView);
        EXPECT_EQ(launchedUrls().size(), c.opensOutside ? 1u : 0u);
        if (c.opensOutside) {
            EXPECT_EQ(launchedUrls()[0], c.url);
        }
    }
}

// The parser splits a query off only after the command's value segment: with one segment
// the query stays in the value (native://push1/0?x=1 has the value "0?x=1").
TEST_F(WebHubCommandsTest, CommandsReadTheQueryOnlyAfterTheirValueSegment) {
    follow("native://bgm/40?from=settings");  // a number reads its leading digits
    EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::BGM_VOLUME), 0.4f);
    follow("native://vib/250?x=1");
    ASSERT_EQ(java->callsTo("vibrate").size(), 1u);
    EXPECT_EQ(java->callsTo("vibrate")[0].args.at(0).asString(), "250");

    // The value is "0?x=1", which is not equal to "0", so push stays on. In the next URL a second
    // segment follows, the query is split off after it, and the value is exactly "0".
    follow("native://push1/0?x=1");
    EXPECT_TRUE(GameSettings::getBool(GameSettings::PUSH1));
    follow("native://push1/0/off?x=1");
    EXPECT_FALSE(GameSettings::getBool(GameSettings::PUSH1));

    // The same rule applies to mail: "inquiry?from=help" is not the word "inquiry" and opens
    // nothing until another segment separates the query from it.
    follow("native://mail/inquiry?from=help");
    EXPECT_TRUE(java->callsTo("openMailer").empty());
    follow("native://mail/inquiry/1?from=help");
    EXPECT_EQ(java->callsTo("openMailer").size(), 1u);

    // The inner query is encoded and belongs to the opened URL, so it survives decoding as ?q=1,
    // while the outer ?x=2 belongs to the command and is dropped.
    follow("native://browser/https%3A%2F%2Fhelp.example%2Ffaq%3Fq%3D1/open?x=2");
    EXPECT_EQ(launchedUrls(), std::vector<std::string>{"https://help.example/faq?q=1"});

    // A scene's path carries a query only when the page encodes it into the segment.
    follow("native://questresult/result%2Fquest%2F1/show?sid=2");
    EXPECT_EQ(BattleResultScene::_accessUrl, "result/quest/1");
    follow("native://gacha/gacha%2Fdraw%3Fid%3D10");
    EXPECT_EQ(GachaScene::_accessUrl, "gacha/draw?id=10");
    EXPECT_EQ(lastSceneRequest(), scene_def::GACHA_SCENE);
}

// Here "top" is the host of an ordinary https address. It is handled as a link to a foreign server
// and opens outside, without returning to the title.
TEST_F(WebHubCommandsTest, CommandHostsCountOnlyUnderTheNativeScheme) {
    EXPECT_FALSE(follow("https://top/x"));
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
    EXPECT_EQ(launchedUrls(), std::vector<std::string>{"https://top/x"});
}

}  // namespace

namespace {

// Writes the texts that the alerts look up and then resets the translator so that it works with
// them. The expected messages and captions below are the keys themselves.
class WebHubTweetTest : public WebHubCommandsTest {
protected:
    void SetUp() override {
        WebHubCommandsTest::SetUp();
        writeTexts({"ConnectionError_Retry", "GRWebLayer_005", "GRWebLayer_006", "GRWebLayer_007", "GRWebLayer_008",
                    "GRWebLayer_009", "GRWebLayer_010", "GRWebLayer_011", "GRWebLayer_012", "GRWebLayer_013"});
        StringTranslator::sharedInstance()->resetForTests();
    }
    // Returns an empty string for a missing item or one without a text label, which is how the
    // table below writes an alert with a single button.
    static std::string caption(engine::MenuItem* item) {
        auto* label = item ? dynamic_cast<engine::TextLabel*>(item->getChildByTag(VQAlertLayer::CAPTION_TAG)) : nullptr;
        return label ? label->getString() : "";
    }
};

TEST_F(WebHubTweetTest, PostedTweetGoesBackToTheServer) {
    hub()->successTweet("tweet=ok");
    EXPECT_EQ(lastLoad(), "POST " + page("sns/tw_callback"));
    EXPECT_EQ(view()->loadedBody(), "tweet=ok");
}

// Code 42 stands for codes without a case of their own: its alert leaves the view hidden after OK,
// while the five known codes show it again.
TEST_F(WebHubTweetTest, FailedTweetShowsTheAlertOfItsCodeOnTheNextFrame) {
    const struct {
        int code;
        const char* message;
        const char* ok;
        const char* second;  // "" for one button
        bool okShowsTheView;
    } cases[] = {
        {1, "GRWebLayer_007", "GRWebLayer_008", "GRWebLayer_009", true},
        {2, "GRWebLayer_012", "GRWebLayer_011", "", true},
        {3, "GRWebLayer_013", "GRWebLayer_008", "GRWebLayer_009", true},
        {4, "ConnectionError_Retry", "GRWebLayer_006", "", true},
        {5, "GRWebLayer_010", "GRWebLayer_011", "", true},
        {42, "GRWebLayer_005", "GRWebLayer_006", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        progress = "full";
        hub()->failedTweet(c.code);
        // The alert must not exist yet when the call returns, only after the next frame. This also
        // checks that the alert of the previous row is gone.
        EXPECT_TRUE(alerts().empty());
        frame();
        EXPECT_FALSE(view()->isVisible());
        EXPECT_EQ(progress, "");
        ASSERT_EQ(alertMessage(), c.message);
        VQAlertLayer* alert = alerts()[0];
        EXPECT_EQ(caption(alert->getOkItem()), c.ok);
        EXPECT_EQ(caption(alert->getCloseItem()), c.second);
        pressOk();
        EXPECT_EQ(view()->isVisible(), c.okShowsTheView);
        // The row for code 42 ends with the view hidden, so it is shown again to give each row the
        // same start.
        view()->setVisible(true);
    }
    // The store page of the posting app for codes 1 and 3.
    EXPECT_EQ(launchedUrls(), (std::vector<std::string>{"market://details?id=333903271",
                                                        "market://details?id=333903271"}));
}

}  // namespace
