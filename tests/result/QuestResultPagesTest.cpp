/*
 * Plays the quest result from its header through its pages, ending each timeline by hand, and
 * checks the page order, the header text and the state left behind on exit. The header's "start"
 * brings the first page, and a page's "end" removes it and brings the next one that has something
 * to show. The sequence stops at the friend page, or asks for the web scene by itself when the
 * supporter is already a friend. A second fixture builds on the first and lets frames run on the
 * start page, where the experience gauge, its remaining-points label and the level-up pop-ups
 * depend on each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/platform/Loading.h"
#include "app/widgets/VQSpriteGaugeOfSceneEditor.h"
#include "engine/gfx/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/text/TextLabel.h"
#include "result/BREquipAndRecipeLayer.h"
#include "result/BRFirstClearLayer.h"
#include "result/BRFriendLayer.h"
#include "result/BRHeaderLayer.h"
#include "result/BRLevelUpLayer.h"
#include "result/BRRewardLayer.h"
#include "result/BRStartLayer.h"
#include "result/BRUnitAndMateLayer.h"
#include "result/BattleResultLayer.h"
#include "result/ResultTestSupport.h"

namespace {

// A quest reply: the stage name, then the members given ("KEY":value,...).
std::string quest(const std::string& members = "") {
    // The comma is added here, so the members must not start with one. Without FRIEND_FLG among
    // them the sequence stops on the friend page.
    std::string reply =
        R"({"error_cd":100000,"STAGE_NAME":"Ember Vault","EPSODE_NAME":"Chapter 5","RESULT_URL":"mypage/index","RESULT_URL2":"friend/request_done")";
    if (!members.empty()) reply += "," + members;
    return reply + "}";
}

// The supporting player already a friend: the sequence then ends by itself.
const char* const kFriendAlready = R"("FRIEND_FLG":1)";

class QuestResultPagesTest : public ResultSceneTest {
protected:
    // Null when the scene did not open or when its result layer is of another type.
    BattleResultLayer* openDriver(const std::string& reply) {
        BattleResultScene* s = open(reply);
        if (!s) return nullptr;
        return dynamic_cast<BattleResultLayer*>(s->getResultLayer());
    }

    // A reward's name carries its index, so several reward pages in a row can be told apart. "-"
    // means no page and "?" a page of an unexpected type.
    static std::string nameOf(engine::Node* page) {
        if (!page) return "-";
        if (dynamic_cast<BRStartLayer*>(page)) return "start";
        if (dynamic_cast<BRUnitAndMateLayer*>(page)) return "unit-and-mate";
        if (dynamic_cast<BREquipAndRecipeLayer*>(page)) return "equip-and-recipe";
        if (dynamic_cast<BRFirstClearLayer*>(page)) return "first-clear";
        if (auto* reward = dynamic_cast<BRRewardLayer*>(page))
            return "reward" + std::to_string(reward->getRewardIndex());
        if (dynamic_cast<BRFriendLayer*>(page)) return "friend";
        return "?";
    }

    // Starts the sequence with the header's "start" and ends each page with its "end"
    // until a page leaves by itself (friend) or the hub is asked for; the pages in order,
    // with the header's text on each.
    std::vector<std::string> playPages(BattleResultLayer* driver) {
        std::vector<std::string> pages;
        complete(driver->getHeader(), "start");
        // The bound keeps a sequence that never ends from hanging the test.
        for (int guard = 0; guard < 12; ++guard) {
            engine::Node* page = driver->currentPage();
            if (!page) break;
            // Noted before the page is ended, because the next page may change the header's text.
            pages.push_back(nameOf(page) + " [" + driver->getHeader()->getHeaderName()->getString() + "]");
            // The friend page waits for the player's choice, so it is recorded but not ended.
            if (dynamic_cast<BRFriendLayer*>(page)) break;
            // Ending the page takes it off its parent, which may hold the last share of it; the
            // guard keeps it valid for the check after that.
            engine::RetainGuard keep(page);
            complete(page, "end");
            EXPECT_EQ(page->getParent(), nullptr) << "a finished page is removed before the next";
        }
        return pages;
    }
};

TEST_F(QuestResultPagesTest, PagesFollowInOrderSkippingEmptyOnes) {
    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::string> pages;
        bool endsByItself;
    };
    const std::string header = "[ ]";  // the title line as the scene file has it
    // Pages with nothing to show are passed over: with equipment alone, equip-and-recipe follows
    // the start page directly. Reply keys count from 1 and pages from 0, so
    // EVENT_REWARD_HEADER_TEXT2 belongs to reward1, while reward0 and reward2 show the common
    // title. Start and item pages leave the header as they found it.
    const Case cases[] = {
        {"minimal: only the start page", quest(kFriendAlready), {"start [ ]"}, true},
        {"equipment only: the equipment page second",
         quest(std::string(kFriendAlready) + R"(,"EQ_NUM":1,"EQ_ID1":7030)"),
         {"start [ ]", "equip-and-recipe [ ]"},
         true},
        {"a first clear, then three rewards, one with its own header",
         quest(std::string(kFriendAlready) +
               R"(,"IS_FIRST_CLEAR":true,"EVENT_REWARD_NUM":3,"EVENT_REWARD_HEADER_TEXT2":"Ranking bonus")"),
         {"start [ ]", "first-clear [BattleResultLayer_001]", "reward0 [BattleResultLayer_001]",
          "reward1 [Ranking bonus]", "reward2 [BattleResultLayer_001]"},
         true},
        {"a supporter not yet a friend ends on the friend page",
         quest(R"("CARD_NUM":1,"CARD_ID1":100421,"RECIPE_NUM":1,"RECIPE_ID1":8004)"),
         {"start [ ]", "unit-and-mate [ ]", "equip-and-recipe [ ]", "friend [BattleResultLayer_002]"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        BattleResultLayer* driver = openDriver(c.reply);
        ASSERT_NE(driver, nullptr);
        // A known title, so the expected "[ ]" shows that a page did not touch the header.
        driver->getHeader()->changeText(" ");
        const int clicksBefore = clicks();
        EXPECT_EQ(playPages(driver), c.pages);
        if (c.endsByItself) {
            // One click is counted although the test pressed no button; it comes from the sequence
            // leaving by itself.
            EXPECT_EQ(clicks(), clicksBefore + 1);
            EXPECT_EQ(WebScene::_accessUrl, "mypage/index");
            EXPECT_EQ(battle->count("deleteAll"), 1);
            EXPECT_TRUE(progress);
            EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
        } else {
            // The friend page is still open, so the battle data must be kept, and the last scene
            // request is the one that opened the result.
            EXPECT_EQ(battle->count("deleteAll"), 0);
            EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_RESULT_SCENE);
        }
    }
}

TEST_F(QuestResultPagesTest, OnlyTheHeadersStartAndAPagesEndMoveTheSequence) {
    BattleResultLayer* driver = openDriver(quest(kFriendAlready));
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->getHeader()->getMapName()->getString(), "Chapter 5");
    EXPECT_EQ(driver->getHeader()->getStageName()->getString(), "Ember Vault");
    // A header timeline with another name must not bring the first page.
    driver->completedAnimationSequenceNamed("other", driver->getHeader());
    EXPECT_EQ(driver->currentPage(), nullptr);
    complete(driver->getHeader(), "start");
    engine::Node* start = driver->currentPage();
    ASSERT_NE(start, nullptr);
    // The header's start once more adds nothing; a page's other timeline changes nothing.
    driver->completedAnimationSequenceNamed("start", driver->getHeader());
    driver->completedAnimationSequenceNamed("wait", start);
    EXPECT_EQ(driver->currentPage(), start);
    // Counting the start pages below the driver would reveal a second one that currentPage() alone
    // does not show.
    EXPECT_EQ(findAll<BRStartLayer>(driver).size(), 1u);
    EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_RESULT_SCENE);
}

TEST_F(QuestResultPagesTest, LeavingFromAnyPageDeletesTheBattleData) {
    // With one unit card and no friend flag, ending 0, 1 or 2 pages stops on the start,
    // unit-and-mate or friend page.
    for (int pagesEnded = 0; pagesEnded < 3; ++pagesEnded) {
        SCOPED_TRACE(pagesEnded);
        TearDown();
        SetUp();
        BattleResultLayer* driver = openDriver(quest(R"("CARD_NUM":1,"CARD_ID1":100421)"));
        ASSERT_NE(driver, nullptr);
        complete(driver->getHeader(), "start");
        for (int i = 0; i < pagesEnded; ++i) complete(driver->currentPage(), "end");
        // The scene is replaced from outside and no page is asked to leave, so the deletion must
        // come from the scene's own exit. It happens within the next frame and must happen once.
        SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
        frame();
        EXPECT_EQ(battle->count("deleteAll"), 1);
    }
}

TEST_F(QuestResultPagesTest, HeaderMemberOfTheWrongKindStaysNullAndIsLogged) {
    BattleResultLayer* driver = openDriver(quest(kFriendAlready));
    ASSERT_NE(driver, nullptr);
    // The stored scene file is replaced only after the driver was opened, so the driver's own
    // header still has its labels. The new file makes headerName a Sprite where a TextLabel is
    // expected, and keeps stageName of the right type.
    engine::MemorySceneFiles::shared().put(
        BRHeaderLayer::kCcbiFile,
        R"({"format":"vq-scene","version":1,"root":{"base":"Layer","class":"BRHeaderLayer","children":[)"
        R"({"base":"Sprite","member":{"target":"root","name":"headerName"}},)"
        R"({"base":"TextLabel","text":"","member":{"target":"root","name":"stageName"}}]}})");
    // Earlier messages are dropped so that a match can only come from building the header below.
    engine::Log::clear();
    BRHeaderLayer* header = BRHeaderLayer::createFromCcbi();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getHeaderName(), nullptr);
    EXPECT_TRUE(engine::Log::contains("headerName"));
    // Adding the header fills its labels from the reply: stageName is empty in the file and reads
    // "Ember Vault" afterwards, despite the null member beside it.
    driver->addChild(header);
    header->changeText("still safe");
    EXPECT_EQ(header->getStageName()->getString(), "Ember Vault");
}

// --- Start page and level-ups

class StartPageTest : public QuestResultPagesTest {
protected:
    // Returns the page as it first appears, before its frames have run, or null when the driver or
    // the page is missing.
    BRStartLayer* startPage(const std::string& reply) {
        BattleResultLayer* driver = openDriver(reply);
        if (!driver) return nullptr;
        complete(driver->getHeader(), "start");
        return dynamic_cast<BRStartLayer*>(driver->currentPage());
    }
    // Frames until the predicate holds (at most a few seconds of them).
    template <class F>
    bool frameUntil(F done, int limit = 300) {
        // The condition is tested before each frame, so nothing runs when it already holds. The
        // final call tells success from reaching the limit.
        for (int i = 0; i < limit && !done(); ++i) frame();
        return done();
    }
};

TEST_F(StartPageTest, RestExperienceIsRoundedUp) {
    struct Case {
        int width;
        float fill;
        long long rest;
    };
    // The rest is width * (1 - fill), rounded up: 100 at 0.123 leaves 87.7 and shows 88, so a
    // gauge that is not quite full does not claim 0 too early.
    const Case cases[] = {{100, 0.0f, 100}, {100, 0.5f, 50}, {100, 0.123f, 88}, {100, 1.0f, 0}, {600, 0.25f, 450}};
    for (const Case& c : cases) EXPECT_EQ(BRStartLayer::restExperience(c.width, c.fill), c.rest) << c.fill;
}

TEST_F(StartPageTest, NoLevelUpFillsTheGaugeAndWaits) {
    // The band runs from 0 to 100. Starting at 20 and gaining 50 ends at 70, a fill of 0.7 with 30
    // points left and no level reached.
    BRStartLayer* page =
        startPage(quest(std::string(kFriendAlready) +
                        R"(,"POINT_GET":1200,"MANA_GET":30,"EXP":"100","EXP_FIRST":0,"EXP_BEFORE":20,"EXP_GET":50)"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getCoinLabel()->getString(), "1200");
    EXPECT_EQ(page->getManaLabel()->getString(), "30");
    EXPECT_EQ(page->getExpLabel()->getString(), "50");
    // Before the first frame the label shows the whole band and not yet the rest after the 20
    // points already held.
    EXPECT_EQ(page->getRestExpValue()->getString(), "100");
    // The caption ends where the value begins.
    EXPECT_FLOAT_EQ(page->getRestExpLabel()->getPosition().x,
                    page->getRestExpValue()->getPosition().x - page->getRestExpValue()->getContentSize().width);
    ASSERT_TRUE(frameUntil([&] { return page->runningTimelineName() == "wait"; })) << page->runningTimelineName();
    EXPECT_EQ(page->getLevelUpLayer(), nullptr);
    EXPECT_FLOAT_EQ(page->getExpBar()->getGaugePerNow(), 0.7f);
    frame();  // the label follows the gauge a frame later
    EXPECT_EQ(page->getRestExpValue()->getString(), "30");
    EXPECT_GE(soundsQueued("sounds/web/se/gauge.mp3"), 1);
    const int clicksBefore = clicks();
    page->onPressButtonToExpEnd(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(page->runningTimelineName(), "end");
}

TEST_F(StartPageTest, EachMaximumShowsTheNextLevelUpAndTheBandsFollow) {
    // The gauge goes from 600 to 1700 through three bands: 600 to 1000, 1000 to 1500 and 1500 to
    // 2100, which are 400, 500 and 600 wide. It fills the first two, giving levels 21 and 22, and
    // stops 200 into the third, so 400 points remain.
    BRStartLayer* page = startPage(quest(std::string(kFriendAlready) +
                                         R"(,"LEVEL":20,"LEVEL_UP_NUM":2,"EXP":"1000,1500,2100","EXP_FIRST":600,)"
                                         R"("EXP_BEFORE":600,"EXP_GET":1100,"LV_ACT":"0,3,4","LV_COST":"0,2,0",)"
                                         R"("LV_FRIEND_NUM":"0,1,1")"));
    ASSERT_NE(page, nullptr);
    std::vector<int> levels;
    for (int popUp = 0; popUp < 2; ++popUp) {
        // The gauge stops at each maximum until its pop-up is closed, so the next pop-up cannot
        // appear before this one has ended.
        ASSERT_TRUE(frameUntil([&] { return page->getLevelUpLayer() != nullptr; })) << popUp;
        BRLevelUpLayer* levelUp = page->getLevelUpLayer();
        levels.push_back(levelUp->getLevelupData().level);
        EXPECT_EQ(levelUp->getLevelLabel()->getString(), std::to_string(21 + popUp));
        EXPECT_EQ(levelUp->getParent(), page);
        // Ending the pop-up makes the page forget it, count it and send the gauge on into the next
        // band.
        complete(levelUp, "end");
        EXPECT_EQ(page->getLevelUpLayer(), nullptr);
        EXPECT_EQ(page->getLevelUpCount(), popUp + 1);
        frame(3);
        // The band of the next level, widths 500 and 600, at the fill the frame began with.
        const int width = popUp == 0 ? 500 : 600;
        // Read before the frame because the label is set from the fill at the start of a frame.
        // Read afterwards, the gauge would already be one step ahead of the label.
        const float fill = page->getExpBar()->getGaugePerNow();
        frame();
        EXPECT_EQ(page->getRestExpValue()->getString(), std::to_string(BRStartLayer::restExperience(width, fill)));
    }
    EXPECT_EQ(levels, (std::vector<int>{21, 22}));
    ASSERT_TRUE(frameUntil([&] { return page->runningTimelineName() == "wait"; }));
    frame();
    EXPECT_EQ(page->getRestExpValue()->getString(), "400");
}

TEST_F(StartPageTest, MoreMaximaThanLevelUpRecordsShowNoEmptyPopUp) {
    // Nothing gained by level, yet the gauge passes a full band.
    BRStartLayer* page =
        startPage(quest(std::string(kFriendAlready) + R"(,"EXP":"100","EXP_FIRST":0,"EXP_BEFORE":0,"EXP_GET":250)"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(frameUntil([&] { return page->runningTimelineName() == "wait"; }));
    EXPECT_EQ(page->getLevelUpLayer(), nullptr);
    // The gauge stays paused at the maximum; the page waits for its button.
    frame(60);
    // Sixty further frames must not produce a late pop-up for a level that has no record.
    EXPECT_EQ(page->getLevelUpLayer(), nullptr);
    EXPECT_FALSE(page->getExpBar()->isAnimating());
    EXPECT_EQ(page->runningTimelineName(), "wait");
}

TEST_F(StartPageTest, ZeroGainRowsAreHiddenAndTheOthersMoveUp) {
    struct Case {
        // In order: the level, then the gains for the act, cost and friend rows. A gain of 0 hides
        // its row.
        BattleResultData::levelupData data;
        bool actShown, costShown, friendShown;
        int costPlace, friendPlace;  // 0, 1, 2: the act, cost and friend rows' places
    };
    // In the second row the act gain is 0, so the cost row takes place 0 and the friend row place
    // 1. In the last row everything is hidden and the places are not compared.
    const Case cases[] = {
        {{13, 5, 2, 1}, true, true, true, 1, 2},
        {{13, 0, 2, 1}, false, true, true, 0, 1},
        {{13, 5, 0, 1}, true, false, true, 1, 1},
        {{13, 0, 0, 0}, false, false, false, 1, 2},
    };
    BattleResultLayer* driver = openDriver(quest(kFriendAlready));
    ASSERT_NE(driver, nullptr);
    for (const Case& c : cases) {
        BRLevelUpLayer* layer = BRLevelUpLayer::createFromCcbiWithData(c.data);
        ASSERT_NE(layer, nullptr);
        // The places are read before the layer is added, since the rows move when it is. Read
        // later, they would already be the shifted ones.
        const engine::Vec2 places[] = {layer->getActRow()->getPosition(), layer->getCostRow()->getPosition(),
                                       layer->getFriendRow()->getPosition()};
        driver->addChild(layer);
        EXPECT_EQ(layer->getActRow()->isVisible(), c.actShown);
        EXPECT_EQ(layer->getCostRow()->isVisible(), c.costShown);
        EXPECT_EQ(layer->getFriendRow()->isVisible(), c.friendShown);
        if (c.costShown) {
            EXPECT_EQ(layer->getCostRow()->getPosition(), places[c.costPlace]);
        }
        if (c.friendShown) {
            EXPECT_EQ(layer->getFriendRow()->getPosition(), places[c.friendPlace]);
        }
        layer->removeFromParent();
    }
}

}  // namespace
