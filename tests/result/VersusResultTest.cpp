#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/data/VQJSON.h"
#include "app/widgets/VQLabelRollNumber.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/gfx/Sprite.h"
#include "engine/platform/Plist.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/text/TextLabel.h"
#include "result/BRFriendLayer.h"
#include "result/PvPBRFooterNode.h"
#include "result/PvPBRRewardLayer.h"
#include "result/PvPBRStartLayer.h"
#include "result/PvPBRWinMarkNode.h"
#include "result/PvPBattleResultData.h"
#include "result/PvPBattleResultLayer.h"
#include "result/ResultTestSupport.h"

namespace {

// Made and released as the result scene does.
engine::RefPtr<PvPBattleResultData> read(const std::string& json) {
    engine::RefPtr<PvPBattleResultData> data(engine::autoreleased(new PvPBattleResultData()));
    data->setup(VQJSON::createWithJSONString(json));
    return data;
}

TEST(PvPBattleResultData, SidesAndPartiesAreReadAsTheReplyStatesThem) {
    const auto noneRecord = read("{}");
    const PvPBattleResultData& none = *noneRecord;
    EXPECT_EQ(none.getResult(), 1);                                     // no outcome counts as a win
    EXPECT_TRUE(PvPBattleResultData::isViewUnit(none.getMyData(), 0));  // "" still has one entry
    EXPECT_EQ(PvPBattleResultData::getUnitId(none.getMyData(), 0), "");
    EXPECT_FALSE(PvPBattleResultData::isViewUnit(none.getMyData(), 1));
    EXPECT_EQ(none.getAliveCountByMyData(), 0);
    EXPECT_FALSE(PvPBattleResultData::isAliveUnit(none.getMyData(), 0));

    const auto record =
        read(R"({"RESULT":2,"MY_NAME":"Aldric","MY_WIN":12,"MY_LOSE":3,"MY_CARD_ID":"101,102,103","MY_HP_PER":80.5,)"
             R"("MY_DAMAGE":4200,"MY_ALIVES":"10110","VS_NAME":"Morwen","VS_CARD_ID":"201","VS_HP_PER":"100",)"
             R"("ADD_IMAGE_PATH1":"img/a.png","ADD_IMAGE_PATH2":"img/b.png","EVENT_REWARD_NUM":2})");
    const PvPBattleResultData& data = *record;
    EXPECT_EQ(data.getResult(), 2);
    EXPECT_EQ(data.getMyData().name, "Aldric");
    EXPECT_EQ(data.getMyData().win, 12);
    EXPECT_EQ(data.getMyData().lose, 3);
    EXPECT_FLOAT_EQ(data.getMyData().hpPer, 80.5f);
    EXPECT_FLOAT_EQ(data.getVsData().hpPer, 100.0f);
    EXPECT_EQ(data.getImagePath1(), "img/a.png");
    EXPECT_EQ(data.getImagePath2(), "img/b.png");
    EXPECT_EQ(data.getRewardCount(), 2);  // the quest record's keys are read too
    const PvPBattleResultData::playerData my = data.getMyData();
    struct Case {
        int index;
        const char* id;
        bool view, alive;
    };
    const Case cases[] = {{0, "101", true, true}, {1, "102", true, false}, {2, "103", true, true},
                          {3, "", false, true},   {4, "", false, false},   {5, "", false, false},
                          {-1, "", false, false}, {-100, "", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(PvPBattleResultData::getUnitId(my, c.index), c.id) << c.index;
        EXPECT_EQ(PvPBattleResultData::isViewUnit(my, c.index), c.view) << c.index;
        EXPECT_EQ(PvPBattleResultData::isAliveUnit(my, c.index), c.alive) << c.index;
    }
    EXPECT_EQ(data.getAliveCountByMyData(), 3);
    EXPECT_EQ(data.getAliveCountByVsData(), 0);
}

// A versus reply; the members given come first, so they win over the defaults after them.
std::string versus(const std::string& members) {
    return "{" + members +
           R"(,"error_cd":100000,"RESULT_URL":"mypage/index","RESULT_URL2":"arena/friend_sent",)"
           R"("MY_CARD_ID":"100421,100422,100423,100424,100425","MY_ALIVES":"11011",)"
           R"("VS_CARD_ID":"100512,100426,100427","VS_ALIVES":"110"})";
}

class VersusResultTest : public ResultSceneTest {
protected:
    // The start page once its own "start" has ended: the HP pair counts.
    PvPBRStartLayer* counting(const std::string& reply) {
        BattleResultScene* s = open(reply);
        driver_ = s ? dynamic_cast<PvPBattleResultLayer*>(s->getResultLayer()) : nullptr;
        if (!driver_) return nullptr;
        complete(driver_, "start");
        PvPBRStartLayer* page = driver_->getStartPage();
        if (page) complete(page, "start");
        return page;
    }
    static int loopStops() { return static_cast<int>(engine::Journal::shared().find("audio", "stopEffect").size()); }
    static int countingSounds() {
        int n = 0;
        for (const auto& e : engine::Journal::shared().find("audio", "playEffect"))
            n += e.field("path") == "sounds/web/se/count.mp3" && e.field("loop") == "true";
        return n;
    }
    PvPBattleResultLayer* driver_ = nullptr;
};

TEST_F(VersusResultTest, HpPairCountsTogetherAndTheMarkGoesBesideTheGreaterFigure) {
    PvPBRStartLayer* page = counting(versus(R"("MY_HP_PER":80.5,"VS_HP_PER":100,"MY_DAMAGE":4200,"VS_DAMAGE":3100)"));
    ASSERT_NE(page, nullptr);
    VQLabelRollNumber* mine = page->myLabel(PvPBRStartLayer::PAIR_HP);
    VQLabelRollNumber* theirs = page->vsLabel(PvPBRStartLayer::PAIR_HP);
    ASSERT_TRUE(mine && theirs);
    EXPECT_FLOAT_EQ(mine->getLoopAddNumber(), 100.0f / 30);
    EXPECT_FLOAT_EQ(theirs->getLoopAddNumber(), 100.0f / 30);
    EXPECT_EQ(countingSounds(), 1);
    const int stopsBefore = loopStops();
    frame(24);
    EXPECT_FALSE(mine->isRollFinish());
    frame();
    EXPECT_TRUE(mine->isRollFinish());  // 25 frames
    EXPECT_FALSE(theirs->isRollFinish());
    EXPECT_GT(loopStops(), stopsBefore);  // the counting sound ends with the smaller figure
    EXPECT_EQ(page->winMark(PvPBRStartLayer::PAIR_HP), nullptr);
    frame(5);
    EXPECT_TRUE(theirs->isRollFinish());  // 30 frames
    PvPBRWinMarkNode* mark = page->winMark(PvPBRStartLayer::PAIR_HP);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getParent(), theirs->getParent());
    EXPECT_EQ(mark->getDelegate(), page);
    EXPECT_GT(mark->getPosition().x, 320.0f);  // right of the caption
    EXPECT_EQ(soundsQueued("sounds/web/se/popup.mp3"), 1);
    // The mark's direction ends: the damage pair counts, with the sound again.
    complete(mark, "start");
    frame();
    EXPECT_GT(page->myLabel(PvPBRStartLayer::PAIR_DAMAGE)->getNowNumber(), 0.0f);
    EXPECT_EQ(countingSounds(), 2);
}

TEST_F(VersusResultTest, TiedPairsShowNoMarkAndTwoTiesReachTheOutcome) {
    PvPBRStartLayer* page =
        counting(versus(R"("MY_HP_PER":80.5,"VS_HP_PER":100,"MY_DAMAGE":4200,"VS_DAMAGE":4200,"VS_ALIVES":"11110")"));
    ASSERT_NE(page, nullptr);
    frame(31);
    complete(page->winMark(PvPBRStartLayer::PAIR_HP), "start");
    frame(70);  // damage and then the alive units, a second each
    // Damage tied: its mark is kept unshown and the alive pair started at once; the alive
    // counts (4 and 4) tie as well, so the outcome shows with the counting sound stopped.
    ASSERT_TRUE(page->isDecided(PvPBRStartLayer::PAIR_DAMAGE));
    EXPECT_TRUE(page->isTied(PvPBRStartLayer::PAIR_DAMAGE));
    EXPECT_EQ(page->winMark(PvPBRStartLayer::PAIR_DAMAGE)->getParent(), nullptr);
    EXPECT_TRUE(page->isTied(PvPBRStartLayer::PAIR_ALIVE));
    const std::vector<std::string> run = timelinesRun();
    EXPECT_NE(std::find(run.begin(), run.end(), "win"), run.end());
    EXPECT_EQ(page->getAnimationManager()->runningTimelineName(), "wait_win");
    EXPECT_EQ(countingSounds(), 3);
    EXPECT_GE(loopStops(), 3);
    // A tied pair's mark never moves the page on: it is not on stage and its end is not asked.
    page->onAnimationFinish(page->winMark(PvPBRStartLayer::PAIR_DAMAGE));
    EXPECT_EQ(countingSounds(), 3);
}

TEST_F(VersusResultTest, UnknownMarkChangesNothing) {
    PvPBRStartLayer* page = counting(versus(R"("MY_HP_PER":50,"VS_HP_PER":10)"));
    ASSERT_NE(page, nullptr);
    frame(31);
    engine::RefPtr<PvPBRWinMarkNode> stranger(PvPBRWinMarkNode::createFromCcbi());
    page->onAnimationFinish(stranger.get());
    page->onAnimationFinish(nullptr);
    EXPECT_EQ(page->myLabel(PvPBRStartLayer::PAIR_DAMAGE)->getNowNumber(), 0.0f);
    EXPECT_EQ(countingSounds(), 1);
    // The HP mark went to my side, left of the caption.
    PvPBRWinMarkNode* mark = page->winMark(PvPBRStartLayer::PAIR_HP);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getParent(), page->myLabel(PvPBRStartLayer::PAIR_HP)->getParent());
    EXPECT_LT(mark->getPosition().x, 320.0f);
}

