/*
 * Checks the combo counter: when it appears, how its number is placed, how it bounces and what
 * hides it. Hits are recorded in the battle's combo data, and the display reads that same record,
 * so a test changes the record first and then asks for a count-up or an update. The gauge and the
 * remaining time in the record decide when the display disappears again.
 */
#include <gtest/gtest.h>

#include "PresentationAssets.h"
#include "app/widgets/SpriteBar.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleCombo.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle_view/BattleComboLayer.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"

namespace {

class ComboDisplayTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The fonts and bar pictures have to be on disk before the display is created, since it
        // builds its label and bar at once.
        presentation::writeFontsAndBars(env);
        build({record()}, {record()});
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().step(0);
        display = BattleComboLayer::create();
        // A fatal failure here leaves SetUp, and the test body is then skipped, so a null display
        // is never added to the scene or used.
        ASSERT_NE(display, nullptr);
        scene->addChild(display);
    }
    BattleCombo* combo() { return data()->getComboData(); }
    void hits(int n) {
        // Records the hits on number 7, the first enemy, without telling the display; the tests
        // trigger that part themselves.
        for (int i = 0; i < n; ++i) combo()->countupAttackWithTargetNumber(7);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().step(1.0f / 30);
    }

    engine::Scene* scene = nullptr;
    BattleComboLayer* display = nullptr;
};

}  // namespace

TEST_F(ComboDisplayTest, BuildsHiddenWithItsParts) {
    EXPECT_FALSE(display->isVisible());
    EXPECT_TRUE(display->isCascadeOpacityEnabled());
    ASSERT_NE(display->getComboLabel(), nullptr);
    EXPECT_EQ(display->getComboLabel()->getString(), "HIT");
    ASSERT_NE(display->getComboBar(), nullptr);
    EXPECT_FALSE(display->getComboBar()->isVisible());
    EXPECT_EQ(display->getComboBar()->getPosition(), engine::Vec2(-30, -36));
    EXPECT_EQ(display->getComboData(), combo());
    EXPECT_EQ(display->getComboNumberLabel()->getString(), "0");
}

struct DigitCase {
    int count;
    float x;
};
// The left shift is 35 for each digit after the first: 10 gives -17 - 35 = -52, and the seven
// digits of 1234567 give -17 - 6 x 35 = -227. The minus sign of -5 does not count as a digit.
const DigitCase kDigits[] = {
    {9, -17.0f}, {10, -52.0f}, {100, -87.0f}, {1234567, -227.0f},
    {0, -17.0f},   // below 1 has no logarithm: placed as one digit
    {-5, -17.0f},
};

TEST_F(ComboDisplayTest, TheNumberGrowsToTheLeftAndNonPositiveCountsDoNotFail) {
    // One recorded hit is needed first, because a count-up is ignored while the record is empty.
    hits(1);
    for (const DigitCase& c : kDigits) {
        display->animationComboCountUp(c.count);
        ASSERT_NE(display->getComboNumberLabel(), nullptr) << c.count;
        EXPECT_EQ(display->getComboNumberLabel()->getString(), std::to_string(c.count));
        EXPECT_FLOAT_EQ(display->getComboNumberLabel()->getPositionX(), c.x) << c.count;
        // The node must hold one label after every round; a new number takes the place of the old
        // one and does not pile up on it.
        EXPECT_EQ(display->getComboNumberNode()->getChildrenCount(), 1u);
    }
}

TEST_F(ComboDisplayTest, ACountUpWithoutRecordedHitsChangesNothing) {
    display->animationComboCountUp(5);
    EXPECT_FALSE(display->isVisible());
    EXPECT_EQ(display->getComboNumberLabel()->getString(), "0");
}

// An integer object is shown as given. Text is not converted, so "40" is passed over and the
// recorded 3 appears, as it does for null.
TEST_F(ComboDisplayTest, TheObjectFormTakesIntegersAndFallsBackToTheRecord) {
    hits(3);
    display->animationComboCountUp(engine::IntValue::create(12));
    EXPECT_EQ(display->getComboNumberLabel()->getString(), "12");
    display->animationComboCountUp(engine::StringValue::create("40"));
    EXPECT_EQ(display->getComboNumberLabel()->getString(), "3");
    display->animationComboCountUp(static_cast<engine::RefObject*>(nullptr));
    EXPECT_EQ(display->getComboNumberLabel()->getString(), "3");
}

TEST_F(ComboDisplayTest, TheCountUpBouncesAndShows) {
    hits(2);
    display->animationComboCountUp();
    EXPECT_TRUE(display->isVisible());
    EXPECT_EQ(display->getOpacity(), 255);
    // One frame in, the number is still enlarged; after nine frames, 0.3 s, the scale has to be
    // back at exactly 1.
    frames(1);
    EXPECT_GT(display->getComboNumberNode()->getScale(), 1.0f);
    frames(8);
    EXPECT_FLOAT_EQ(display->getComboNumberNode()->getScale(), 1.0f);
    EXPECT_EQ(display->getComboNumberNode()->getOpacity(), 255);
}

TEST_F(ComboDisplayTest, AnEmptyGaugeHidesAtOnceEvenDuringTheBounce) {
    hits(1);
    display->animationComboCountUp();
    frames(1);
    // The bounce is still running at this point, as the test above shows for the same frame, yet
    // the empty gauge hides the display on the next step.
    combo()->setGauge(0);
    frames(1);
    EXPECT_FALSE(display->isVisible());
}

TEST_F(ComboDisplayTest, ExpiryHidesOnlyAtFullOpacity) {
    hits(1);
    display->animationComboCountUp();
    combo()->setAliveTime(0);
    // An opacity of 200 stands for a fade in progress: although the time has run out, the display
    // stays. update is called directly so that no running action changes the opacity between the
    // two checks.
    display->setOpacity(200);
    display->update(0);
    EXPECT_TRUE(display->isVisible());
    display->setOpacity(255);
    display->update(0);
    EXPECT_FALSE(display->isVisible());
}

TEST_F(ComboDisplayTest, TheGaugeFollowsTheRecord) {
    hits(3);
    display->updateBarFromBattleCombo();
    EXPECT_FLOAT_EQ(display->getComboBar()->getCurrentValue(), combo()->getGauge());
    // The value passed in is shown as it is, even though the record still holds another gauge.
    display->updateBarWithValue(55);
    EXPECT_FLOAT_EQ(display->getComboBar()->getCurrentValue(), 55.0f);
    EXPECT_EQ(BattleComboLayer::getComboBarRect(), engine::Rect(-30, -36, 130, 18));
}
