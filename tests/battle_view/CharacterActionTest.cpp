#include <gtest/gtest.h>

#include "CharacterStageSupport.h"
#include "DirectionTestSupport.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle_view/BattleActionDirector.h"

using chartest::CharacterStageTest;
using dirtest::A;
using dirtest::D;

using engine::Vec2;

// One action from its direction file, played by the real director and layer manager on the
// real character layers: each waited motion registers its key and reports it once, and the
// director moves on as the layers report.
TEST_F(CharacterStageTest, OneActionPlaysItsDirectionFileOnTheCharacterLayers) {
    dirtest::writeDirectionFile(env, 1001,
                                A({D({{"ExecutorMotion", D({{"Name", dirtest::S("dash-to-target")}})}}),
                                   D({{"ExecutorMotion", D({{"Name", dirtest::S("attack1")}})},
                                      {"TargetMotion", D({{"Name", dirtest::S("damage")}, {"WaitFinish", dirtest::S("false")}})}})}));
    for (unsigned n : {1u, 2u, 7u, 8u}) layer(n)->setEnable(true);
    engine::RefPtr<BattleActionDirector> director(BattleActionDirector::create());
    data()->resetActionQueue();
    BattleActionData* action = BattleActionData::create();
    action->setActionCharaNumber(1);
    std::vector<int> ids = action->setCommands(A({dirtest::command()}));
    action->setResults(ids[0], A({dirtest::result(7, 30)}));
    action->setExecutable(true);
    data()->getActionQueue()->enqueue(action);
    // The enemy's knock-back when its damage motion is set up, then the idle delays of the
    // living layers in slot order when the action ends.
    draws({0.5f, 0.5f, 0.0f, 0.25f, 0.75f});
    ASSERT_TRUE(director->executeAction());

    std::vector<std::string> seen;
    int dashEnded = -1, dashReported = -1, finished = -1;
    const float dt = 1.0f / 30;
    for (int frame = 1; frame <= 200 && finished < 0; ++frame) {
        engine::Director::shared().step(dt);
        director->update(dt);  // the model step
        for (auto& entry : root.stage.layers) entry.second->update(dt);  // then the stage tick
        for (const std::string& key : keys()) {
            if (seen.empty() || seen.back() != key) seen.push_back(key);
        }
        if (dashEnded < 0 && layer(1)->getPosition() == Vec2(400, 200)) dashEnded = frame;
        if (dashReported < 0 && dashEnded > 0 && keys() != std::vector<std::string>{"dash-to-target"}) {
            dashReported = frame;
        }
        const int requested = BattleSystem::sharedSystem()->getRequestedPhase();
        if (requested == BattleSystem::PHASE_BATTLE_FINISH_ACTION) finished = frame;
    }
    ASSERT_GT(finished, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"dash-to-target", "attack1"}));  // the damage is not waited for
    EXPECT_EQ(dashReported, dashEnded);  // reported on the frame the movement ends
    EXPECT_TRUE(keys().empty());
    EXPECT_EQ(drawsLeft(), 0u);
    EXPECT_FLOAT_EQ(layer(1)->getMotion()->getDelay(), 0.15f);
    EXPECT_FLOAT_EQ(layer(2)->getMotion()->getDelay(), 0.0f);
    EXPECT_FLOAT_EQ(layer(7)->getMotion()->getDelay(), 0.075f);
    EXPECT_FLOAT_EQ(layer(8)->getMotion()->getDelay(), 0.225f);
    EXPECT_GT(layer(7)->getPositionX(), 500.0f);  // knocked back by 15
    frames(20);
    EXPECT_EQ(layer(1)->getPosition(), Vec2(100, 200));  // the idles walk them home
    EXPECT_EQ(layer(7)->getPosition(), Vec2(500, 200));
}
