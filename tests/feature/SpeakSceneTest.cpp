/*
 * Plays whole conversations from JSON replies and checks what each message puts on the stage. The
 * reply becomes a SpeakData record owned by the scene, and the talk layer hands the numbered
 * fields of the current message, such as BODY2 for the second, to its background, character,
 * effect, name and text layers. A tap moves to the next message and, after the last one, leaves
 * for the hub with the record's result URL; the skip mark leaves directly. Much of the checking
 * concerns what is not reloaded when consecutive messages share a picture. The rules for that are
 * also tested without a scene, through static functions of the character layer.
 */
#include <gtest/gtest.h>

#include <string>

#include "FeatureTestSupport.h"
#include "engine/core/RefArray.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/text/TextLabel.h"
#include "feature/SpeakBackgroundLayer.h"
#include "feature/SpeakCharactorLayer.h"
#include "feature/SpeakData.h"
#include "feature/SpeakEffectLayer.h"
#include "feature/SpeakLayer.h"
#include "feature/SpeakNameLayer.h"
#include "feature/SpeakScene.h"
#include "feature/SpeakTextLayer.h"
#include "feature/SpeakUILayer.h"

namespace {

// Serves both as the scene's access URL and as the key under which replies are queued, so the two
// must stay the same string.
constexpr const char* kPath = "story/talk/3";

class SpeakSceneTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        usePackagedAssets({"ccbi/speak/SpeakBackgroundLayer.ccbi", "ccbi/speak/SpeakCharactorLayer.ccbi",
                           "ccbi/speak/SpeakEffectLayer.ccbi", "ccbi/speak/SpeakUILayer.ccbi",
                           "ccbi/speak/SpeakNameLayer.ccbi", "ccbi/speak/SpeakTextLayer.ccbi",
                           "ccbi/speak/SpeakMaskLayer.ccbi", "phtml/img/swf/common/skip.png",
                           "images/common/empty.png"});
        // Character 7 gets a body picture and one face, 7001. Character 8 gets a body only, which
        // the fallback test relies on.
        for (const char* name : {"phtml/sp/image/story/bg/5.png", "phtml/sp/image/char/flash/7.png",
                                 "phtml/sp/image/char/flash/7001.png", "phtml/sp/image/char/flash/8.png"})
            writePicture(name);
        SpeakScene::registerScenes(SceneManager::sharedManager());
        SpeakScene::_accessUrl = kPath;
    }

    // The answer must be queued before the scene opens, since opening is what sends the request.
    // The two frames let the scene enter and work through its reply.
    SpeakScene* open(const std::string& json) {
        answer(kPath, json);
        SceneManager::sharedManager()->replace(scene_def::SPEAK_SCENE);
        frame(2);
        return running<SpeakScene>();
    }
    // Still works right after the talk has asked to leave, because the scene stays the running one
    // until the next frame.
    SpeakLayer* talk() {
        SpeakScene* scene = running<SpeakScene>();
        return scene ? scene->getSpeakLayer() : nullptr;
    }
    // A tap in the middle of the screen, away from the skip mark.
    void tapCentre() {
        engine::TouchDispatcher::shared().tap(engine::Vec2(320, 480));
    }
    // An empty result stands for both a missing sprite and a sprite without a texture.
    static std::string picture(const engine::Sprite* sprite) {
        return sprite && sprite->getTexture() ? sprite->getTexture()->path() : "";
    }
    // Counts attempts to load, whether or not the picture exists, so a missing file can be counted
    // too.
    static int requestsFor(const std::string& name) {
        int n = 0;
        for (const auto& e : engine::Journal::shared().find("texture", "request")) n += e.field("name") == name;
        return n;
    }
};

