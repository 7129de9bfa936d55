/*
 * Checks the cards of the item pages, their pop-ups, and the first-clear, reward and friend pages,
 * mostly on a scene opened from a prepared reply. A page's "start" turns its first card, and each
 * finished card asks the page for the next. A new unit or piece of equipment holds this chain
 * until its pop-up has ended and the card has closed. Once the cards are used up the page goes to
 * "wait". The last test checks, without a scene, how ids and paths from the reply become picture
 * names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RefArray.h"
#include "engine/gfx/Sprite.h"
#include "engine/text/TextLabel.h"
#include "result/BRDetailLayer.h"
#include "result/BREquipAndRecipeLayer.h"
#include "result/BREquipDetailLayer.h"
#include "result/BREquipNode.h"
#include "result/BRFirstClearLayer.h"
#include "result/BRFriendLayer.h"
#include "result/BRHeaderLayer.h"
#include "result/BRMateNode.h"
#include "result/BRRecipeNode.h"
#include "result/BRRewardLayer.h"
#include "result/BRUnitAndMateLayer.h"
#include "result/BRUnitDetailLayer.h"
#include "result/BRUnitNode.h"
#include "result/BattleResultLayer.h"
#include "result/ResultPages.h"
#include "result/ResultTestSupport.h"

namespace {

// The fixed text ends with a comma, so at least one member has to follow.
std::string quest(const std::string& members) {
    return R"({"error_cd":100000,"STAGE_NAME":"Ember Vault","RESULT_URL":"mypage/index","RESULT_URL2":"friend/request_done",)" +
           members + "}";
}

// Seven unit cards (the third new), three materials, a new piece of equipment and a recipe.
std::string richItems() {
    // The result has ten cards on the unit-and-mate page and two on the equip-and-recipe page.
    // Reply keys count from 1 while cards count from 0, so CARD_ID3 is the card at index 2.
    std::string members = R"("CARD_NUM":7,"MATE_NUM":3,"EQ_NUM":1,"RECIPE_NUM":1,)";
    for (int i = 1; i <= 7; ++i) {
        members += "\"CARD_ID" + std::to_string(i) + "\":" + std::to_string(100420 + i) + ",";
        members += "\"CARD_NAME" + std::to_string(i) + "\":\"Unit " + std::to_string(i) + "\",";
        members += "\"CARD_RARE" + std::to_string(i) + "\":3,";
    }
    // The second material is new as well, and the third has the id -1 but still counts as one of
    // the three cards.
    members += R"("CARD_IS_NEW3":1,"MATE_ID1":5002,"MATE_NUM1":12,"MATE_ID2":5011,"MATE_IS_NEW2":1,"MATE_ID3":-1,)";
    // A rarity of 7 for the equipment goes beyond the five stars a unit can show.
    members += R"("EQ_ID1":7030,"EQ_IS_NEW1":1,"EQ_NAME1":"Cinder Buckler","EQ_RARE1":7,"RECIPE_ID1":8004)";
    return members;
}

class ResultCardsTest : public ResultSceneTest {
protected:
    // Null when no scene opened or its result layer is not the quest's.
    BattleResultLayer* openDriver(const std::string& reply) {
        BattleResultScene* s = open(reply);
        return s ? dynamic_cast<BattleResultLayer*>(s->getResultLayer()) : nullptr;
    }
    // The first item page of the result, its "start" not yet finished.
    template <class Page>
    Page* itemPage(const std::string& reply) {
        // Ends the pages in front of the wanted one. Three steps reach the start, unit-and-mate
        // and equip-and-recipe pages; a result without the wanted page gives null.
        BattleResultLayer* driver = openDriver(reply);
        if (!driver) return nullptr;
        complete(driver->getHeader(), "start");
        for (int i = 0; i < 3 && driver->currentPage(); ++i) {
            if (auto* page = dynamic_cast<Page*>(driver->currentPage())) return page;
            complete(driver->currentPage(), "end");
        }
        return nullptr;
    }
    // Turns the card as the file's time would: "change", then "after" with its call-back.
    static void turn(BRNode* card) {
        // The order matters: a new card opens its pop-up when "change" ends, while a card that is
        // not new asks for the next one only after "after".
        complete(card, "change");
        complete(card, "after");
    }
};

TEST_F(ResultCardsTest, CardsTakeThePictureOfTheirKind) {
    struct Case {
        const char* name;
        // Lambdas without a capture turn into plain function pointers, so one table can hold the
        // makers of the four card types.
        BRNode* (*make)(const BattleResultData::getItemData&);
        int id;
        const char* picture;  // "" when nothing is asked for
    };
    // A missing id is treated differently by kind: the unit card asks for no picture at all, while
    // the material card still builds a name from it and asks for "-1.png".
    const Case cases[] = {
        {"unit",
         [](const BattleResultData::getItemData& i) -> BRNode* { return BRUnitNode::createFromCcbiWithItemData(i); },
         100421, "phtml/sp/image/card/ss/100421.png"},
        {"unit without id",
         [](const BattleResultData::getItemData& i) -> BRNode* { return BRUnitNode::createFromCcbiWithItemData(i); },
         -1, ""},
        {"material",
         [](const BattleResultData::getItemData& i) -> BRNode* { return BRMateNode::createFromCcbiWithItemData(i); },
         5002, "phtml/sp/image/mate/ss/5002.png"},
        {"material without id",
         [](const BattleResultData::getItemData& i) -> BRNode* { return BRMateNode::createFromCcbiWithItemData(i); },
         -1, "phtml/sp/image/mate/ss/-1.png"},
        {"equipment",
         [](const BattleResultData::getItemData& i) -> BRNode* { return BREquipNode::createFromCcbiWithItemData(i); },
         7030, "phtml/sp/image/eq/ss/7030.png"},
        {"recipe",
         [](const BattleResultData::getItemData& i) -> BRNode* { return BRRecipeNode::createFromCcbiWithItemData(i); },
         8004, "phtml/sp/image/recipe/ss/8004.png"},
    };
    BattleResultLayer* driver = openDriver(quest(R"("FRIEND_FLG":1)"));
    ASSERT_NE(driver, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record of requests is emptied for each row, so pictures asked for by the scene or an
        // earlier card do not count.
        engine::Journal::shared().clear();
        BattleResultData::getItemData item;
        item.id = c.id;
        item.count = 1;
        BRNode* card = c.make(item);
        ASSERT_NE(card, nullptr);
        driver->addChild(card);
        std::vector<std::string> cardPictures;
        // Pictures that belong to the scene file itself are left out; the cards' own ones lie
        // under "phtml/".
        for (const std::string& name : picturesAsked())
            if (name.rfind("phtml/", 0) == 0) cardPictures.push_back(name);
        // An empty expected name stands for an empty list, so a request too many fails just as a
        // missing one does.
        EXPECT_EQ(cardPictures, *c.picture ? std::vector<std::string>{c.picture} : std::vector<std::string>{});
        // Not new: no badge.
        EXPECT_EQ(card->getNewSprite()->getOpacity(), 0);
        // Taken off again so that the cards do not pile up on the driver.
        card->removeFromParent();
    }
}

TEST_F(ResultCardsTest, MaterialShowsItsCountAndEquipmentFillsTheGivenWidth) {
    BattleResultLayer* driver = openDriver(quest(R"("FRIEND_FLG":1)"));
    ASSERT_NE(driver, nullptr);
    BattleResultData::getItemData item;
    item.id = 5002;
    item.count = 12;
    item.isNew = true;
    BRMateNode* mate = BRMateNode::createFromCcbiWithItemData(item);
    driver->addChild(mate);
    EXPECT_EQ(mate->getCountLabel()->getString(), "x12");
    EXPECT_EQ(mate->getNewSprite()->getOpacity(), 255);  // new: the badge shows

    // The item is used again with a new id only; its count and its new flag stay as they were for
    // the material.
    item.id = 7030;  // a picture 50 pixels wide, in a sprite the file made 100 wide
    BREquipNode* equip = BREquipNode::createFromCcbiWithItemData(item);
    // Read before the card is added, because the picture loaded then may change the sprite's size.
    const float width = equip->getAfterSprite()->getContentSize().width;
    driver->addChild(equip);
    // With the file's width of 100 and a picture of 50 the scale is 2, so the picture fills the
    // width that was drawn for it.
    EXPECT_FLOAT_EQ(equip->getAfterSprite()->getScaleX(), width / 50.0f);
    item.id = 7999;  // no such picture: no texture, unscaled
    BREquipNode* missing = BREquipNode::createFromCcbiWithItemData(item);
    driver->addChild(missing);
    EXPECT_EQ(missing->getAfterSprite()->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(missing->getAfterSprite()->getScaleX(), 1.0f);
}

TEST_F(ResultCardsTest, CardsLieInRowsOfFiveInTheirOwnContainers) {
    auto* page = itemPage<BRUnitAndMateLayer>(quest(richItems()));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getFirstCards()->count(), 7u);
    ASSERT_EQ(page->getSecondCards()->count(), 3u);
    // The step is 120 both ways and a row holds five, so card 5 starts the second row at (0,
    // -120); y goes down as rows are added.
    const engine::Vec2 units[] = {{0, 0}, {120, 0}, {240, 0}, {360, 0}, {480, 0}, {0, -120}, {120, -120}};
    for (size_t i = 0; i < 7; ++i) {
        auto* card = page->getFirstCards()->atAs<BRNode>(i);
        EXPECT_EQ(card->getPosition(), units[i]) << i;
        EXPECT_EQ(card->getIndex(), i);
        EXPECT_EQ(card->getParent(), page->getFirstContainer());
    }
    // Materials begin at (0, 0) again, because their places are counted inside their own container
    // and do not follow on from the seven units.
    const engine::Vec2 mates[] = {{0, 0}, {120, 0}, {240, 0}};
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(page->getSecondCards()->atAs<BRNode>(j)->getPosition(), mates[j]) << j;
        EXPECT_EQ(page->getSecondCards()->atAs<BRNode>(j)->getParent(), page->getSecondContainer());
    }
    // Only the page's own "start" turns the first card.
    EXPECT_EQ(page->getNextPosition(), 0);
    complete(page, "start");
    // The position names the card after the one that is turning: it is 1 while card 0 runs
    // "change".
    EXPECT_EQ(page->getNextPosition(), 1);
    EXPECT_EQ(running(page->cardAt(0)), "change");
}

TEST_F(ResultCardsTest, NewCardsWaitForTheirPopUpAndTheLastCardLeadsToWait) {
    auto* page = itemPage<BRUnitAndMateLayer>(quest(richItems()));
    ASSERT_NE(page, nullptr);
    complete(page, "start");
    // Two cards that are not new ask for the next one from their call-back.
    turn(page->cardAt(0));
    // Card 0 is done and card 1 is already turning, so the position is one ahead again.
    EXPECT_EQ(page->getNextPosition(), 2);
    turn(page->cardAt(1));
    EXPECT_EQ(page->getNextPosition(), 3);
    // The third is new: its pop-up opens on the page and nothing more turns.
    BRNode* fresh = page->cardAt(2);
    // Even with "after" ended, a new card does not ask for the next one; the position has to stay
    // at 3.
    turn(fresh);
    EXPECT_EQ(page->getNextPosition(), 3);
    BRDetailLayer* popUp = fresh->getDetailLayer();
    ASSERT_NE(popUp, nullptr);
    // The pop-up hangs on the page and not on the card, so it is the page that takes it off when
    // it ends.
    EXPECT_EQ(popUp->getParent(), page);
    EXPECT_EQ(soundsQueued("sounds/web/se/popup.mp3"), 1);
    auto* unit = dynamic_cast<BRUnitDetailLayer*>(popUp);
    ASSERT_NE(unit, nullptr);
    // The card at index 2 must open the record numbered 3 in the reply.
    EXPECT_EQ(unit->getUnitData().name, "Unit 3");
    // Its close: the click, "end"; the page removes it and closes the card; the card's end
    // turns the next one.
    const int clicksBefore = clicks();
    unit->onPressButtonToUnitDetail(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    complete(popUp, "end");
    EXPECT_EQ(popUp->getParent(), nullptr);
    EXPECT_EQ(fresh->getDetailLayer(), popUp);  // kept by its card, not dangling
    // The card closes only after its pop-up is gone, and the chain goes on only when this "end"
    // has finished too.
    EXPECT_EQ(running(fresh), "end");
    complete(fresh, "end");
    EXPECT_EQ(page->getNextPosition(), 4);
    // Cards 3 to 6 are the remaining units and 7 to 9 the materials. The material at index 8 is
    // new, yet the chain goes past it with no pop-up to close; otherwise the page would not reach
    // "wait".
    for (int i = 3; i < 10; ++i) turn(page->cardAt(i));
    EXPECT_EQ(page->getNextPosition(), 10);
    EXPECT_EQ(page->runningTimelineName(), "wait");
    // The button: the click and "end", whatever the cards do.
    page->onPressButtonToUnitAndMate(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    // The running timeline changes from "wait" to "end" through the button alone.
    EXPECT_EQ(page->runningTimelineName(), "end");
}

TEST_F(ResultCardsTest, MaterialsAloneTurnFromTheFirstMaterial) {
    auto* page = itemPage<BRUnitAndMateLayer>(quest(R"("MATE_NUM":1,"MATE_ID1":5002,"FRIEND_FLG":1)"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getFirstCards()->count(), 0u);
    complete(page, "start");
    // With no units the chain must begin in the second list, or the page would have nothing to
    // turn and the material would stay covered.
    EXPECT_EQ(running(page->getSecondCards()->atAs<BRNode>(0)), "change");
}

TEST_F(ResultCardsTest, EquipmentPopUpShowsItsStarsAndClosesSilently) {
    auto* page = itemPage<BREquipAndRecipeLayer>(quest(richItems()));
    ASSERT_NE(page, nullptr);
    complete(page, "start");
    // Equipment comes before the recipe on this page, so card 0 is the buckler, which is marked as
    // new.
    BRNode* equip = page->cardAt(0);
    turn(equip);
    auto* popUp = dynamic_cast<BREquipDetailLayer*>(equip->getDetailLayer());
    ASSERT_NE(popUp, nullptr);
    // Equipment has its own row of stars: all seven show for a rarity of 7, where a unit's pop-up
    // stops at five.
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(popUp->label("_rareStar" + std::to_string(k))->isVisible()) << k;
    EXPECT_EQ(popUp->label("_name")->getString(), "Cinder Buckler");
    const int clicksBefore = clicks();
    popUp->onPressButtonToEquipDetail(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    // Closing this pop-up plays no click, unlike closing the one for a unit.
    EXPECT_EQ(clicks(), clicksBefore);
    EXPECT_EQ(running(popUp), "end");
}

TEST_F(ResultCardsTest, StarsShowAsManyAsTheRarity) {
    struct Case {
        int rarity;
        int shown;
    };
    // The number shown is kept between 0 and 5: a rarity of 7 shows five stars and -2 shows none.
    const Case cases[] = {{0, 0}, {3, 3}, {7, 5}, {-2, 0}};
    BattleResultLayer* driver = openDriver(quest(R"("FRIEND_FLG":1)"));
    ASSERT_NE(driver, nullptr);
    for (const Case& c : cases) {
        BattleResultData::unitData unit;
        unit.cardId = 100421;
        unit.rare = c.rarity;
        BRUnitDetailLayer* popUp = BRUnitDetailLayer::createFromCcbiWithData(unit);
        ASSERT_NE(popUp, nullptr);
        driver->addChild(popUp);
        // Visible stars are summed, so the check is on their number and not on which of them are
        // lit.
        int shown = 0;
        for (int k = 0; k < BRUnitDetailLayer::kStars; ++k)
            shown += popUp->label("_rareStar" + std::to_string(k))->isVisible();
        EXPECT_EQ(shown, c.shown) << c.rarity;
        // Removed before the next rarity, so each pop-up is alone on the driver.
        popUp->removeFromParent();
    }
}

TEST_F(ResultCardsTest, NewCardWithoutARecordShowsTheNotFoundRecordAndMovesOn) {
    auto* page =
        itemPage<BRUnitAndMateLayer>(quest(R"("CARD_NUM":1,"CARD_ID1":100421,"CARD_IS_NEW1":1,"FRIEND_FLG":1)"));
    ASSERT_NE(page, nullptr);
    complete(page, "start");
    BRNode* card = page->cardAt(0);
    // Ending "change" is enough to open the pop-up of a new card; "after" is not needed for it.
    complete(card, "change");
    auto* popUp = dynamic_cast<BRUnitDetailLayer*>(card->getDetailLayer());
    ASSERT_NE(popUp, nullptr);
    // The reply's card has no name key: the record holds only the id and empty texts.
    EXPECT_EQ(popUp->label("_name")->getString(), "");
    // The pop-up's end is completed directly, without its button, and the page reacts in the same
    // way.
    complete(popUp, "end");
    // No card follows this one, so its end takes the page to "wait" and not to another turn.
    complete(card, "end");
    EXPECT_EQ(page->runningTimelineName(), "wait");
}

TEST_F(ResultCardsTest, ReplacedPopUpIsReleasedAndRemovedOnlyFromAParent) {
    auto* page = itemPage<BRUnitAndMateLayer>(quest(richItems()));
    ASSERT_NE(page, nullptr);
    // The third unit, which is new. Its timeline is completed directly, so the page's own "start"
    // is not needed here.
    BRNode* card = page->cardAt(2);
    complete(card, "change");
    // The test takes its own share of the pop-up, so the object outlives its replacement and its
    // count can still be read.
    engine::RefPtr<BRDetailLayer> first(card->getDetailLayer());
    ASSERT_TRUE(first);
    complete(first.get(), "end");  // the page takes it off
    EXPECT_EQ(first->getParent(), nullptr);
    complete(card, "change");  // turned again: a new pop-up replaces the first
    EXPECT_NE(card->getDetailLayer(), first.get());
    frame();                           // the autorelease pool lets go of its share
    EXPECT_EQ(first->refCount(), 1u);  // only this test holds it now
    // The replacement must be on the page like the first one, although the first had already lost
    // its parent when it was replaced.
    EXPECT_EQ(card->getDetailLayer()->getParent(), page);
}

// --- First clear, reward, friend

TEST_F(ResultCardsTest, FirstClearAndRewardPagesShowTheRecord) {
    // The two pages are built directly and added to the driver, so they can be checked without
    // playing the sequence up to them. The reward's picture path leads upwards, the first clear's
    // does not.
    BattleResultLayer* driver = openDriver(quest(
        R"("IS_FIRST_CLEAR":true,"FIRST_CLEAR_TEXT":"First clear!","FIRST_CLEAR_ITEM_PATH":"images/items/medal.png",)"
        R"("EVENT_REWARD_NUM":1,"EVENT_REWARD_POINT_TEXT1":"+120","EVENT_REWARD_ITEM_TEXT1":"Shard",)"
        R"("EVENT_REWARD_ITEM_PATH1":"../../AppData/post.plist","FRIEND_FLG":1)"));
    ASSERT_NE(driver, nullptr);
    auto* first = BRFirstClearLayer::createFromCcbi();
    driver->addChild(first);
    EXPECT_EQ(first->getMessageLabel()->getString(), "First clear!");
    // The reply's path is taken as relative and put under "phtml/".
    EXPECT_TRUE(asked("phtml/images/items/medal.png"));
    EXPECT_NE(first->getItemSprite()->getTexture(), nullptr);
    EXPECT_FALSE(first->getEpisodeSprite()->isVisible());  // no next episode

    // Index 0 reads the reply's keys that end in 1.
    auto* reward = BRRewardLayer::createFromCcbiWithIndex(0);
    // The scene file's own texture, noted before the page is added, because that is when the
    // reply's picture would replace it.
    engine::Texture* drawn = reward->getItemSprite()->getTexture();
    driver->addChild(reward);
    EXPECT_EQ(reward->getMessageLabel()->getString(), "+120");
    EXPECT_EQ(reward->getItemMessageLabel()->getString(), "Shard");
    // A path that climbs out of "phtml/" is never asked for: the sprite stays as drawn.
    for (const std::string& name : picturesAsked()) EXPECT_EQ(name.find(".."), std::string::npos) << name;
    EXPECT_EQ(reward->getItemSprite()->getTexture(), drawn);
    const int clicksBefore = clicks();
    reward->onPressButtonToNext(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    first->onPressButtonToFirstClear(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    // Each of the two buttons counts one click and starts the "end" of its own page.
    EXPECT_EQ(clicks(), clicksBefore + 2);
    EXPECT_EQ(running(reward), "end");
    EXPECT_EQ(running(first), "end");
}

TEST_F(ResultCardsTest, FriendPageStartsInTheStateOfTheFlags) {
    struct Case {
        int flag;
        bool hisFull, myFull;
        const char* timeline;
    };
    // Only flag 0 looks at the friend lists: his being full gives start_3, mine alone start_2, and
    // neither start_1. Flag 1 gives start_4 even when both are full, and flag 2 gives start_5.
    const Case cases[] = {
        {0, true, true, "start_3"},  // his full list is checked first
        {0, true, false, "start_3"},   {0, false, true, "start_2"},
        {0, false, false, "start_1"},  {1, true, true, "start_4"},
        {2, false, false, "start_5"},  {3, false, false, "start_4"},  // unknown: decided, no request offered
        {-1, false, false, "start_4"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(BRFriendLayer::startTimeline(c.flag, c.hisFull, c.myFull), c.timeline) << c.flag;

    // Flag 3 is not a known value, so the page built from this reply must open with start_4, as
    // the table above says. The number in FRIEND_CARD_COMMAND2 matches the label commandName2.
    BattleResultLayer* driver = openDriver(quest(
        R"("FRIEND_NAME":"Wren","FRIEND_LEVEL":44,"FRIEND_FLG":3,"FRIEND_CARD_ID":100421,"FRIEND_CARD_NAME":"Wren",)"
        R"("FRIEND_CARD_COMMAND2":"Ember Lance","FRIEND_CARD_LEADER_SKILL_BODY":"Party HP +6%")"));
    ASSERT_NE(driver, nullptr);
    auto* page = BRFriendLayer::createFromCcbi();
    driver->addChild(page);
    EXPECT_EQ(running(page), "start_4");
    EXPECT_EQ(page->label("userName")->getString(), "Wren");
    EXPECT_EQ(page->label("userLevel")->getString(), "44");
    EXPECT_EQ(page->label("commandName2")->getString(), "Ember Lance");
    EXPECT_EQ(page->label("unitDetail")->getString(), "Party HP +6%");
    EXPECT_TRUE(asked("phtml/sp/image/card/ss/100421.png"));
    // The friend button does not leave.
    page->onPressButtonToFriend(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(running(page), "end");
    // The last request is still the one that opened the result, so only the page's timeline has
    // moved.
    EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_RESULT_SCENE);
}

TEST_F(ResultCardsTest, SendAndCancelLeaveWithTheirPage) {
    struct Case {
        bool send;
        const char* page;
    };
    // Sending leads to RESULT_URL2 and cancelling to RESULT_URL.
    for (const Case& c : {Case{true, "friend/request_done"}, Case{false, "mypage/index"}}) {
        SCOPED_TRACE(c.page);
        // Leaving uses up the scene, and the deletion is counted from zero, so each choice gets a
        // scene of its own.
        TearDown();
        SetUp();
        BattleResultLayer* driver = openDriver(quest(R"("FRIEND_FLG":0)"));
        ASSERT_NE(driver, nullptr);
        auto* page = BRFriendLayer::createFromCcbi();
        driver->addChild(page);
        const int clicksBefore = clicks();
        if (c.send)
            page->onPressButtonToSend(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
        else
            page->onPressButtonToCancel(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
        EXPECT_EQ(clicks(), clicksBefore + 1);
        EXPECT_EQ(WebScene::_accessUrl, c.page);
        // Counted with no frame in between: the battle data is deleted while the button is handled
        // and not only when the scene exits later.
        EXPECT_EQ(battle->count("deleteAll"), 1);
        EXPECT_TRUE(progress);
        EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
    }
}

TEST(ResultPages, PathsFromTheReplyStayUnderPhtmlAndCardIdsAreDigits) {
    struct Case {
        const char* relative;
        const char* picture;
    };
    // Accepted paths get the "phtml/" prefix. An empty result means no picture, and it is given
    // for an empty path, a ".." at the front or further in, a leading slash, a drive letter and
    // backslashes.
    const Case paths[] = {
        {"images/items/medal.png", "phtml/images/items/medal.png"},
        {"../secret.png", ""},
        {"img/../../post.plist", ""},
        {"/etc/passwd", ""},
        {"C:evil.png", ""},
        {"img\\\\evil.png", ""},
        {"", ""},
    };
    for (const Case& c : paths) EXPECT_EQ(ResultPages::replyPicture(c.relative), c.picture) << c.relative;
    // The first field holds a card id here. Digits alone are accepted, so a sign, a letter, a
    // slash or an empty id gives no picture name.
    const Case ids[] = {
        {"100421", "phtml/sp/image/card/ss/100421.png"}, {"", ""}, {"10/../x", ""}, {"-5", ""}, {"12a", ""},
    };
    for (const Case& c : ids) EXPECT_EQ(ResultPages::cardPicture(c.relative), c.picture) << c.relative;
}

}  // namespace
