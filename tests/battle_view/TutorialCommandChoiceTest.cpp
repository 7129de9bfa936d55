/*
 * Checks that certain tutorial steps wait until one particular unit panel shows one particular
 * command. The fixture builds the panels in a status layer and hands them to its own layer manager
 * through root; each test then sets tags on the panels and asks the manager. The answer follows
 * what the panels show at the moment of the call.
 */
#include <gtest/gtest.h>

#include "HudTest.h"
#include "TutorialTestSupport.h"
#include "battle_view/BattlePartyStatusLayer.h"
#include "battle_view/BattleTutoLayerManager.h"
#include "battle_view/BattleUnitCommandsLayer.h"
#include "battle_view/BattleUnitStatusLayer.h"

namespace {

// Four units on the field with their panels, under the tutorial's layer manager.
class TutorialCommandChoice : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        build({record(), record(), record(), record()}, {record()});
        for (unsigned n = 1; n <= 4; ++n) unit(n)->setPositionStatus(BattleCharacter::POSITION_STATUS_FIELD);
        manager = BattleTutoLayerManager::create();
        status = BattlePartyStatusLayer::create();
        status->setContentSize(engine::Size(640, 500));
        scene->addChild(status);
        status->updateSetupStage(0);
        root.status = status;
        manager->setBattleLayer(&root);
    }
    void TearDown() override {
        // root is a plain member of the fixture, so the manager lets go of it before the base
        // class tears down the scene.
        manager->setBattleLayer(nullptr);
        HudTest::TearDown();
    }
    // Panel i (0-3) selects the tag.
    void select(size_t panel, int tag) { status->getStatusLayer(panel)->getCommandsLayer()->setSelectingCommand(tag); }
    void selectAll(int tag) {
        for (size_t i = 0; i < 4; ++i) select(i, tag);
    }

    // Held by a counted reference because the manager is in no scene tree, unlike status, which
    // the scene keeps as a child.
    engine::RefPtr<BattleTutoLayerManager> manager;
    BattlePartyStatusLayer* status = nullptr;
    PanelsOnly root;
};

struct ChoiceCase {
    int step;
    size_t panel;  // the panel that must show the expected tag
    int expected;
};
const ChoiceCase kChoices[] = {{12, 1, 1003}, {16, 2, 1003}, {21, 2, 1002}, {24, 3, 1004}, {35, 0, 1003}};

TEST_F(TutorialCommandChoice, EachCommandStepWaitsForItsPanelsTag) {
    for (const ChoiceCase& c : kChoices) {
        // No row expects 1001, so every step has to start out refused.
        selectAll(1001);
        EXPECT_FALSE(manager->isTutoSelectCommand(c.step)) << c.step;
        // The other panels may show anything.
        select(c.panel, c.expected);
        EXPECT_TRUE(manager->isTutoSelectCommand(c.step)) << c.step;
        // A wrong tag must refuse the step again after it has passed: for step 12, panel 1 passes
        // at 1003 and then fails at 1001, 1002 and 1004.
        for (int other : {1001, 1002, 1003, 1004}) {
            if (other == c.expected) continue;
            select(c.panel, other);
            EXPECT_FALSE(manager->isTutoSelectCommand(c.step)) << c.step << " with " << other;
        }
    }
}

TEST_F(TutorialCommandChoice, StepsWithoutExpectationAndDisabledPanelsPass) {
    selectAll(1001);
    // Steps 11 and 13 surround step 12, and 36 follows 35, so a rule that spilled over to a
    // neighbouring step would show here.
    for (int step : {0, 11, 13, 36, 60}) EXPECT_TRUE(manager->isTutoSelectCommand(step)) << step;
    status->getStatusLayer(1)->setupForDisable();
    EXPECT_TRUE(manager->isTutoSelectCommand(12));  // its expectation is on a panel without a unit
    manager->setBattleLayer(nullptr);
    EXPECT_TRUE(manager->isTutoSelectCommand(12));  // no panels at all
}

TEST_F(TutorialCommandChoice, LastAttackSelectsTheFourthCommandOnTheFirstPanel) {
    selectAll(1001);
    manager->setTutoLastAttack();
    EXPECT_EQ(status->getStatusLayer(0)->getCommandsLayer()->getSelectedCommandTag(), 1004);
    EXPECT_EQ(status->getStatusLayer(1)->getCommandsLayer()->getSelectedCommandTag(), 1001);
}

}  // namespace