TEST_F(SpeakSceneTest, ABareReplyBuildsTheTalkOverTheCanvasFromTheDefaults) {
    SpeakScene* scene = open(R"({"error_cd":100000})");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(sentTo(kPath).tag, std::string("POST ") + kPath);
    ASSERT_NE(scene->getSpeakData(), nullptr);
    // The reply names no message count and no URL, so these are the record's own defaults. A reply
    // without MESSAGE_NUM therefore makes a talk of 30 messages, not an empty one.
    EXPECT_EQ(scene->getSpeakData()->getSpeakNum(), 30);
    EXPECT_EQ(scene->getSpeakData()->getResultUrl(), "/mypage/index");
    SpeakLayer* layer = scene->getSpeakLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(scene->getContentsLayerStack()->count(), 1u);
    EXPECT_EQ(layer->getContentSize().width, 640.0f);
    EXPECT_EQ(layer->getContentSize().height, 960.0f);
    EXPECT_EQ(layer->getPosition().x, 0.0f);
    EXPECT_EQ(layer->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(scene->getFooterLayer()->getChildrenCount(), 1u);
    EXPECT_FALSE(progress);
    EXPECT_EQ(music(), "sounds/web/bgm/story.mp3");
    EXPECT_EQ(layer->getTalkIndex(), 0);
}

TEST_F(SpeakSceneTest, FailedTransferOffersARetry) {
    failTransfer(kPath);
    SceneManager::sharedManager()->replace(scene_def::SPEAK_SCENE);
    frame(2);
    // The scene stays up after the failure and shows exactly one alert.
    ASSERT_NE(running<SpeakScene>(), nullptr);
    ASSERT_EQ(alertsIn(running<SpeakScene>()).size(), 1u);
    EXPECT_EQ(messageOf(alertsIn(running<SpeakScene>())[0]), "ConnectionError_Retry");
}

TEST_F(SpeakSceneTest, TheStageHangsTogetherInItsOrder) {
    open(R"({"error_cd":100000,"MESSAGE_NUM":1})");
    SpeakLayer* layer = talk();
    ASSERT_NE(layer, nullptr);
    SpeakBackgroundLayer* bg = layer->getBackgroundLayer();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getParent(), layer);
    EXPECT_EQ(bg->getLocalZOrder(), 0);
    // Each character hangs on a position node that belongs to the background layer, so where it
    // stands is decided by the background's layout and not by the talk layer.
    EXPECT_EQ(layer->getLeftCharactorLayer()->getParent(), bg->getCharaPositionLeft());
    EXPECT_EQ(layer->getLeftCharactorLayer()->getLocalZOrder(), 1100);
    EXPECT_EQ(layer->getCenterCharactorLayer()->getParent(), bg->getCharaPositionCenter());
    EXPECT_EQ(layer->getCenterCharactorLayer()->getLocalZOrder(), 1000);
    EXPECT_EQ(layer->getRightCharactorLayer()->getParent(), bg->getCharaPositionRight());
    EXPECT_EQ(layer->getRightCharactorLayer()->getLocalZOrder(), 1200);
    EXPECT_EQ(layer->getEffectLayer()->getLocalZOrder(), 2000);
    EXPECT_EQ(layer->getUILayer()->getLocalZOrder(), 3000);
    // Name and text sit in nodes of the UI layer in the same way, so they depend on that layer
    // being loaded first.
    EXPECT_EQ(layer->getNameLayer()->getParent(), layer->getUILayer()->getNameLayerNode());
    EXPECT_EQ(layer->getTextLayer()->getParent(), layer->getUILayer()->getTextLayerNode());
    ASSERT_NE(layer->getSkipSprite(), nullptr);
    EXPECT_EQ(layer->getSkipSprite()->getLocalZOrder(), 10000);
    EXPECT_EQ(layer->getSkipSprite()->getScaleX(), 0.8f);
    // Works out to x = 640 - 48 = 592 and y = 960 - 24 = 936. The offsets use 0.6 although the
    // sprite is scaled by 0.8, so the two factors are separate values.
    EXPECT_EQ(layer->getSkipSprite()->getPosition().x, 640 - 80 * 0.6f);
    EXPECT_EQ(layer->getSkipSprite()->getPosition().y, 960 - 40 * 0.6f);
}

