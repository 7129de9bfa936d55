/*
 * Takes the evolution scene from its JSON reply through two stages: a material animation, then the
 * result laid over it. The material count picks one of ten layouts; a count without a layout goes
 * straight to the result. Taps do nothing until the result reaches its last state, after which one
 * leaves for the hub, while a skip jumps to that state first and leaves only when used again.
 */
#include <gtest/gtest.h>

#include <string>

#include "FeatureTestSupport.h"
#include "engine/core/RefArray.h"
#include "engine/gfx/Texture.h"
#include "feature/UnitEvolutionData.h"
#include "feature/UnitEvolutionLayer.h"
#include "feature/UnitEvolutionMaterialLayer.h"
#include "feature/UnitEvolutionResultLayer.h"
#include "feature/UnitEvolutionScene.h"

namespace {

constexpr const char* kPath = "unit/evolution/1";

// Names only the first and fifth material, so the ids between them fall to the record's default.
// The message carries a written backslash-n after JSON decoding, which the result layer has to
// turn into a line break. The count decides which material layout is asked for.
std::string reply(int afterRare, int count = 5) {
    return R"({"error_cd":100000,"RESULT_URL":"/feature/menu","MATE_CARD_ID1":100322,"MATE_CARD_ID5":100508,)"
           R"("BASE_CARD_ID":100101,"EVO_CARD_ID":100102,"MESSAGE":"Aldric has evolved.\\nThe bell answers.",)"
           R"("MATE_CNT":)" +
           std::to_string(count) + R"(,"AFTER_RARE":)" + std::to_string(afterRare) + "}";
}

class UnitEvolutionSceneTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        // One layout for each count from 1 to 10, which makes 0 and 11 the nearest counts without
        // one. Assets add up over the calls, so loading them one at a time is fine.
        for (int n = 1; n <= 10; ++n) {
            const std::string file = "ccbi/unitevolution/UnitEvolutionMaterialLayer_" + std::to_string(n) + ".ccbi";
            usePackagedAssets({file.c_str()});
        }
        usePackagedAssets({"ccbi/unitevolution/UnitEvolutionResultLayer.ccbi",
                           "ccbi/unitevolution/UnitEvolutionMaskLayer.ccbi", "images/common/empty.png",
                           "phtml/img/swf/common/skip.png"});
        for (const char* id : {"100322", "100508", "0"})
            writePicture(std::string("phtml/sp/image/card/flash/") + id + ".png");
        for (const char* id : {"100101", "100102"})
            writePicture(std::string("phtml/sp/image/card/char/") + id + ".png");
        // Only rarities from 3 up have a text picture; lower ones use the empty image loaded
        // above.
        for (int r = 3; r <= 6; ++r) writePicture("phtml/img/swf/unitevolution/txt_evo" + std::to_string(r) + ".png");
        UnitEvolutionScene::registerScenes(SceneManager::sharedManager());
        UnitEvolutionScene::_accessUrl = kPath;
    }

    UnitEvolutionScene* open(const std::string& json) {
        return openFeature<UnitEvolutionScene>(scene_def::UNIT_EVOLUTION_SCENE, kPath, json);
    }
    static UnitEvolutionLayer* contents() { return topContentsLayer<UnitEvolutionLayer>(); }
    // Tolerates missing contents, whereas skip below needs them to be there.
    static UnitEvolutionResultLayer* result() { return contents() ? contents()->getResultLayer() : nullptr; }
    static void tap() { tapCentre(); }
    static void skip() { contents()->onPressButtonToSkip(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE); }
};

