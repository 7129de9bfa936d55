/*
 * Follows the equipment making screen from the reply to its exit: the material animation first,
 * then a result layer for success or failure, then a tap that leaves. The reply's material count
 * picks the scene file to load, and its ids pick the pictures put on the sprites bound there. Some
 * tests replace that file to bind other sprites, and others send counts that have no file. The
 * result layer exists from the start but joins the contents layer only when the materials are done
 * or absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "FeatureTestSupport.h"
#include "engine/core/RefArray.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"
#include "feature/EquipMakeData.h"
#include "feature/EquipMakeLayer.h"
#include "feature/EquipMakeMaterialLayer.h"
#include "feature/EquipMakeMissLayer.h"
#include "feature/EquipMakeScene.h"
#include "feature/EquipMakeSuccessLayer.h"

namespace {

constexpr const char* kPath = "equip/make/1";
// Three materials with ids 2001 to 2003, so the screen loads material file number 3. The ids match
// the pictures that SetUp writes.
constexpr const char* kSuccess =
    R"({"error_cd":100000,"RESULT_URL":"/feature/after/make","IS_SUCCESS":1,"MATE_CNT":3,"M_MATE_ID1":2001,
        "M_MATE_ID2":2002,"M_MATE_ID3":2003,"M_EQ_ID":3101,"NAME":"Bellwarden's Blade","RARE":4,
        "MESSAGE":"Forged from the mire's iron."})";

// A material file binding the listed members, with a "start" of 0.6 s.
std::string materialFile(std::initializer_list<int> members) {
    // A number left out of the list stays unbound: {2} gives a single child whose member name is
    // material2Sprite. The comma goes in front of each child but the first, which keeps the JSON
    // valid.
    std::string children;
    for (int n : members)
        children += std::string(children.empty() ? "" : ",") +
                    R"({"base":"Sprite","file":"images/common/empty.png","member":{"target":"root","name":"material)" +
                    std::to_string(n) + R"(Sprite"}})";
    return R"({"format":"vq-scene","version":1,"autoplay":"start","root":{"base":"Layer",
               "class":"EquipMakeMaterialLayer","children":[)" +
           children + R"(]},"timelines":[{"name":"start","duration":0.6}]})";
}

class EquipMakeSceneTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        // One packaged file per material count from 1 to 10. The path is kept in a named string so
        // that its c_str() stays valid during the call.
        for (int n = 1; n <= 10; ++n) {
            const std::string file = "ccbi/equipmake/EquipMakeMaterialLayer_" + std::to_string(n) + ".ccbi";
            usePackagedAssets({file.c_str()});
        }
        usePackagedAssets({"ccbi/equipmake/EquipMakeSuccessLayer.ccbi", "ccbi/equipmake/EquipMakeMissLayer.ccbi",
                           "ccbi/equipmake/EquipMakeMaskLayer.ccbi", "images/common/empty.png"});
        for (const char* id : {"2001", "2002", "2003"})
            writePicture(std::string("phtml/sp/image/mate/ss/") + id + ".png");
        writePicture("phtml/sp/image/eq/ss/3101.png");
        EquipMakeScene::registerScenes(SceneManager::sharedManager());
        EquipMakeScene::_accessUrl = kPath;
    }

    EquipMakeScene* open(const std::string& json) {
        return openFeature<EquipMakeScene>(scene_def::EQUIP_MAKE_SCENE, kPath, json);
    }
    static EquipMakeLayer* contents() { return topContentsLayer<EquipMakeLayer>(); }
    // Gives a missing label a text of its own, so a check can tell it from a label that is there
    // but empty.
    static std::string text(const engine::TextLabel* label) { return label ? label->getString() : "<none>"; }
    static void tap() { tapCentre(); }
};

TEST_F(EquipMakeSceneTest, MaterialsThenTheNewEquipmentThenTheFirstTapAfterItsStartLeaves) {
    EquipMakeScene* scene = open(kSuccess);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(sentTo(kPath).tag, std::string("POST ") + kPath);
    EquipMakeLayer* layer = contents();
    ASSERT_NE(layer, nullptr);
    const float f = engine::Director::shared().contentScaleFactor();
    // The contents layer is not as large as the screen: both sides equal the content scale factor.
    EXPECT_EQ(layer->getContentSize().width, f);
    EXPECT_EQ(layer->getContentSize().height, f);
    EXPECT_FALSE(layer->ignoresAnchorPointForPosition());
    EXPECT_EQ(layer->getPosition().x, 0.0f);
    EXPECT_EQ(scene->getFooterLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(music(), "sounds/web/bgm/feature.mp3");
    EXPECT_FALSE(progress);

    EquipMakeMaterialLayer* materials = layer->getMaterialLayer();
    ASSERT_NE(materials, nullptr);
    ASSERT_EQ(materials->getSpriteArray().size(), 3u);  // file _3
    // Ids fill the sprites in order: the first gets 2001, the last 2003.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(endsWith(picture(materials->getSpriteArray()[i]), "mate/ss/" + std::to_string(2001 + i) + ".png"));
    auto* result = dynamic_cast<EquipMakeSuccessLayer*>(layer->getResultLayer());
    ASSERT_NE(result, nullptr);
    // Already built while the materials play, but not yet on show; the contents layer holds it
    // without a parent.
    EXPECT_EQ(result->getParent(), nullptr);

    // This tap must neither shorten the material animation nor be remembered: after 0.6 s the
    // result appears, and the screen is still open.
    tap();  // the materials still play
    play(0.6f);
    EXPECT_EQ(result->getParent(), layer);
    EXPECT_EQ(materials->getParent(), layer);  // stays below
    EXPECT_TRUE(endsWith(picture(result->getEquipSprite()), "eq/ss/3101.png"));
    EXPECT_EQ(text(result->getEquipName()), "Bellwarden's Blade");
    // Rarity 4 is written as four star characters.
    EXPECT_EQ(text(result->getEquipRare()), "\u2605\u2605\u2605\u2605");
    EXPECT_EQ(text(result->getEquipText()), "Forged from the mire's iron.");
    tap();  // the result's "start" still plays
    EXPECT_FALSE(layer->getLastState());
    EXPECT_FALSE(leftForTheHub());
    // When the result's "start" has run out the last state is set, and the next tap leaves.
    play(0.5f);
    EXPECT_TRUE(layer->getLastState());
    tap();
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "/feature/after/make");
}

TEST_F(EquipMakeSceneTest, OnlySuccessExactlyOneShowsTheNewEquipment) {
    struct Case {
        const char* isSuccess;
        bool success;
    };
    // Other non-zero numbers count as failure too, so 2 and -1 are tested along with 0.
    for (const Case& c : {Case{"1", true}, Case{"2", false}, Case{"0", false}, Case{"-1", false}}) {
        SCOPED_TRACE(c.isSuccess);
        // Rebuilds the screen for each value, so no layer from the last round is looked at.
        TearDown();
        SetUp();
        open(std::string(R"({"error_cd":100000,"MATE_CNT":1,"M_EQ_ID":3101,"IS_SUCCESS":)") + c.isSuccess + "}");
        ASSERT_NE(contents(), nullptr);
        // The two casts are checked against each other: exactly one of the two result kinds must
        // be there.
        EXPECT_EQ(dynamic_cast<EquipMakeSuccessLayer*>(contents()->getResultLayer()) != nullptr, c.success);
        EXPECT_EQ(dynamic_cast<EquipMakeMissLayer*>(contents()->getResultLayer()) != nullptr, !c.success);
        play(0.6f);
        // Success and failure both show the equipment's picture, once the materials have run for
        // 0.6 s.
        EXPECT_TRUE(endsWith(picture(contents()->getResultLayer()->getEquipSprite()), "eq/ss/3101.png"));
    }
}

TEST_F(EquipMakeSceneTest, UnboundSpritesAreSkippedAndLaterOnesMoveUp) {
    // The reply's count is 3, so file 3 is the one to replace. It now binds sprites 1, 3, 4 and 5
    // and leaves out 2.
    engine::MemorySceneFiles::shared().put("ccbi/equipmake/EquipMakeMaterialLayer_3.ccbi", materialFile({1, 3, 4, 5}));
    open(kSuccess);
    EquipMakeMaterialLayer* materials = contents()->getMaterialLayer();
    ASSERT_NE(materials, nullptr);
    // getMaterialSprite counts from 0, so index 1 is material2Sprite, the one left out. The array
    // has no gap for it: its entry 1 is the sprite at index 2.
    EXPECT_EQ(materials->getMaterialSprite(1), nullptr);
    ASSERT_EQ(materials->getSpriteArray().size(), 4u);
    EXPECT_EQ(materials->getSpriteArray()[1], materials->getMaterialSprite(2));
    // The three ids go to the bound sprites in turn: 2001 to index 0, 2002 to index 2, 2003 to
    // index 3. Index 4 is the fourth bound sprite and gets none.
    EXPECT_TRUE(endsWith(picture(materials->getMaterialSprite(0)), "mate/ss/2001.png"));
    EXPECT_TRUE(endsWith(picture(materials->getMaterialSprite(2)), "mate/ss/2002.png"));
    EXPECT_TRUE(endsWith(picture(materials->getMaterialSprite(3)), "mate/ss/2003.png"));
    // Beyond the count the file's own picture stays.
    EXPECT_TRUE(endsWith(picture(materials->getMaterialSprite(4)), "images/common/empty.png"));
}

TEST_F(EquipMakeSceneTest, FewerBoundSpritesThanTheCountFillWhatThereIs) {
    // One sprite for three ids: it takes the first, 2001, and the other two are dropped.
    engine::MemorySceneFiles::shared().put("ccbi/equipmake/EquipMakeMaterialLayer_3.ccbi", materialFile({2}));
    open(kSuccess);
    EquipMakeMaterialLayer* materials = contents()->getMaterialLayer();
    ASSERT_NE(materials, nullptr);
    ASSERT_EQ(materials->getSpriteArray().size(), 1u);
    EXPECT_TRUE(endsWith(picture(materials->getMaterialSprite(1)), "mate/ss/2001.png"));
    // The missing sprites must not hold up the sequence; the result still follows after the
    // animation.
    play(0.6f);
    EXPECT_NE(contents()->getResultLayer()->getParent(), nullptr);
}

TEST_F(EquipMakeSceneTest, WithoutAMaterialFileTheResultFollowsAtOnce) {
    // Material files exist for 1 to 10, so these counts lie below, above and far below that range.
    for (const char* count : {"0", "11", "-3"}) {
        SCOPED_TRACE(count);
        TearDown();
        SetUp();
        open(std::string(R"({"error_cd":100000,"IS_SUCCESS":1,"RESULT_URL":"/after","MATE_CNT":)") + count + "}");
        EquipMakeLayer* layer = contents();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getMaterialLayer(), nullptr);
        ASSERT_NE(layer->getResultLayer(), nullptr);
        // Checked before any time has passed: with no animation to wait for, the result is
        // attached during opening.
        EXPECT_EQ(layer->getResultLayer()->getParent(), layer);
        // The result's own "start" still has to end before a tap can leave.
        play(0.5f);
        tap();
        EXPECT_TRUE(leftForTheHub());
        EXPECT_EQ(WebScene::_accessUrl, "/after");
    }
}

TEST_F(EquipMakeSceneTest, ExitReleasesTheRecordAndEmptiesTheTextureCache) {
    open(kSuccess);
    ASSERT_NE(contents(), nullptr);
    // This reference keeps the record alive after the scene is gone, so its count can still be
    // read. It is part of the number held below.
    engine::RefPtr<EquipMakeData> record(running<EquipMakeScene>()->getData());
    const int held = record->refCount();
    // Long enough for both parts, 0.6 s of materials and 0.5 s of result, so the next tap leaves.
    play(1.2f);
    tap();
    // The exit work is checked after one more frame following the tap. The count must fall by
    // exactly one, the scene's own reference, and the texture cache must be empty.
    frame(1);
    EXPECT_EQ(record->refCount(), held - 1);
    EXPECT_EQ(engine::TextureCache::shared().count(), 0u);
}

}  // namespace