TEST_F(SpeakSceneTest, ThreeMessagesNeedThreeTaps) {
    open(R"({"error_cd":100000,"MESSAGE_NUM":3,"RESULT_URL":"/feature/after/story",
             "BODY1":"one","BODY2":"two","BODY3":"three"})");
    ASSERT_NE(talk(), nullptr);
    // The first message is shown without a tap. With three messages, two taps bring up the other
    // two and the third one leaves.
    EXPECT_EQ(talk()->getTextLayer()->getTextLabelTTF()->getString(), "one");
    tapCentre();
    EXPECT_EQ(talk()->getTextLayer()->getTextLabelTTF()->getString(), "two");
    tapCentre();
    EXPECT_EQ(talk()->getTextLayer()->getTextLabelTTF()->getString(), "three");
    EXPECT_FALSE(leftForTheHub());
    tapCentre();
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "/feature/after/story");
    // The talk stops listening as soon as it leaves, so a further tap in the same frame cannot
    // reach it and leave twice.
    EXPECT_FALSE(engine::TouchDispatcher::shared().isRegistered(talk()));
}

TEST_F(SpeakSceneTest, TheSkipMarkEndsTheTalkAtOnce) {
    open(R"({"error_cd":100000,"MESSAGE_NUM":3,"RESULT_URL":"/after"})");
    tapAt(talk()->getSkipSprite());
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "/after");
    // Skipping does not step through the remaining messages; the index stays at the one being
    // shown.
    EXPECT_EQ(talk()->getTalkIndex(), 0);
}

TEST_F(SpeakSceneTest, NoMessagesReturnAsTheLayerEnters) {
    // With nothing to show, the talk leaves without waiting for a tap. The returned scene is not
    // used here.
    open(R"({"error_cd":100000,"MESSAGE_NUM":0,"RESULT_URL":"/after"})");
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "/after");
}

TEST_F(SpeakSceneTest, ABackgroundLoadsOnlyWhenItsNumberChanges) {
    open(R"({"error_cd":100000,"MESSAGE_NUM":3,"BACKGROUND_NO1":5,"BACKGROUND_NO2":5})");
    SpeakBackgroundLayer* bg = talk()->getBackgroundLayer();
    EXPECT_TRUE(endsWith(picture(bg->getBgSprite()), "story/bg/5.png"));
    // The second message repeats number 5, so the count stays at one request.
    tapCentre();
    EXPECT_EQ(requestsFor("phtml/sp/image/story/bg/5.png"), 1);
    EXPECT_EQ(requestsFor("phtml/sp/image/story/bg/-1.png"), 0);
    // Going from 5 to -1 is a change like any other: the picture is requested, is not found, and
    // -1 still becomes the current number.
    tapCentre();  // message 3 has the default -1
    EXPECT_EQ(requestsFor("phtml/sp/image/story/bg/-1.png"), 1);
    EXPECT_EQ(bg->getData(), -1);
    EXPECT_EQ(bg->getBgSprite()->getTexture(), nullptr);  // no such picture: none
}

TEST_F(SpeakSceneTest, CharactersShowHideAndChangeFaces) {
    open(R"({"error_cd":100000,"MESSAGE_NUM":3,
             "CHAR_ID_L1":7,"CHAR_EFFECT_L1":5,
             "CHAR_ID_L2":7,"CHAR_EFFECT_L2":2,
             "CHAR_ID_L3":0})");
    SpeakCharactorLayer* left = talk()->getLeftCharactorLayer();
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(endsWith(picture(left->getCharacterSprite()), "char/flash/7.png"));
    engine::Texture* face = left->getCharacterFaceSprite()->getTexture();
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(endsWith(face->path(), "char/flash/7001.png"));  // effect 5 shows face 1
    // The texture rectangle has to follow the new face, or the sprite would show an area cut to
    // the size of its earlier picture.
    EXPECT_EQ(left->getCharacterFaceSprite()->getTextureRect().size.width, face->contentSize().width);
    EXPECT_EQ(left->runningTimelineName(), "5");

    tapCentre();  // the same character, effect 2: no new picture, timeline "2"
    // Effect 2 is one that never rebuilds the character, so the face of effect 5 stays in place
    // although getFaceNumber(2) is 0. Only the timeline and the stored effect number move on.
    EXPECT_EQ(left->getCharacterFaceSprite()->getTexture(), face);
    EXPECT_EQ(requestsFor("phtml/sp/image/char/flash/7.png"), 1);
    EXPECT_EQ(left->runningTimelineName(), "2");
    EXPECT_EQ(left->getData().effectNo, 2);
    EXPECT_EQ(left->getData().charId, 7);
    // The message gives no value for this field, so it holds the default.
    EXPECT_EQ(left->getData().lookAt, -1);

    tapCentre();  // id 0 hides the character
    EXPECT_FALSE(left->isVisible());
}

