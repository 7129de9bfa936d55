/*
 * Gives a party slot's character layer its mirrored skeleton, its death sound and its entrance.
 * The entrance turns a table of named times into one action sequence run on the layer itself,
 * while the dash begins at once, outside that sequence. A dead or disabled unit ignores the table.
 */
#include "battle_view/BattleUnitLayer.h"

#include <vector>

#include "app/data/DataConverter.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/MotionID.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"

void BattleUnitLayer::setupDataWithCharacter(Character*) {
    if (engine::Node* skeleton = getSkeletonLayer()) skeleton->setScaleX(-1.0f);
}

void BattleUnitLayer::startDeadAnimation() {
    if (BattleSystem* system = BattleSystem::existingSystem()) {
        system->soundEffectPlayWithDelayAndFilepath(0, "sounds/app/se/dead.mp3");
    }
}

void BattleUnitLayer::actionWithDic(engine::RefDict* data) {
    if (!isEnable() || !isAlive() || !data) return;
    auto* actions = dynamic_cast<engine::RefDict*>(data->get("actions"));
    if (!actions) return;
    std::vector<engine::FiniteTimeAction*> steps;
    float prev = 0;
    for (const auto& entry : *actions) {
        const std::string& name = entry.first;
        const float time = DataConverter::toFloat(entry.second);
        if (name == "start") {
            playMotion(createMotion(MOTION_ID_DASH, nullptr, false));
        } else if (name == "enemy_view_start") {
            // Times count from the beginning of the entrance but a Delay counts from the step
            // before it, so the previous time is taken off: 1.0 followed by 2.5 gives waits of 1.0
            // and 1.5 seconds.
            steps.push_back(engine::Delay::create(time - prev));
            steps.push_back(engine::CallBack::create(this, [](engine::Node* node) {
                static_cast<BattleUnitLayer*>(node)->playIdlingMotion();
            }));
            prev = time;
        } else if (name == "end") {
            steps.push_back(engine::Delay::create(time - prev));
            steps.push_back(engine::CallBack::create(this, [](engine::Node* node) { node->stopAllActions(); }));
            prev = time;
        }
    }
    if (!steps.empty()) runAction(engine::Sequence::create(steps));
}
