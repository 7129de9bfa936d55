/*
 * Drives the draw scene end to end on scripted server replies, from the door through an optional
 * direction and an opening to a result page that steps through the units and then leaves for the
 * web hub. Tests give the JSON to open, press buttons by calling the layers' handlers, let
 * timelines run with play, and check the contents-layer stack, the vibration count and the hub's
 * URL. The reply has to be set before the scene is opened. Scene URLs are static, so the fixture
 * sets the draw path again for each run. Tests that loop over cases tear the fixture down and set
 * it up again between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FeatureTestSupport.h"
#include "engine/core/RefArray.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Control.h"
#include "feature/GachaData.h"
#include "feature/GachaDirectionLayer.h"
#include "feature/GachaLayer.h"
#include "feature/GachaOpenLayer.h"
#include "feature/GachaResultLayer.h"
#include "feature/GachaScene.h"

namespace {

// Serves as both the scene's access URL and the key of the scripted reply, so the two have to stay
// equal for the scene to get its answer.
constexpr const char* kPath = "gacha/draw/3";

// Three units of rarity 4, 3 and 2 behind door 1, direction 1 and opening 1.
const char* kThreeUnits = R"({"error_cd":100000,"UNIT_CNT":3,"EFFECT_ID1":1,"EFFECT_ID2":1,"EFFECT_ID3":1,
    "RESULT_URL":"/feature/after/gacha",
    "CARD_ID1":100322,"RARE1":4,"ATTRI1":3,"NAME1":"Brom","IS_NEW1":true,"COST1":14,"HP1":2410,"ATK1":355,
    "DEF1":380,"RE1":90,"SPD1":96,"COMMAND_NAME1_1":"Slash","COMMAND_NAME4_1":"Guard","COMMAND_LEADER1":"Stoneskin",
    "MESSAGE1":"a\\nb",
    "CARD_ID2":100415,"RARE2":3,"ATTRI2":1,"NAME2":"Seren",
    "CARD_ID3":100508,"RARE3":2,"ATTRI3":2,"NAME3":"Odo"})";

// Fixture with a deliberately partial pack: doors 1 and 2, direction 1 and openings 1 and 2. Tests
// of unreadable files depend on door 3 and direction 2 being absent, so adding them here would
// change what those tests exercise.
class GachaSceneTest : public FeatureTest {
protected:
    // The base set-up comes first because it prepares the server, the device and the scene manager
    // that the lines after it build on.
    void SetUp() override {
        FeatureTest::SetUp();
        usePackagedAssets({"ccbi/gacha/GachaLayer_1.ccbi", "ccbi/gacha/GachaLayer_2.ccbi",
                           "ccbi/gacha/GachaDirectionLayer_1.ccbi", "ccbi/gacha/GachaOpenLayer_1.ccbi",
                           "ccbi/gacha/GachaOpenLayer_2.ccbi", "ccbi/gacha/GachaResultLayer.ccbi",
                           "ccbi/gacha/GachaMaskLayer.ccbi", "images/common/empty.png",
                           "phtml/img/swf/gacha/rare_3.png", "phtml/img/swf/gacha/rare_4.png",
                           "phtml/img/swf/gacha/attri_1.png", "phtml/img/swf/gacha/attri_3.png",
                           "phtml/sp/image/card/flash/100322.png", "phtml/sp/image/card/flash/100415.png",
                           "phtml/sp/image/card/flash/100508.png"});
        GachaScene::registerScenes(SceneManager::sharedManager());
        GachaScene::_accessUrl = kPath;
    }

    // The reply is queued before the scene is replaced, since the scene posts its request once it
    // opens. Two frames let the reply arrive. The result is null if another kind of scene is
    // running by then.
    GachaScene* open(const std::string& json) {
        answer(kPath, json);
        SceneManager::sharedManager()->replace(scene_def::GACHA_SCENE);
        frame(2);
        return running<GachaScene>();
    }

    // The contents-layer stack by kind, bottom first.
    static std::vector<std::string> stack(const GachaScene* scene) {
        // Kinds are told apart by dynamic type. Whatever matches none of the four classes is
        // reported as "empty", which is how the bottom layer of the stack shows up.
        std::vector<std::string> kinds;
        for (engine::RefObject* object : *scene->getContentsLayerStack()) {
            if (dynamic_cast<GachaLayer*>(object))
                kinds.push_back("door");
            else if (dynamic_cast<GachaDirectionLayer*>(object))
                kinds.push_back("direction");
            else if (dynamic_cast<GachaOpenLayer*>(object))
                kinds.push_back("open");
            else if (dynamic_cast<GachaResultLayer*>(object))
                kinds.push_back("result");
            else
                kinds.push_back("empty");
        }
        return kinds;
    }
    // Keeps the expected names inside a call's parentheses. A bare braced list with commas would
    // be split into several arguments by the EXPECT_EQ macro.
    static std::vector<std::string> kinds(std::initializer_list<const char*> names) {
        return std::vector<std::string>(names.begin(), names.end());
    }
    // A missing sprite or texture gives an empty path, so a comparison fails with a readable
    // message instead of crashing.
    static std::string picture(const engine::Sprite* sprite) {
        return sprite && sprite->getTexture() ? sprite->getTexture()->path() : "";
    }
    // These four helpers call the handler directly and bypass the touch dispatcher and the
    // control's enabled state. A test about whether a button can be touched has to use tapAt
    // instead.
    static void next(GachaLayer* door) { door->onPressToNext(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE); }
    static void skip(GachaLayer* door) { door->onPressToSkip(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE); }
    static void next(GachaResultLayer* page) { page->onPressToNext(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE); }
    static void skip(GachaResultLayer* page) { page->onPressToSkip(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE); }
    static std::string label(const GachaResultLayer* page, const char* name) {
        engine::TextLabel* l = page->getLabel(name);
        return l ? l->getString() : "<none>";
    }
    // Counts journal entries for timelines named "end", adding 1 for each match. The result page
    // also runs an "end" when next changes the unit, so the number stands for door openings only
    // before that happens.
    int doorOpenings() const {
        int n = 0;
        for (const auto& e : engine::Journal::shared().find("scenefile", "runTimeline")) n += e.field("name") == "end";
        return n;
    }
};

// With nothing but the success code, the unit count falls back to 1 and no direction is planned,
// so the scene still opens on a working door.
TEST_F(GachaSceneTest, PostsItsPathAndBuildsTheDoorFromTheDefaultsOfABareReply) {
    GachaScene* scene = open(R"({"error_cd":100000})");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(sentTo(kPath).tag, std::string("POST ") + kPath);
    ASSERT_NE(scene->getGachaData(), nullptr);
    EXPECT_EQ(scene->getGachaData()->getUnitCnt(), 1);
    EXPECT_EQ(stack(scene), kinds({"empty", "door"}));
    EXPECT_EQ(scene->getFooterLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(music(), "sounds/web/bgm/gacha.mp3");
    EXPECT_FALSE(scene->hasDirection());
    EXPECT_TRUE(alertsIn(scene).empty());
}

// The failure has to be scripted before the replace, so this test cannot use open. No reply means
// no record, and the scene stays up with one alert.
TEST_F(GachaSceneTest, FailedTransferOffersARetry) {
    failTransfer(kPath);
    SceneManager::sharedManager()->replace(scene_def::GACHA_SCENE);
    frame(2);
    GachaScene* scene = running<GachaScene>();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(alertsIn(scene).size(), 1u);
    EXPECT_EQ(messageOf(alertsIn(scene)[0]), "ConnectionError_Retry");
    EXPECT_FALSE(scene->hasRecord());
}

TEST_F(GachaSceneTest, DrawStepsStackDoorDirectionOpenThenTheResultPage) {
    GachaScene* scene = open(kThreeUnits);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(stack(scene), kinds({"empty", "door"}));
    next(scene->getDoorLayer());
    EXPECT_EQ(stack(scene), kinds({"empty", "door", "direction"}));
    EXPECT_EQ(vibrations(), 1);  // the direction's entry
    // play(0.4f) runs 0.4 × 30 + 2 = 14 frames, enough for one step's timeline to finish but not
    // the next one's, so each stage of the stack can be checked separately.
    play(0.4f);                  // "default" ends: the opening, the door opens beneath it
    EXPECT_EQ(stack(scene), kinds({"empty", "door", "direction", "open"}));
    EXPECT_TRUE(scene->isOpenedLayer());
    EXPECT_EQ(scene->getDoorLayer()->runningTimelineName(), "end");
    play(0.4f);  // the opening calls for the result page
    // The result page takes the place of the direction and the opening, while the door stays
    // underneath because it was opened during the direction.
    EXPECT_EQ(stack(scene), kinds({"empty", "door", "result"}));
    EXPECT_EQ(vibrations(), 2);  // and unit 1, of rarity 4
}

// With direction 0 there is nothing to play before the page, so skip bypasses the opening too. The
// door leaves the stack without running its "end", and the page is there with no frames in
// between.
TEST_F(GachaSceneTest, SkipWithoutDirectionShowsTheFirstPageAtOnce) {
    GachaScene* scene = open(R"({"error_cd":100000,"UNIT_CNT":1,"EFFECT_ID2":0,"CARD_ID1":100322,"RARE1":2})");
    skip(scene->getDoorLayer());
    EXPECT_EQ(stack(scene), kinds({"empty", "result"}));
    EXPECT_EQ(doorOpenings(), 0);
    EXPECT_FALSE(scene->isOpenedLayer());
    EXPECT_EQ(vibrations(), 0);
}

TEST_F(GachaSceneTest, NextWithoutDirectionOpensAtOnceAndNeverVibratesBeforeThePage) {
    GachaScene* scene = open(R"({"error_cd":100000,"UNIT_CNT":1,"CARD_ID1":100322,"RARE1":2})");
    next(scene->getDoorLayer());
    EXPECT_EQ(stack(scene), kinds({"empty", "door", "open"}));
    play(0.4f);
    // Without a direction the door was not kept open beneath, so it goes together with the opening
    // and only the page remains above the bottom layer.
    EXPECT_EQ(stack(scene), kinds({"empty", "result"}));
    EXPECT_EQ(vibrations(), 0);
}

TEST_F(GachaSceneTest, ThreeUnitsByNextAndBySkip) {
    for (bool bySkip : {false, true}) {
        SCOPED_TRACE(bySkip ? "skip" : "next");
        // The framework has already called SetUp, so each pass tears down first. The calls stay
        // paired, and the framework's own final TearDown matches the last SetUp here.
        TearDown();
        SetUp();
        GachaScene* scene = open(kThreeUnits);
        skip(scene->getDoorLayer());  // the direction plays, as next would
        EXPECT_EQ(stack(scene), kinds({"empty", "door", "direction"}));
        // 32 frames carry the scene through both the direction and the opening to the result page.
        play(1.0f);
        GachaResultLayer* page = scene->getResultLayer();
        ASSERT_NE(page, nullptr);
        const char* change = bySkip ? "end_skip" : "end";
        // Three units need two changes: presses at index 0 and 1 move on to the next unit, and the
        // press at index 2 leaves. Next and skip differ only in the timeline that covers the
        // change.
        for (int unit = 0; unit < 2; ++unit) {
            EXPECT_EQ(page->getUnitIndex(), unit);
            bySkip ? skip(page) : next(page);
            EXPECT_EQ(page->runningTimelineName(), change);
            play(0.3f);
        }
        EXPECT_EQ(page->getUnitIndex(), 2);
        EXPECT_EQ(label(page, "nameLabel"), "Odo");
        // The first unit's card is read from getUnit0Sprite, but after two changes the current
        // card is in getUnit1Sprite.
        EXPECT_TRUE(endsWith(picture(page->getUnit1Sprite()), "card/flash/100508.png"));
        EXPECT_FALSE(leftForTheHub());
        bySkip ? skip(page) : next(page);
        EXPECT_TRUE(leftForTheHub());
        EXPECT_EQ(WebScene::_accessUrl, "/feature/after/gacha");
    }
}

// One page object shows the units in turn, so values set for one unit must be replaced or hidden
// for the next.
TEST_F(GachaSceneTest, EachUnitShowsItsCardRarityAndParameters) {
    GachaScene* scene = open(kThreeUnits);
    skip(scene->getDoorLayer());
    play(1.0f);
    GachaResultLayer* page = scene->getResultLayer();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(endsWith(picture(page->getUnit0Sprite()), "card/flash/100322.png"));
    EXPECT_EQ(label(page, "rareLabel"), "\u2605\u2605\u2605\u2605");
    EXPECT_TRUE(endsWith(picture(page->getRareTextSprite()), "gacha/rare_4.png"));
    EXPECT_TRUE(endsWith(picture(page->getAttriSprite()), "gacha/attri_3.png"));
    EXPECT_TRUE(page->getNewSprite()->isVisible());
    EXPECT_EQ(label(page, "costLabel"), "14");
    EXPECT_EQ(label(page, "hpLabel"), "2410");
    EXPECT_EQ(label(page, "atkLabel"), "355");
    EXPECT_EQ(label(page, "defLabel"), "380");
    EXPECT_EQ(label(page, "reLabel"), "90");
    EXPECT_EQ(label(page, "spdLabel"), "96");
    // In the reply's key the first number is the command slot and the second the unit, so
    // COMMAND_NAME4_1 fills label 4 for unit 1.
    EXPECT_EQ(label(page, "commandNameLabel1"), "Slash");
    EXPECT_EQ(label(page, "commandNameLabel4"), "Guard");
    EXPECT_EQ(label(page, "leaderSkillNameLabel"), "Stoneskin");
    // The raw string holds an escaped backslash, so the decoded JSON contains a backslash followed
    // by the letter n. The page turns that pair into a real line break.
    EXPECT_EQ(label(page, "messageLabel"), "a\nb");
    const int afterFirst = vibrations();
    EXPECT_EQ(afterFirst, 2);  // direction, then rarity 4

    next(page);
    play(0.3f);  // rarity 3: its picture, no vibration
    EXPECT_TRUE(endsWith(picture(page->getRareTextSprite()), "gacha/rare_3.png"));
    EXPECT_EQ(label(page, "rareLabel"), "\u2605\u2605\u2605");
    // The second unit has no IS_NEW2 in the reply, so the mark shown for the first unit has to
    // disappear again.
    EXPECT_FALSE(page->getNewSprite()->isVisible());
    EXPECT_EQ(vibrations(), afterFirst);
    next(page);
    play(0.3f);  // rarity 2: the empty picture
    EXPECT_TRUE(endsWith(picture(page->getRareTextSprite()), "images/common/empty.png"));
    EXPECT_EQ(vibrations(), afterFirst);
}

TEST_F(GachaSceneTest, RarityTextAndPictures) {
    EXPECT_EQ(GachaResultLayer::rarityText(0), "");
    EXPECT_EQ(GachaResultLayer::rarityText(-2), "");
    EXPECT_EQ(GachaResultLayer::rarityText(2), "\u2605\u2605");
    // A huge rarity is capped at kMaxStars instead of building an enormous string. The size is in
    // bytes and a star takes several in UTF-8, hence the multiplication.
    EXPECT_EQ(GachaResultLayer::rarityText(2147483647).size(), GachaResultLayer::kMaxStars * std::string("\u2605").size());
    EXPECT_EQ(GachaResultLayer::rarityPicture(2), "images/common/empty.png");
    EXPECT_EQ(GachaResultLayer::rarityPicture(3), "phtml/img/swf/gacha/rare_3.png");
    EXPECT_EQ(GachaResultLayer::cardPicture(7), "phtml/sp/image/card/flash/7.png");
    EXPECT_EQ(GachaResultLayer::attributePicture(4), "phtml/img/swf/gacha/attri_4.png");
}

// Each step can be requested more than once, by a double press or by a timeline ending after a
// direct call. Repeated or late requests must not stack a second layer, vibrate again or reopen
// the door.
TEST_F(GachaSceneTest, EachStepActsOnce) {
    GachaScene* scene = open(kThreeUnits);
    next(scene->getDoorLayer());
    next(scene->getDoorLayer());
    skip(scene->getDoorLayer());
    scene->nextDirectionLayer();
    EXPECT_EQ(stack(scene), kinds({"empty", "door", "direction"}));
    EXPECT_EQ(vibrations(), 1);
    scene->nextOpenLayer();
    scene->nextOpenLayer();
    EXPECT_EQ(stack(scene), kinds({"empty", "door", "direction", "open"}));
    EXPECT_EQ(doorOpenings(), 1);
    scene->nextResultLayer();
    scene->nextResultLayer();
    EXPECT_EQ(stack(scene), kinds({"empty", "door", "result"}));
    play(1.0f);  // the direction's and the opening's own ends ask again
    scene->nextDirectionLayer();
    scene->nextOpenLayer();
    EXPECT_EQ(stack(scene), kinds({"empty", "door", "result"}));
}

TEST_F(GachaSceneTest, TheDoorBelowTheResultPageTakesNoTaps) {
    GachaScene* scene = open(kThreeUnits);
    next(scene->getDoorLayer());
    play(1.0f);
    ASSERT_EQ(stack(scene), kinds({"empty", "door", "result"}));
    GachaLayer* door = scene->getDoorLayer();
    ASSERT_NE(door, nullptr);
    // Looks up the door's control by tag within the door's own subtree, because the page above it
    // has a control with tag 1 as well.
    auto* doorNext = dynamic_cast<engine::Control*>(findTag(door, 1));
    ASSERT_NE(doorNext, nullptr);
    EXPECT_FALSE(doorNext->isEnabled());
    EXPECT_FALSE(dynamic_cast<engine::Control*>(findTag(door, 2))->isEnabled());
    // A finger on the page's next button: the page changes unit, the door does nothing.
    GachaResultLayer* page = scene->getResultLayer();
    // Goes through the touch dispatcher, so a door button still enabled underneath could compete
    // for the same tap. The "end" timeline shows that the page's next button answered.
    tapAt(findTag(page, 1));
    EXPECT_EQ(page->runningTimelineName(), "end");
    play(0.3f);
    EXPECT_EQ(page->getUnitIndex(), 1);
}

TEST_F(GachaSceneTest, ButtonsWaitWhileTheUnitChanges) {
    GachaScene* scene = open(kThreeUnits);
    skip(scene->getDoorLayer());
    play(1.0f);
    GachaResultLayer* page = scene->getResultLayer();
    next(page);
    next(page);  // a double tap
    skip(page);
    play(0.4f);
    // Only the first of the three presses counts. Had all been accepted, the index would have gone
    // from 0 to 1 to 2 and the last press would have left for the hub.
    EXPECT_EQ(page->getUnitIndex(), 1);
    EXPECT_FALSE(leftForTheHub());
}

TEST_F(GachaSceneTest, SingleUnitLeavesOnTheFirstPressWithTheDefaultResultUrl) {
    for (bool bySkip : {false, true}) {
        SCOPED_TRACE(bySkip ? "skip" : "next");
        TearDown();
        SetUp();
        GachaScene* scene = open(R"({"error_cd":100000,"UNIT_CNT":1,"CARD_ID1":100322})");
        skip(scene->getDoorLayer());
        // The page is available without playing any frames, because a skip with no direction shows
        // it at once.
        GachaResultLayer* page = scene->getResultLayer();
        bySkip ? skip(page) : next(page);
        EXPECT_TRUE(leftForTheHub());
        EXPECT_EQ(WebScene::_accessUrl, "/mis/do_bm_flash/");
    }
}

// A count of zero or below leaves no unit to show, so the scene asks for the hub without building
// any contents layer, yet its music has already been started.
TEST_F(GachaSceneTest, ADrawWithoutUnitsReturnsAtOnceWithItsMusic) {
    for (const char* count : {"0", "-1"}) {
        SCOPED_TRACE(count);
        TearDown();
        SetUp();
        GachaScene* scene = open(std::string(R"({"error_cd":100000,"RESULT_URL":"/back","UNIT_CNT":)") + count + "}");
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(leftForTheHub());
        EXPECT_EQ(WebScene::_accessUrl, "/back");
        EXPECT_EQ(music(), "sounds/web/bgm/gacha.mp3");
        EXPECT_EQ(scene->getContentsLayerStack()->count(), 0u);
    }
}

// Here door 9 and opening -2 both become 1, while direction 4 becomes none, so next goes straight
// to the opening without the direction's vibration.
TEST_F(GachaSceneTest, EffectIdsOutsideTheirFilesFallBack) {
    // Door and opening ids outside 1 to 5 read file 1; a direction above 3 plays none.
    GachaScene* scene = open(R"({"error_cd":100000,"UNIT_CNT":1,"EFFECT_ID1":9,"EFFECT_ID2":4,"EFFECT_ID3":-2})");
    ASSERT_NE(scene->getDoorLayer(), nullptr);
    EXPECT_EQ(scene->doorKind(), 1);
    EXPECT_EQ(scene->openKind(), 1);
    EXPECT_FALSE(scene->hasDirection());
    next(scene->getDoorLayer());
    EXPECT_EQ(stack(scene), kinds({"empty", "door", "open"}));
    EXPECT_EQ(vibrations(), 0);
    EXPECT_FALSE(engine::Journal::shared().find("scenefile", "read").empty());
}

TEST_F(GachaSceneTest, AFileThatDoesNotReadReturnsWithTheResultUrl) {
    // Door 3 and direction 2 are not in this test's pack.
    const char* cases[] = {
        R"({"error_cd":100000,"EFFECT_ID1":3,"RESULT_URL":"/back"})",
        R"({"error_cd":100000,"EFFECT_ID2":2,"RESULT_URL":"/back"})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        TearDown();
        SetUp();
        GachaScene* scene = open(json);
        // In the first case the door itself cannot be read, so there may be nothing to press. In
        // the second the door loads and the failure comes only when next asks for the direction.
        if (GachaLayer* door = scene->getDoorLayer()) next(door);
        EXPECT_TRUE(leftForTheHub());
        EXPECT_EQ(WebScene::_accessUrl, "/back");
        // The failed direction must not be left on the stack as a half-built layer.
        for (const std::string& kind : stack(scene)) EXPECT_NE(kind, "direction");
    }
}

TEST_F(GachaSceneTest, LeavingReleasesTheRecordAndEmptiesTheTextureCache) {
    GachaScene* scene = open(R"({"error_cd":100000,"UNIT_CNT":1,"CARD_ID1":100322})");
    // Holds a reference so that the scene can still be queried after the director has let go of
    // it.
    engine::RetainGuard keep(scene);
    skip(scene->getDoorLayer());
    next(scene->getResultLayer());
    // The press only requests the change of scene; this frame lets the exit run, which is where
    // the record is released and the textures are dropped.
    frame();
    EXPECT_FALSE(scene->hasRecord());
    EXPECT_FALSE(engine::Journal::shared().find("texture", "removeAll").empty());
}

}  // namespace