TEST_F(SpeakSceneTest, AFaceWithoutPictureOrTimelineFallsBackAndStillBecomesCurrent) {
    // Character 8 has no face picture and the layout no timeline for effect 17. The empty picture
    // stands in, no timeline runs, and 17 is still stored, so the next message is compared with
    // it.
    open(R"({"error_cd":100000,"MESSAGE_NUM":1,"CHAR_ID_R1":8,"CHAR_EFFECT_R1":17})");
    SpeakCharactorLayer* right = talk()->getRightCharactorLayer();
    EXPECT_TRUE(endsWith(picture(right->getCharacterFaceSprite()), "images/common/empty.png"));
    EXPECT_EQ(right->runningTimelineName(), "");
    EXPECT_EQ(right->getData().effectNo, 17);
}

TEST_F(SpeakSceneTest, RightAndCentreRightAreMirrored) {
    // The scale factor is the direction: 1 as drawn, -1 mirrored. The centre follows the field its
    // character came in, C_R or C_L, while the second case shows the right side mirrored even when
    // no character stands there.
    const struct {
        const char* json;
        float left, center, right;
    } cases[] = {
        {R"({"error_cd":100000,"MESSAGE_NUM":1,"CHAR_ID_L1":7,"CHAR_ID_C_R1":8,"CHAR_ID_R1":7})", 1.0f, -1.0f, -1.0f},
        {R"({"error_cd":100000,"MESSAGE_NUM":1,"CHAR_ID_C_L1":8})", 1.0f, 1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case starts from a fresh fixture, so a scale set by the case before cannot carry
        // over.
        TearDown();
        SetUp();
        open(c.json);
        EXPECT_EQ(talk()->getLeftCharactorLayer()->getScaleX(), c.left);
        EXPECT_EQ(talk()->getCenterCharactorLayer()->getScaleX(), c.center);
        EXPECT_EQ(talk()->getRightCharactorLayer()->getScaleX(), c.right);
    }
}

TEST_F(SpeakSceneTest, TextNamePlateAndFade) {
    open(R"({"error_cd":100000,"MESSAGE_NUM":3,"BODY1":"a\\r\\nb","NAME_PLATE1":"Aldric","CHAR_ON1":1,
             "EFFECT_NO1":3,"BODY_SIZE2":28,"CHAR_ON2":2,"EFFECT_NO2":9,"CHAR_ON3":7})");
    SpeakLayer* layer = talk();
    engine::TextLabel* body = layer->getTextLayer()->getTextLabelTTF();
    // After JSON decoding the body still holds a written backslash-r and backslash-n. The text
    // layer drops the first and turns the second into a real line break, so one newline is left.
    EXPECT_EQ(body->getString(), "a\nb");
    EXPECT_EQ(body->getFontSize(), 0.0f);  // the default size is passed as it is
    EXPECT_EQ(layer->getNameLayer()->getNameLabel()->getString(), "Aldric");
    // CHAR_ON picks the side of the name plate: 1 is left, 2 is right, and the 7 in the third
    // message ends in the centre.
    EXPECT_EQ(layer->getNameLayer()->runningTimelineName(), "left");
    EXPECT_EQ(layer->getEffectLayer()->runningTimelineName(), "WhiteFadeIn");
    tapCentre();
    // The label fetched for the first message is reused for the later ones, so this pointer stays
    // good across taps.
    EXPECT_EQ(body->getFontSize(), 28.0f);
    EXPECT_EQ(layer->getNameLayer()->runningTimelineName(), "right");
    EXPECT_EQ(layer->getEffectLayer()->runningTimelineName(), "WhiteFadeIn");  // 9 runs nothing new
    tapCentre();
    EXPECT_EQ(layer->getNameLayer()->runningTimelineName(), "center");
}

