/*
 * Feeds JSON replies to the deep-dungeon result data and screen, and checks the values read, what
 * the screen shows, which timelines follow each other and how a tap leaves it. The data tests
 * parse a reply straight into the data object. The screen tests wrap a few members with deep(),
 * open the scene through the fixture and work on the layer it holds. Timelines are ended by hand
 * with complete(), so the layer picks its next step without real time passing, and taps can be
 * placed inside a chosen timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/VQJSON.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/text/TextLabel.h"
#include "result/DeepDungeonResultData.h"
#include "result/DeepDungeonResultLayer.h"
#include "result/ResultTestSupport.h"

namespace {

// The returned RefPtr keeps its own share of the autoreleased object, so the data stays valid when
// the pool lets go of its share.
engine::RefPtr<DeepDungeonResultData> read(const std::string& json) {
    engine::RefPtr<DeepDungeonResultData> data(engine::autoreleased(new DeepDungeonResultData()));
    data->setup(VQJSON::createWithJSONString(json));
    return data;
}

TEST(DeepDungeonResultData, OwnKeysAndDefaultsAndTheStarsBefore) {
    // Only one key is sent, so the other getters show what a missing key leaves behind: -1 for the
    // numbers, but true for the first-clear flag.
    const auto none = read(R"({"POINT_GET":7})");
    EXPECT_EQ(none->getStars(), -1);
    EXPECT_EQ(none->getBeforeStars(), -1);
    EXPECT_TRUE(none->isFirstClear());  // its own default
    EXPECT_EQ(none->getPointGet(), 7);
    EXPECT_EQ(none->getManaGet(), -1);
    EXPECT_FALSE(none->isNewStars());
    EXPECT_TRUE(none->isViewUnit(0));  // an empty id list still has one entry
    EXPECT_FALSE(none->isViewUnit(-1));

    struct Case {
        int myStars, stars, before;
        int starsBefore;
    };
    // The total before this result is MY_STARS less the gain over the old best: 40 - (3 - 1) = 38.
    // An equal or lower result gains nothing, so the total stays 40. In the last row -2147483647
    // is below the best of -3, so the total must come back untouched; subtracting the raw
    // difference from it would not fit in an int.
    const Case cases[] = {{40, 3, 1, 38}, {40, 3, 3, 40}, {40, 2, 5, 40}, {2147483647, -2147483647, -3, 2147483647}};
    for (const Case& c : cases) {
        const auto data =
            read("{\"MY_STARS\":" + std::to_string(c.myStars) + ",\"GET_STARS\":" + std::to_string(c.stars) +
                 ",\"BEFORE_HIGH_STARS\":" + std::to_string(c.before) + "}");
        EXPECT_EQ(data->getMyStarsBefore(), c.starsBefore) << c.before;
    }
    // Ids are split at commas and the alive flags are read one character per unit: "10100" marks
    // units 0 and 2. There are three ids, so index 3 gives an empty string.
    const auto party = read(R"({"MY_CARD_ID":"101,102,103","MY_ALIVES":"10100"})");
    EXPECT_EQ(party->getUnitId(2), "103");
    EXPECT_EQ(party->getUnitId(3), "");
    EXPECT_TRUE(party->isAliveUnit(2));
    EXPECT_FALSE(party->isAliveUnit(1));
    EXPECT_FALSE(party->isAliveUnit(-1));
    EXPECT_EQ(party->getAliveCount(), 2);
}

// The fixed part begins with a comma, so the members must not be empty or the reply is no longer
// valid JSON.
std::string deep(const std::string& members) {
    return "{" + members +
           R"(,"error_cd":100000,"IS_DEEP":true,"STAGE_NAME":"Deep Floor 12","MY_STARS":40,)"
           R"("MY_CARD_ID":"100421,100422,100423","MY_ALIVES":"10100","TOTAL_SCORE":5230,"RESULT_URL":"mypage/index"})";
}

class DeepDungeonResultTest : public ResultSceneTest {
protected:
    // Null when the scene did not open or holds another kind of layer, so callers assert the
    // result before using it.
    DeepDungeonResultLayer* screen(const std::string& reply) {
        BattleResultScene* s = open(reply);
        return s ? dynamic_cast<DeepDungeonResultLayer*>(s->getResultLayer()) : nullptr;
    }
};

TEST_F(DeepDungeonResultTest, ScreenShowsTheFloorAndTheParty) {
    DeepDungeonResultLayer* layer = screen(deep(R"("BEFORE_HIGH_STARS":0,"GET_STARS":3)"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getStageNameLabel()->getString(), "Deep Floor 12");
    EXPECT_EQ(layer->gettotalScoreLabel()->getString(), "5230");
    EXPECT_EQ(layer->getUnitValueLabel()->getString(), "2");
    EXPECT_EQ(layer->getStarGetLabel()->getString(), "37");  // 40 - 3 + 0
    EXPECT_TRUE(asked("images/common/empty.png"));           // no stamp before
    engine::Node* slots[] = {layer->getUnitNode0(), layer->getUnitNode1(), layer->getUnitNode2(), layer->getUnitNode3(),
                             layer->getUnitNode4()};
    // Three ids fill slots 0 to 2, and the flags "10100" leave slot 1 as the fallen unit.
    const bool shown[] = {true, true, true, false, false};
    const bool alive[] = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i) {
        auto* sprite = dynamic_cast<engine::Sprite*>(slots[i]->getChildByTag(0));
        engine::Node* down = slots[i]->getChildByTag(1);
        EXPECT_EQ(sprite->isVisible(), shown[i]) << i;
        // An empty slot also has the flag 0, yet must not show the mark of a fallen unit.
        if (!shown[i]) {
            EXPECT_FALSE(down->isVisible()) << i;
            continue;
        }
        EXPECT_EQ(sprite->getColor(), alive[i] ? (engine::Rgb8{255, 255, 255}) : (engine::Rgb8{128, 128, 128})) << i;
        EXPECT_EQ(down->isVisible(), !alive[i]) << i;
    }
    // The stars' call-backs: stars got 3, best before 0.
    layer->onStarGet(layer);
    EXPECT_TRUE(asked("phtml/img/swf/battleresult/dd_stamp3.png"));
    EXPECT_TRUE(layer->getccStar1AddNode()->isVisible());
    EXPECT_TRUE(layer->getccStar2AddNode()->isVisible());
    EXPECT_TRUE(layer->getccStar3GetSprite()->isVisible());
    // The label read 37, the total before this result, until this call-back switches it to the new
    // total.
    layer->onStarAddToChange(layer);
    EXPECT_EQ(layer->getStarGetLabel()->getString(), "40");
}

TEST_F(DeepDungeonResultTest, TapsAndTimelinesFollowTheTables) {
    struct Case {
        const char* name;
        std::string members;
        std::vector<std::string> tapDuring;  // a tap while this timeline runs (once each)
        // A timeline cut short by a tap is missing here, since names are added only after
        // complete(). A tap that is ignored leaves its timeline to finish, which is why star3_end
        // can stand in both lists.
        std::vector<std::string> finished;   // the timelines that end, in order
        // The tap state once nothing runs any more; from 5 as well as from 10 the next tap leaves.
        int state;
    };
    // In the first row 2 stars beat a best of 1: star1 and star2 play, then star2_end because the
    // best is new. The star_get steps skip 3, which was not reached, star_add2 is the only star
    // added because the first was already counted, and the reward brings medal_get. Without a new
    // best the chain stops at the last star, even with an open area; a tap during start, however,
    // goes straight to new_area.
    const Case cases[] = {
        {"N 2, best 1, no area, reward",
         R"("GET_STARS":2,"BEFORE_HIGH_STARS":1,"IS_GET_REWARD":true)",
         {},
         {"start", "score", "star1", "star2", "star2_end", "star_get0", "star_get1", "star_get2", "star_get4",
          "star_add2", "star_add4", "medal_get"},
         10},
        {"N 1, best 1: no new best", R"("GET_STARS":1,"BEFORE_HIGH_STARS":1)", {}, {"start", "score", "star1"}, 5},
        {"N 3, best 3, area: no new area without a new best",
         R"("GET_STARS":3,"BEFORE_HIGH_STARS":3,"IS_OPEN_AREA":true)",
         {},
         {"start", "score", "star1", "star2", "star3"},
         5},
        {"the same, a tap during start",
         R"("GET_STARS":3,"BEFORE_HIGH_STARS":3,"IS_OPEN_AREA":true)",
         {"start"},
         {"new_area"},
         10},
        {"N 3, best 0, a tap during score and more later",
         R"("GET_STARS":3,"BEFORE_HIGH_STARS":0)",
         {"score", "star3_end", "star_get2", "star_add3"},
         {"start", "star3_end", "star_get0", "star_get1", "star_get2", "star_get3", "star_get4", "star_add1",
          "star_add2", "star_add3", "star_add4"},
         10},
        {"N 2, best 0, area, reward",
         R"("GET_STARS":2,"BEFORE_HIGH_STARS":0,"IS_OPEN_AREA":true,"IS_GET_REWARD":true)",
         {},
         {"start", "score", "star1", "star2", "star2_end", "new_area", "star_get0", "star_get1", "star_get2",
          "star_get4", "star_add1", "star_add2", "star_add4", "medal_get"},
         10},
        {"N 1, best 0: a tap during star1 skips to its end",
         R"("GET_STARS":1,"BEFORE_HIGH_STARS":0)",
         {"star1"},
         {"start", "score", "star1_end", "star_get0", "star_get1", "star_get4", "star_add1", "star_add4"},
         10},
        {"N 4, best 4: a tap asks for star4, which the file lacks",
         R"("GET_STARS":4,"BEFORE_HIGH_STARS":4)",
         {"start"},
         {},
         10},
        {"no GET_STARS: score starts nothing, a tap asks for star-1",
         R"("BEFORE_HIGH_STARS":-1)",
         {"none"},
         {"start", "score"},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a new scene and new counters, as the deleteAll count at the end must be
        // exactly 1.
        TearDown();
        SetUp();
        DeepDungeonResultLayer* layer = screen(deep(c.members));
        ASSERT_NE(layer, nullptr);
        std::vector<std::string> finished;
        std::vector<std::string> taps = c.tapDuring;
        // The bound ends the loop if the layer keeps starting timelines.
        for (int guard = 0; guard < 40; ++guard) {
            const std::string now = layer->runningTimelineName();
            // "none" stands for an idle screen. The entry is erased before the tap so it is used
            // once, and the loop then reads the timeline again because the tap may have changed
            // it.
            if (!taps.empty() && taps.front() == (now.empty() ? "none" : now)) {
                taps.erase(taps.begin());
                layer->tap();
                continue;
            }
            // Checked after the taps, or a tap meant for the idle screen would never be made.
            if (now.empty()) break;
            complete(layer, now);
            finished.push_back(now);
        }
        EXPECT_TRUE(taps.empty());
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(layer->getTapState(), c.state);
        EXPECT_FALSE(layer->hasLeft());
        // The tap that leaves: silently, to the record's page, without the indicator.
        const int clicksBefore = clicks();
        layer->tap();
        EXPECT_TRUE(layer->hasLeft());
        EXPECT_EQ(WebScene::_accessUrl, "mypage/index");
        EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
        EXPECT_EQ(clicks(), clicksBefore);
        EXPECT_FALSE(progress);
        frame();
        EXPECT_EQ(battle->count("deleteAll"), 1);  // the scene's exit
    }
}

TEST_F(DeepDungeonResultTest, CardIdsThatAreNotDigitsAreNeverAskedFor) {
    DeepDungeonResultLayer* layer = screen(
        R"({"MY_CARD_ID":"100421,../../AppData/post.plist,12a","error_cd":100000,"IS_DEEP":true,"MY_ALIVES":"111"})");
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(asked("phtml/sp/image/card/ss/100421.png"));
    for (const std::string& name : picturesAsked()) {
        EXPECT_EQ(name.find(".."), std::string::npos) << name;
        EXPECT_EQ(name.find("12a"), std::string::npos) << name;
    }
    // A refused id is a picture that cannot be loaded: the slot shows no texture.
    auto* sprite = dynamic_cast<engine::Sprite*>(layer->getUnitNode1()->getChildByTag(0));
    EXPECT_EQ(sprite->getTexture(), nullptr);
}

TEST_F(DeepDungeonResultTest, TouchesAreClaimedAndOnlyTheirEndTaps) {
    DeepDungeonResultLayer* layer = screen(deep(R"("GET_STARS":1,"BEFORE_HIGH_STARS":1)"));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(engine::TouchDispatcher::shared().isRegistered(layer));
    EXPECT_TRUE(layer->onTouchBegan(nullptr));
    layer->onTouchMoved(nullptr);
    EXPECT_EQ(layer->getTapState(), 0);
    // The touches carry no object, so the handlers have to work without reading a position.
    layer->onTouchEnded(nullptr);  // state 0, not new, no area: "star1"
    EXPECT_EQ(layer->getTapState(), 2);
    EXPECT_EQ(layer->runningTimelineName(), "star1");
}

}  // namespace
