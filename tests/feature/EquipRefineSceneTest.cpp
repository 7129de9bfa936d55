/*
 * Checks the equipment refining screen, which shows either a table of values before and after or,
 * on failure, just the equipment's picture. Each test opens the scene with a reply and reads the
 * layer inside the contents layer. In the success layer a row is written at once, and a callback
 * fired by the scene file's timeline later clears the old values of changed rows. A tap leaves
 * once the contents' "start" has ended.
 */
#include <gtest/gtest.h>

#include <string>

#include "FeatureTestSupport.h"
#include "engine/core/RefArray.h"
#include "engine/gfx/Texture.h"
#include "feature/EquipRefineLayer.h"
#include "feature/EquipRefineMissLayer.h"
#include "feature/EquipRefineScene.h"
#include "feature/EquipRefineSuccessLayer.h"

namespace {

constexpr const char* kPath = "equip/refine/1";
// Level 3 -> 4 of 10, HP unchanged, attack +4, speed 12 -> 10.
constexpr const char* kRefined =
    R"({"error_cd":100000,"RESULT_URL":"/feature/after/refine","IS_SUCCESS":1,"M_EQ_ID":3102,"LV_MAX":10,
        "B_LV":3,"A_LV":4,"B_HP":120,"A_HP":120,"B_ATK":40,"A_ATK":44,"B_DEF":55,"A_DEF":55,"B_RE":10,"A_RE":10,
        "B_SPD":12,"A_SPD":10})";

class EquipRefineSceneTest : public FeatureTest {
protected:
    // Both result files are provided for each test, since the reply decides which of them is
    // loaded.
    void SetUp() override {
        FeatureTest::SetUp();
        usePackagedAssets({"ccbi/equiprefine/EquipRefineSuccessLayer.ccbi",
                           "ccbi/equiprefine/EquipRefineMissLayer.ccbi", "ccbi/equiprefine/EquipRefineMaskLayer.ccbi",
                           "images/common/empty.png"});
        writePicture("phtml/sp/image/eq/ss/3102.png");
        EquipRefineScene::registerScenes(SceneManager::sharedManager());
        EquipRefineScene::_accessUrl = kPath;
    }

    EquipRefineScene* open(const std::string& json) {
        return openFeature<EquipRefineScene>(scene_def::EQUIP_REFINE_SCENE, kPath, json);
    }
    static EquipRefineLayer* contents() { return topContentsLayer<EquipRefineLayer>(); }
    // Null when there is no contents layer or when it holds the failure layer, so tests assert on
    // it before they call row, which uses it unchecked.
    static EquipRefineSuccessLayer* success() {
        return contents() ? dynamic_cast<EquipRefineSuccessLayer*>(contents()->getContentLayer()) : nullptr;
    }
    // A row's before, after, plus and up texts.
    static std::vector<std::string> row(const char* name) {
        std::vector<std::string> texts;
        for (const char* part : {"Before", "After", "Plus", "Up"}) {
            engine::TextLabel* label = success()->getLabel(std::string(name) + part + "Label");
            texts.push_back(label ? label->getString() : "<none>");
        }
        return texts;
    }
    using Row = std::vector<std::string>;
    static void tap() { tapCentre(); }
};

TEST_F(EquipRefineSceneTest, ChangedRowsShowAfterPlusAndUpUnchangedRowsTheirBeforeValue) {
    open(kRefined);
    ASSERT_NE(success(), nullptr);
    EXPECT_EQ(success()->getParent(), contents());
    EXPECT_EQ(music(), "sounds/web/bgm/feature.mp3");
    EXPECT_EQ(success()->getLvMaxLabel()->getString(), "/10");
    // Level 3 to 4 is a gain of 1, shown with a plus sign in one label and with a triangle in the
    // other.
    EXPECT_EQ(row("lv"), (Row{"3", "4", "+1", "\u25b21"}));
    // 120 before and after: the value stays in the before label and the other three stay empty.
    EXPECT_EQ(row("hp"), (Row{"120", "", "", ""}));
    // Row names differ from the reply's keys: "str" shows the ATK values and "agi" the SPD values.
    EXPECT_EQ(row("str"), (Row{"40", "44", "+4", "\u25b24"}));
    EXPECT_EQ(row("agi"), (Row{"12", "10", "+-2", "\u25b2-2"}));  // a drop keeps the prefixes
    EXPECT_TRUE(endsWith(success()->getEquipSprite()->getTexture()->path(), "eq/ss/3102.png"));

    // The file calls onCallbackPlus at 0.3 s (nothing) and onCallbackUp at 0.6 s.
    play(0.4f);
    // At 0.4 s the first callback is past and nothing has changed.
    EXPECT_EQ(row("lv"), (Row{"3", "4", "+1", "\u25b21"}));
    play(0.3f);
    // At 0.7 s the second callback has run. It empties the before label of changed rows, while hp
    // keeps its 120, as this is the one value that row shows.
    EXPECT_EQ(row("lv"), (Row{"", "4", "+1", "\u25b21"}));
    EXPECT_EQ(row("hp"), (Row{"120", "", "", ""}));
    EXPECT_EQ(row("agi"), (Row{"", "10", "+-2", "\u25b2-2"}));
    // Called by hand after the timeline has already done so; the rows must look the same
    // afterwards.
    success()->onCallbackUp(nullptr);  // twice is once
    EXPECT_EQ(row("lv"), (Row{"", "4", "+1", "\u25b21"}));
    EXPECT_EQ(row("def"), (Row{"55", "", "", ""}));
}