TEST_F(UnitEvolutionSceneTest, TheResultComesOverTheMaterialsAndTheTapAfterItsStartLeaves) {
    UnitEvolutionScene* scene = open(reply(3));
    ASSERT_NE(contents(), nullptr);
    EXPECT_EQ(scene->getFooterLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(music(), "sounds/web/bgm/feature.mp3");
    UnitEvolutionMaterialLayer* materials = contents()->getMaterialLayer();
    ASSERT_NE(materials, nullptr);
    ASSERT_EQ(materials->getSpriteArray().size(), 5u);  // file _5
    EXPECT_TRUE(endsWith(picture(materials->getUnitSprite()), "card/char/100101.png"));
    // Sprites count from 0 and the reply's fields from 1, so sprite 0 shows MATE_CARD_ID1 and
    // sprite 4 shows MATE_CARD_ID5.
    EXPECT_TRUE(endsWith(picture(materials->getSpriteArray()[0]), "card/flash/100322.png"));
    EXPECT_TRUE(endsWith(picture(materials->getSpriteArray()[4]), "card/flash/100508.png"));
    // The result layer is created together with the contents but stays unattached until the
    // materials are done, so its parent tells which stage is running.
    EXPECT_EQ(result()->getParent(), nullptr);
    // A tap during the materials is not remembered: the result still appears in its turn and still
    // waits for a tap of its own.
    tap();
    play(2.0f);  // the materials' "start"
    EXPECT_EQ(result()->getParent(), contents());
    EXPECT_EQ(materials->getParent(), contents());  // stays under the result
    EXPECT_TRUE(endsWith(picture(result()->getUnitBaseSprite()), "card/char/100101.png"));
    EXPECT_TRUE(endsWith(picture(result()->getUnitEvolutionSprite()), "card/char/100102.png"));
    EXPECT_TRUE(endsWith(picture(result()->getUnitEffectSprite()), "card/char/100102.png"));
    EXPECT_EQ(result()->getEvoTextTTF()->getString(), "Aldric has evolved.\nThe bell answers.");
    // Comes during the result's own start and is ignored. Half a second later the last state is
    // reached, and the same tap leaves.
    tap();
    EXPECT_FALSE(leftForTheHub());
    play(0.5f);
    EXPECT_TRUE(contents()->getLastState());
    tap();
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "/feature/menu");
}

TEST_F(UnitEvolutionSceneTest, RarityPictureAboveTwoElseTheEmptyOne) {
    struct Case {
        int rarity;
        const char* picture;
    };
    // The limit lies between 2 and 3: 2 and 0 give the empty picture, 3 gives txt_evo3, and 6 is
    // the highest with a picture in SetUp.
    for (const Case& c : {Case{2, "images/common/empty.png"}, Case{0, "images/common/empty.png"},
                          Case{3, "unitevolution/txt_evo3.png"}, Case{6, "unitevolution/txt_evo6.png"}}) {
        SCOPED_TRACE(c.rarity);
        // The result layer of the case before must not answer for this one, so the fixture is
        // built anew.
        TearDown();
        SetUp();
        open(reply(c.rarity, 1));
        play(2.0f);
        ASSERT_NE(result()->getParent(), nullptr);
        EXPECT_TRUE(endsWith(picture(result()->getEvoTextSprite()), c.picture))
            << picture(result()->getEvoTextSprite());
    }
    EXPECT_EQ(UnitEvolutionResultLayer::rarityPicture(3), "phtml/img/swf/unitevolution/txt_evo3.png");
}

TEST_F(UnitEvolutionSceneTest, SkipDuringTheMaterialsLoopsTheResultAndTheNextTapLeaves) {
    open(reply(3));
    // A quarter of the way into the 2 second material animation, so the skip really cuts it short.
    play(0.5f);
    skip();
    EXPECT_TRUE(contents()->getLastState());
    EXPECT_EQ(result()->getParent(), contents());
    EXPECT_EQ(contents()->getMaterialLayer()->getParent(), contents());
    // Skipping passes over the result's start and goes right to its loop, so the next tap leaves
    // without the half second wait needed otherwise.
    EXPECT_EQ(result()->runningTimelineName(), "loop");
    tap();
    EXPECT_TRUE(leftForTheHub());
}

TEST_F(UnitEvolutionSceneTest, ASecondSkipLeaves) {
    open(reply(3));
    // The first skip only reaches the last state. With no time played in between, the second one
    // finds that state already set and leaves.
    skip();
    EXPECT_FALSE(leftForTheHub());
    skip();
    EXPECT_TRUE(leftForTheHub());
}

TEST_F(UnitEvolutionSceneTest, WithoutAMaterialFileTheResultComesAtOnce) {
    // Both counts lie just outside the ten layouts. No material layer is made, and the result is
    // attached as soon as the scene has opened.
    for (int count : {0, 11}) {
        SCOPED_TRACE(count);
        TearDown();
        SetUp();
        open(reply(3, count));
        ASSERT_NE(contents(), nullptr);
        EXPECT_EQ(contents()->getMaterialLayer(), nullptr);
        EXPECT_EQ(result()->getParent(), contents());
        // The result still plays its start here, so the tap has to wait for it to finish.
        play(0.5f);
        tap();
        EXPECT_TRUE(leftForTheHub());
    }
}

}  // namespace
