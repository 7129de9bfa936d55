#include <gtest/gtest.h>

#include <string>

#include "StageLayerFixture.h"
#include "battle/BattleAttackTypeConfig.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLayerViews.h"
#include "battle_view/BattleUnitStatusIcon.h"
#include "engine/core/Values.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {

using engine::Vec2;

// The face icon's two set-ups kept without caller, against a real stage that the layer
// manager answers.
class StatusIconOnStageTest : public StageLayerTest {
protected:
    // Answers for the stage only; the other layers are null.
    struct Root : BattleLayerViews {
        void removeLayers() override {}
        BattleStageViews* getStageLayer() override { return stage; }
        BattleATViews* getATLayer() override { return nullptr; }
        BattlePartyStatusViews* getPartyStatusLayer() override { return nullptr; }
        BattleStageInfoViews* getStageInfoLayer() override { return nullptr; }
        BattleStageViews* stage = nullptr;
    };
    void SetUp() override {
        // Six units are needed because the number test goes up to unit 6.
        StageLayerTest::SetUp();
        // Unit 1 has an attack type of the built-in configuration table.
        makeStage({record({{"atk_type", engine::IntValue::create(2)}}), record(), record(), record(), record(), record()},
                  {record()});
        for (unsigned n = 1; n <= 6; ++n) {
            // The portrait reads a skeleton file of its own, apart from the ones the fixture
            // writes for the stage.
            env.writeAsset("battle_tmp/spine/" + std::to_string(n) + "/icon.json",
                           engine::Fixtures::skeletonJson(chartest::allAnimations()));
        }
        root.stage = stage.get();
        // The manager is shared and gets the address of a member of this test, so the tear-down
        // has to clear it while that member still exists.
        BattleSystem::sharedSystem()->getLayerManager()->setBattleLayer(&root);
        // The width of 100 gives the x of 50 that the portrait test expects.
        icon = BattleUnitStatusIcon::createWithRect(engine::Rect(57, 46, 100, 100));
        ASSERT_NE(icon, nullptr);
        scene->addChild(icon.get());
    }
    void TearDown() override {
        // Cleared first, before the icon, the stage and root go away.
        BattleSystem::sharedSystem()->getLayerManager()->setBattleLayer(nullptr);
        icon = nullptr;
        StageLayerTest::TearDown();
    }
    engine::SkeletonNode* figure() {
        // Exactly one child is required, so a second set-up that added a figure without removing
        // the old one would give null here.
        engine::Layer* container = icon->getPortraitContainer();
        return container->getChildrenCount() == 1 ? dynamic_cast<engine::SkeletonNode*>(container->getChildren()[0])
                                                  : nullptr;
    }
    // A missing sprite or texture gives an empty path, which no picture name is found in.
    static std::string picture(engine::Sprite* s) { return s && s->getTexture() ? s->getTexture()->path() : ""; }

    Root root;
    engine::RefPtr<BattleUnitStatusIcon> icon;
};

TEST_F(StatusIconOnStageTest, TheMotionPortraitIsTheMirroredIdlingFigure) {
    // The configuration table is not loaded yet, so this first figure shows the default placement.
    icon->setupCharacterByMotion(unit(1));
    engine::SkeletonNode* plain = figure();
    ASSERT_NE(plain, nullptr);
    // Without an attack-type configuration: (w / 2, 10), scale (-1.5, 1.5).
    EXPECT_EQ(plain->getPosition(), Vec2(50, 10));
    // The negative x scale mirrors the figure; the size is 1.5 both ways.
    EXPECT_FLOAT_EQ(plain->getScaleX(), -1.5f);
    EXPECT_FLOAT_EQ(plain->getScaleY(), 1.5f);

    data()->setupAttackTypeConfigs();
    BattleAttackTypeConfig* config = data()->getAttackTypeConfigByType(unit(1)->getAttackType());
    ASSERT_NE(config, nullptr);
    // Changes the entry for this attack type; the expected values below show an offset of (4, -6)
    // and scale factors of 2 and 0.5.
    shiftFaceIcon(config, unit(1)->getAttackType());
    icon->setupCharacterByMotion(unit(1));
    engine::SkeletonNode* shifted = figure();
    ASSERT_NE(shifted, nullptr);
    // The offset is added to the default place, giving (54, 4), while the scale factors multiply,
    // giving -3 and 0.75.
    EXPECT_EQ(shifted->getPosition(), Vec2(50 + 4, 10 - 6));
    EXPECT_FLOAT_EQ(shifted->getScaleX(), -1.5f * 2);
    EXPECT_FLOAT_EQ(shifted->getScaleY(), 1.5f * 0.5f);
}

TEST_F(StatusIconOnStageTest, TheAlternativeNumberShowsTheCharacterNumberUpToFiveAndFiveAbove) {
    // From 5 upwards the same picture is used, so unit 6 shows that of unit 5.
    const std::pair<unsigned, const char*> kNumbers[] = {{1, "b01.png"}, {4, "b04.png"}, {5, "b05.png"}, {6, "b05.png"}};
    for (const auto& c : kNumbers) {
        icon->setupNumberIcon(unit(c.first));
        EXPECT_NE(picture(icon->getNumberIcon()).find(c.second), std::string::npos) << c.first;
    }
    icon->setupNumberIcon(nullptr);  // keeps the last picture
    EXPECT_NE(picture(icon->getNumberIcon()).find("b05.png"), std::string::npos);
}

}  // namespace