TEST_F(EquipRefineSceneTest, ATapLeavesOnlyAfterTheContentsStart) {
    open(kRefined);
    ASSERT_NE(contents(), nullptr);
    // Two taps that come too early, at 0 s and 0.5 s. Neither may leave, nor be kept for later: at
    // 0.9 s "start" is over and the screen still waits for a new tap.
    tap();
    play(0.5f);
    tap();
    EXPECT_FALSE(leftForTheHub());
    play(0.4f);
    EXPECT_TRUE(contents()->getLastState());
    tap();
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "/feature/after/refine");
}

TEST_F(EquipRefineSceneTest, FailureShowsTheEquipmentPictureAlone) {
    // A reply without IS_SUCCESS is handled like one with 0, so both must give the failure layer.
    for (const char* reply :
         {R"({"error_cd":100000,"IS_SUCCESS":0,"M_EQ_ID":3102})", R"({"error_cd":100000,"M_EQ_ID":3102})"}) {
        SCOPED_TRACE(reply);
        // Starts each reply on a fresh screen, since the loop runs inside a single test.
        TearDown();
        SetUp();
        open(reply);
        auto* miss = dynamic_cast<EquipRefineMissLayer*>(contents()->getContentLayer());
        ASSERT_NE(miss, nullptr);
        EXPECT_TRUE(endsWith(miss->getEquipSprite()->getTexture()->path(), "eq/ss/3102.png"));
        // The failure layer's "start" is over after this wait, so one tap is enough.
        play(0.5f);
        tap();
        EXPECT_TRUE(leftForTheHub());
    }
}

TEST_F(EquipRefineSceneTest, SuccessWithoutValuesShowsZerosAndEmptyRows) {
    // Values missing from the reply count as 0. Before and after are then equal, so each row is
    // treated as unchanged and shows its 0 in the before label alone.
    open(R"({"error_cd":100000,"IS_SUCCESS":1})");
    ASSERT_NE(success(), nullptr);
    EXPECT_EQ(success()->getLvMaxLabel()->getString(), "/0");
    for (const char* name : {"lv", "hp", "str", "def", "recover", "agi"}) EXPECT_EQ(row(name), (Row{"0", "", "", ""}));
}

TEST_F(EquipRefineSceneTest, TheSuccessFileResolvesOnlyItsTwoCallbacks) {
    open(kRefined);
    ASSERT_NE(success(), nullptr);
    // The resolver returns a callable that converts to true when the name was found. It needs a
    // known name and the layer itself as target: a wrong name fails, and so does the right name
    // with the contents layer.
    EXPECT_TRUE(static_cast<bool>(success()->onResolveCCBCCCallFuncSelector(success(), "onCallbackPlus")));
    EXPECT_TRUE(static_cast<bool>(success()->onResolveCCBCCCallFuncSelector(success(), "onCallbackUp")));
    EXPECT_FALSE(static_cast<bool>(success()->onResolveCCBCCCallFuncSelector(success(), "onCallbackDown")));
    EXPECT_FALSE(static_cast<bool>(success()->onResolveCCBCCCallFuncSelector(contents(), "onCallbackUp")));
    // Menu selectors are resolved separately, so a name known as a callback is not found here.
    EXPECT_FALSE(static_cast<bool>(success()->onResolveCCBCCMenuItemSelector(success(), "onCallbackUp")));
}

}  // namespace