TEST_F(VersusResultTest, ButtonDuringTheCountingJumpsToTheOutcome) {
    PvPBRStartLayer* page =
        counting(versus(R"("RESULT":2,"MY_HP_PER":80.5,"VS_HP_PER":100,"MY_DAMAGE":7,"VS_DAMAGE":7)"));
    ASSERT_NE(page, nullptr);
    frame(31);  // the HP pair is done and has its mark
    PvPBRWinMarkNode* hpMark = page->winMark(PvPBRStartLayer::PAIR_HP);
    ASSERT_EQ(page->getAnimationManager()->runningTimelineName(), "loop");
    const int clicksBefore = clicks();
    page->onPressButtonToNext(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(page->winMark(PvPBRStartLayer::PAIR_HP), hpMark);
    EXPECT_TRUE(page->isTied(PvPBRStartLayer::PAIR_DAMAGE));
    EXPECT_EQ(page->winMark(PvPBRStartLayer::PAIR_DAMAGE)->getParent(), nullptr);
    EXPECT_NE(page->winMark(PvPBRStartLayer::PAIR_ALIVE)->getParent(), nullptr);  // 4 against 2
    EXPECT_FLOAT_EQ(page->myLabel(PvPBRStartLayer::PAIR_ALIVE)->getNowNumber(), 4.0f);
    EXPECT_EQ(page->getAnimationManager()->runningTimelineName(), "lose");  // outcome 2
    frame(3);  // labels that were counting report now; nothing more happens
    EXPECT_EQ(page->getAnimationManager()->runningTimelineName(), "lose");
    // "lose" goes on to "wait_lose"; the button then ends the page.
    complete(page, "lose");
    EXPECT_EQ(page->getAnimationManager()->runningTimelineName(), "wait_lose");
    page->onPressButtonToNext(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(page->getAnimationManager()->runningTimelineName(), "end_lose");
    // The marks are kept until the page leaves the stage, then let go and forget the page.
    engine::RefPtr<PvPBRWinMarkNode> kept(page->winMark(PvPBRStartLayer::PAIR_DAMAGE));
    engine::RetainGuard keep(page);
    complete(page, "end_lose");
    EXPECT_EQ(page->getParent(), nullptr);
    for (int p = 0; p < PvPBRStartLayer::PAIR_COUNT; ++p) EXPECT_EQ(page->winMark(p), nullptr) << p;
    EXPECT_EQ(kept->getDelegate(), nullptr);
}

TEST_F(VersusResultTest, PartySlotsHeaderAndFooterFollowTheRecord) {
    PvPBRStartLayer* page = counting(versus(R"("ADD_IMAGE_PATH1":"../escape.png","ADD_IMAGE_PATH2":"img/footer.png")"));
    ASSERT_NE(page, nullptr);
    auto sprite = [&](int slot) { return dynamic_cast<engine::Sprite*>(page->slot(slot)->getChildByTag(0)); };
    auto mark = [&](int slot) { return page->slot(slot)->getChildByTag(1); };
    // My party: alive 1, 1, 0, 1, 1; the opponent's three: 1, 1, 0, then nobody.
    EXPECT_EQ(sprite(0)->getColor(), (engine::Rgb8{255, 255, 255}));
    EXPECT_FALSE(mark(0)->isVisible());
    EXPECT_EQ(sprite(2)->getColor(), (engine::Rgb8{128, 128, 128}));
    EXPECT_TRUE(mark(2)->isVisible());
    EXPECT_TRUE(sprite(7)->isVisible());
    EXPECT_TRUE(mark(7)->isVisible());
    for (int slot : {8, 9}) {
        EXPECT_FALSE(sprite(slot)->isVisible()) << slot;
        EXPECT_FALSE(mark(slot)->isVisible()) << slot;
    }
    EXPECT_TRUE(asked("phtml/sp/image/card/ss/100421.png"));
    // A header path that climbs out of "phtml/" is never asked for.
    for (const std::string& name : picturesAsked()) EXPECT_EQ(name.find(".."), std::string::npos) << name;
    // "win" adds the footer node for the second picture.
    complete(page, "win");
    EXPECT_NE(find<PvPBRFooterNode>(page->getFooterSprite()), nullptr);
    EXPECT_TRUE(asked("phtml/img/footer.png"));
}

TEST_F(VersusResultTest, DriverShowsTheRewardsThenTheFriendPage) {
    for (int rewards : {0, 2}) {
        SCOPED_TRACE(rewards);
        TearDown();
        SetUp();
        PvPBRStartLayer* page = counting(versus(R"("EVENT_REWARD_NUM":)" + std::to_string(rewards)));
        ASSERT_NE(page, nullptr);
        engine::RetainGuard keep(page);
        complete(page, "end_win");
        EXPECT_EQ(page->getParent(), nullptr);
        for (int i = 0; i < rewards; ++i) {
            PvPBRRewardLayer* reward = driver_->getRewardPage();
            ASSERT_NE(reward, nullptr);
            EXPECT_EQ(reward->getRewardIndex(), i);
            complete(reward, "end");
        }
        EXPECT_EQ(driver_->getRewardPage(), nullptr);
        ASSERT_NE(driver_->getFriendPage(), nullptr);
        EXPECT_EQ(driver_->getFriendPage()->getParent(), driver_);
    }
}

TEST_F(VersusResultTest, WinsAndLossesFillOnlyTwoIntegersOfTheLocalisedFormat) {
    engine::RefDict* table = engine::RefDict::create();
    table->set("PvPBRStartLayer_001", engine::StringValue::create("%d-%d %s%n%d%%"));
    table->set("PvPBRStartLayer_002", engine::StringValue::create(" units"));
    ASSERT_TRUE(engine::Plist::dictToFile(table, env.assetRoot() + "localize/strings_jp.plist"));
    PvPBRStartLayer* page = counting(versus(R"("MY_WIN":12,"MY_LOSE":3,"VS_WIN":9,"VS_LOSE":7)"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getMyWinLose()->getString(), "12-3 %s%n%d%");
    EXPECT_EQ(page->getVsWinLose()->getString(), "9-7 %s%n%d%");
    EXPECT_EQ(page->myLabel(PvPBRStartLayer::PAIR_ALIVE)->getSuffixStr(), " units");
    EXPECT_EQ(page->myLabel(PvPBRStartLayer::PAIR_HP)->getSuffixStr(), "%");
    // The rolling-number loader stays registered after the read; the page's own does not.
    EXPECT_TRUE(engine::LoaderRegistry::shared().isRegistered("VQLabelRollNumber"));
    EXPECT_FALSE(engine::LoaderRegistry::shared().isRegistered("PvPBRStartLayer"));
}

}  // namespace