// Grouping is not the same as sharing a face number. Going from 13 to 12 does not rebuild although
// their numbers are 0 and 4, so neither table can be derived from the other. Nor is it symmetric:
// from 1 to 16 nothing is rebuilt, but from 16 to 1 it is.
TEST_F(SpeakSceneTest, FaceChangeTable) {
    // For each next effect t, the current effects c that do NOT rebuild the character.
    const struct {
        int t;
        std::vector<int> same;  // empty with `never`: no c rebuilds
        // Separates two meanings of an empty list. Effects 0, 2, 3 and 4 set it and never rebuild;
        // 17 and -1 leave it false and rebuild from every current effect, their own number
        // included.
        bool never;
    } rows[] = {
        {0, {}, true},          {2, {}, true},         {3, {}, true},        {4, {}, true},
        {1, {1, 11, 14}, false}, {11, {1, 11, 14}, false}, {14, {1, 11, 14}, false}, {16, {1, 11, 14}, false},
        {5, {5}, false},        {6, {6}, false},       {7, {7, 10}, false},  {10, {7, 10}, false},
        {8, {8, 15}, false},    {15, {8, 15}, false},  {9, {9}, false},      {12, {12, 13}, false},
        {13, {12, 13}, false},  {17, {}, false},       {-1, {}, false},
    };
    for (const auto& row : rows) {
        // With 19 rows and 19 current effects from -1 to 17, every pair is checked, 361 in all.
        for (int c = -1; c <= 17; ++c) {
            SCOPED_TRACE("t " + std::to_string(row.t) + ", c " + std::to_string(c));
            bool same = row.never;
            for (int s : row.same) same = same || s == c;
            EXPECT_EQ(SpeakCharactorLayer::isChangeFace(c, row.t), !same);
        }
    }
    const int faces[] = {0, 0, 0, 0, 0, 1, 6, 2, 5, 3, 2, 0, 4, 0, 0, 5, 0, 0};  // t = 0 .. 17
    for (int t = 0; t <= 17; ++t) EXPECT_EQ(SpeakCharactorLayer::getFaceNumber(t), faces[t]) << t;
    EXPECT_EQ(SpeakCharactorLayer::getFaceNumber(-1), 0);
    // The file number is the character id followed by the face number in three digits, so id 12
    // with face 5 gives 12005, just as id 7 with face 1 gave 7001 above. The second argument is a
    // face number, not an effect.
    EXPECT_EQ(SpeakCharactorLayer::facePicture(12, 5), "phtml/sp/image/char/flash/12005.png");
}

TEST_F(SpeakSceneTest, SettingARecordReleasesTheOneItReplaces) {
    SpeakScene* scene = open(R"({"error_cd":100000,"MESSAGE_NUM":1})");
    engine::RefPtr<SpeakData> first(scene->getSpeakData());
    ASSERT_EQ(first->refCount(), 2u);  // the scene's and this test's
    // Starts with one reference, which the setter takes over without adding another. That is why
    // the count below is 1 and nothing is released here.
    auto* second = new SpeakData();
    scene->setSpeakData(second);
    EXPECT_EQ(first->refCount(), 1u);
    // The scene holds the only reference, so releasing the old record before noticing that it is
    // the same one would destroy it.
    scene->setSpeakData(second);  // the same record again keeps it
    EXPECT_EQ(scene->getSpeakData(), second);
    EXPECT_EQ(second->refCount(), 1u);
}

TEST_F(SpeakSceneTest, LeavingReleasesTheRecordAndEmptiesTheTextureCache) {
    SpeakScene* scene = open(R"({"error_cd":100000,"MESSAGE_NUM":1})");
    // The scene must outlive its removal so that hasRecord can be asked afterwards.
    engine::RetainGuard keep(scene);
    // With a single message, one tap is enough to leave; the frame then takes the scene down,
    // which is when record and textures go.
    tapCentre();
    frame();
    EXPECT_FALSE(scene->hasRecord());
    EXPECT_FALSE(engine::Journal::shared().find("texture", "removeAll").empty());
}

}  // namespace
