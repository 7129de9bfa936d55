/*
 * Drives a BattleATLayer on a test stage and checks where its icons stand, which motion they play
 * and when they are hidden. The tests change characters through unit(n), let the bar react through
 * a frame step or one of its stage calls, then read the result from the icon with the same number.
 * The characters are the shared state: waits, wait backs, ailments and HP are written there and
 * the bar turns them into positions. The fixture sets up the icons and starts the battle before
 * each test body.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CharacterStageSupport.h"
#include "battle/ATManager.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleEndMonitor.h"
#include "battle_view/BattleATIcon.h"
#include "battle_view/BattleATLayer.h"
#include "battle_view/MotionID.h"

using chartest::CharacterStageTest;

namespace {

class ATBarTest : public CharacterStageTest {
protected:
    // The base call comes first because scene is used right after it. A failed ASSERT_NE ends
    // SetUp and gtest then skips the test body, so no test runs with a null bar.
    void SetUp() override {
        CharacterStageTest::SetUp();
        bar = BattleATLayer::create();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar);
        bar->setupIcons();
        bar->updateStartBattle(0);
        // Numbers 1 and 2 are the party, 7 and 8 the enemies. All four start out charging, so a
        // test that wants another status sets it itself.
        for (unsigned n : {1u, 2u, 7u, 8u}) unit(n)->setATStatus(BattleCharacter::AT_STATUS_CHARGING);
    }
    BattleATIcon* icon(unsigned number) { return static_cast<BattleATIcon*>(bar->getATIconByCharacterNumber(number)); }
    // The icon must exist: the result of icon(number) is dereferenced unchecked, so a number
    // without an icon, such as 42, must not be passed.
    std::string motionOf(unsigned number) {
        BattleCharacterMotion* m = icon(number)->getMotion();
        return m ? m->getActionName() : std::string();
    }
    // Steps the stage first, then calls the bar's update by hand with 1/30 s. A test that uses
    // frames() alone does not make this extra call.
    void barFrames(int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            bar->update(1.0f / 30);
        }
    }
    static void petrify(BattleCharacter* c) {
        BattleAbnormalEffect* stone = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_PETRIFY);
        stone->setEffectiveTurn(3);
        c->addAbnormalEffect(stone);
    }

    BattleATLayer* bar = nullptr;
};

}  // namespace

TEST_F(ATBarTest, IconsAreBoundByListOrderWithDummiesPastTheEnds) {
    // Index i belongs to character number i + 1, so characters 1, 2, 7 and 8 sit at indexes 0, 1,
    // 6 and 7.
    ASSERT_EQ(bar->getIcons()->count(), 11u);
    for (unsigned n : {1u, 2u, 7u, 8u}) {
        ASSERT_NE(icon(n), nullptr) << n;
        EXPECT_TRUE(icon(n)->isEnable()) << n;
        EXPECT_EQ(motionOf(n), "at-idling") << n;
    }
    EXPECT_FLOAT_EQ(icon(1)->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(icon(7)->getPositionY(), 30.0f);
    EXPECT_FLOAT_EQ(icon(7)->getPositionX(), -200.0f);
    // Party slots 3-6 and enemy slots 9-11 hold placeholders: hidden, disabled, not updated.
    for (size_t i : {2u, 3u, 4u, 5u, 8u, 9u, 10u}) {
        auto* dummy = static_cast<BattleATIcon*>(bar->getIcons()->at(i));
        EXPECT_EQ(dummy->getTargetCharacterNumber(), i + 1) << i;
        EXPECT_FALSE(dummy->isEnable()) << i;
        EXPECT_FALSE(dummy->isVisible()) << i;
    }
    EXPECT_EQ(icon(1)->getNumberIcon(), nullptr);
    EXPECT_EQ(icon(1)->getBGLayer()->getTag(), BattleATIcon::kBGLayerTag);
}

struct BarCase {
    float wait;
    float x;
    const char* motion;
};
// The expected x values fit two straight pieces: waits 1000 to 200 cover x 0 to 120, waits 200 to
// 100 cover x 120 to 590. Wait 250 gives 120 * 750 / 800 = 112.5 and wait 150 gives 120 + 470 *
// 0.5 = 355.
const BarCase kBarCases[] = {
    {250.0f, 112.5f, "at-walk"},
    {150.0f, 355.0f, "at-dash"},
    {50.0f, 590.0f, "at-dash"},  // below 100 counts as ready
    {1000.0f, 0.0f, "at-walk"},
};

TEST_F(ATBarTest, ChargingIconsStandByTheirWaitAndWalkOrDash) {
    // All cases run on one icon in table order, so each starts from the position and motion the
    // previous one left. The last row therefore also checks the way back from dash to walk.
    for (const BarCase& c : kBarCases) {
        unit(1)->setWait(c.wait);
        barFrames(2);  // the first frame may only start the walk
        EXPECT_FLOAT_EQ(icon(1)->getPositionX(), c.x) << c.wait;
        EXPECT_EQ(motionOf(1), c.motion) << c.wait;
    }
    // A ready character idles; further right is drawn over those behind.
    unit(7)->setATStatus(BattleCharacter::AT_STATUS_READY);
    unit(7)->setWait(200.0f);
    unit(1)->setWait(200.0f);
    barFrames(1);
    EXPECT_EQ(motionOf(7), "at-idling");
    EXPECT_GT(icon(1)->getLocalZOrder(), icon(7)->getLocalZOrder());
}

TEST_F(ATBarTest, ZOrderKeepsThePreviousXTerm) {
    icon(1)->setPosition(10, 0);
    // Wait 200 moves the icon from x 10 to x 120. The old x counts once and the new x a
    // hundredfold: 10 + 12000 + 10000 = 22010. Using the new x in the first term would give 22120.
    icon(1)->updatePosition(200.0f);
    EXPECT_EQ(icon(1)->getLocalZOrder(), static_cast<int>(10.0f + 120.0f * 100.0f + 100.0f * 100.0f));
}

TEST_F(ATBarTest, APetrifiedIconFreezesAndResumesFromItsStoppingWait) {
    unit(2)->setWait(300.0f);
    barFrames(2);
    const float x = icon(2)->getPositionX();
    petrify(unit(2));
    barFrames(1);
    EXPECT_EQ(motionOf(2), "status-stone");
    EXPECT_FALSE(icon(2)->getUpdatePositionFlag());
    EXPECT_FLOAT_EQ(unit(2)->getStoppingWait(), 300.0f);
    // Wait 150 would put a charging icon at 355, so an unchanged x shows that the freeze holds,
    // not merely that the wait stood still.
    unit(2)->setWait(150.0f);
    barFrames(2);
    EXPECT_FLOAT_EQ(icon(2)->getPositionX(), x);  // stays where it stopped
    icon(2)->setPositionOnBar(engine::Vec2(615, 0), false);
    EXPECT_FLOAT_EQ(icon(2)->getPositionX(), x);  // the director's move waits for force
    icon(2)->setPositionOnBar(engine::Vec2(615, 0), true);
    EXPECT_FLOAT_EQ(icon(2)->getPositionX(), 615.0f);
    // The next wave places it at the stopping wait, which is then spent.
    unit(2)->recoveryAbnormalEffects();
    bar->updateStartBattle(1);
    EXPECT_FLOAT_EQ(icon(2)->getPositionX(), ATManager::convertToPositionOnATBar(150.0f));
    EXPECT_FLOAT_EQ(unit(2)->getStoppingWait(), 0.0f);
}

TEST_F(ATBarTest, WaitBacksLandOnceOnBothPaths) {
    // Unit 1 is charging, so its wait back goes onto the wait: 150 + 40 = 190. Once the wait back
    // is zero, a second call has nothing left to add.
    unit(1)->setWait(150.0f);
    unit(1)->setWaitBack(40.0f);
    petrify(unit(7));
    // Wait and restart wait differ on purpose: they map to different x values, so the position
    // check below tells which of the two places the icon.
    unit(7)->setWait(120.0f);
    unit(7)->setRestartWait(300.0f);
    unit(7)->setWaitBack(50.0f);
    bar->setupForAfterPlay();
    EXPECT_FLOAT_EQ(unit(1)->getWait(), 190.0f);
    EXPECT_FLOAT_EQ(unit(1)->getWaitBack(), 0.0f);
    EXPECT_EQ(motionOf(1), "damage");
    EXPECT_FLOAT_EQ(icon(1)->getPositionX(), ATManager::convertToPositionOnATBar(190.0f));
    // An AT-stopping ailment pushes the restart wait, not the frozen wait.
    EXPECT_FLOAT_EQ(unit(7)->getWait(), 120.0f);
    EXPECT_FLOAT_EQ(unit(7)->getRestartWait(), 350.0f);
    EXPECT_FLOAT_EQ(unit(7)->getWaitBack(), 0.0f);
    EXPECT_FLOAT_EQ(icon(7)->getPositionX(), ATManager::convertToPositionOnATBar(350.0f));
    // A second play lands nothing more.
    bar->setupForAfterPlay();
    EXPECT_FLOAT_EQ(unit(1)->getWait(), 190.0f);
    EXPECT_FLOAT_EQ(unit(7)->getRestartWait(), 350.0f);
}

TEST_F(ATBarTest, AUnitChangeDropsIconsOutAndReentersThem) {
    // changeBattleUnit() acts on the position status it finds, so the status has to be set before
    // each call.
    unit(2)->setPositionStatus(BattleCharacter::POSITION_STATUS_BENCH);
    bar->changeBattleUnit();
    EXPECT_FALSE(icon(2)->isEnable());
    EXPECT_FALSE(icon(2)->isVisible());
    EXPECT_FLOAT_EQ(icon(2)->getPositionX(), -200.0f);
    EXPECT_TRUE(icon(1)->isEnable());
    unit(2)->setPositionStatus(BattleCharacter::POSITION_STATUS_FIELD);
    bar->changeBattleUnit();
    EXPECT_TRUE(icon(2)->isEnable());
    EXPECT_TRUE(icon(2)->isVisible());
    EXPECT_EQ(motionOf(2), "at-idling");
    // A dead unit drops out too; enemies are left alone.
    unit(1)->setHP(0);
    unit(7)->setHP(0);
    bar->changeBattleUnit();
    EXPECT_FALSE(icon(1)->isEnable());
    EXPECT_TRUE(icon(7)->isEnable());
    // A dead enemy's icon is hidden by the frame step.
    barFrames(1);
    EXPECT_FALSE(icon(7)->isVisible());
}

TEST_F(ATBarTest, PartyIconsDashOutOfViewWhenThePartyMovesOn) {
    bar->updateNextStage();
    EXPECT_EQ(motionOf(1), "at-dash");
    // Plain frames() is enough here: the dash runs on without the bar's update being called by
    // hand.
    frames(61);
    EXPECT_FLOAT_EQ(icon(1)->getPositionX(), engine::Director::shared().visibleSize().width + 100.0f);
    EXPECT_FLOAT_EQ(icon(7)->getPositionX(), -200.0f);
    EXPECT_FALSE(static_cast<BattleATIcon*>(bar->getIcons()->at(2))->isVisible());
}

TEST_F(ATBarTest, TheEndMarkerShowsOnlyWithAWaitOrTimeLimit) {
    bar->updateSetupStage(0);
    EXPECT_EQ(bar->getBattleEndCountNode(), nullptr);
    // The picture and the monitor's limit both have to be in place before updateSetupStage(),
    // which decides at the moment of the call whether a marker is made.
    env.writeAsset("images/battle/battletime.png", engine::Fixtures::pngHeader(8, 8));
    BattleSystem::sharedSystem()->getEndMonitor()->startMonitorOfWait(1.0f, 500.0f, -1.0f);
    bar->updateSetupStage(0);
    engine::Node* marker = bar->getBattleEndCountNode();
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->getRotation(), 250.0f);
    frames(16);
    // From 250 the short way is +110 to 360, not -250 to 0. fmod maps 360 to 0, so either form of
    // the upright angle passes.
    EXPECT_FLOAT_EQ(std::fmod(marker->getRotation(), 360.0f), 0.0f);  // the short way round
    bar->updateSetupStage(0);  // replaced, never doubled
    int markers = 0;
    for (engine::Node* child : bar->getChildren()) markers += child->getTag() == BattleATLayer::kBattleEndCountTag;
    EXPECT_EQ(markers, 1);
}

TEST_F(ATBarTest, IconMotionsGoToTheIconOfThatNumber) {
    bar->playIconMotion(8, MOTION_ID_AT_DEAD);
    EXPECT_EQ(motionOf(8), "at-dead");
    bar->playIconMotion(42, MOTION_ID_AT_DEAD);  // no icon: nothing
    EXPECT_EQ(bar->getATIconByCharacterNumber(42), nullptr);
}
