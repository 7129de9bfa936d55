#pragma once

#include <functional>
#include <string>

#include "battle_view/BattleDirectionCreators.h"

// The creators in place when installed, with a trace line for each remaining-turn line.
class TracingDirectionCreators : public BattleDirectionCreators {
public:
    // Installs itself over the current creators; puts them back when it goes.
    TracingDirectionCreators();
    ~TracingDirectionCreators() override;

    std::function<void(const std::string&)> trace;

    BattleCharacterMotion* createMotionByName(const std::string& name) override;
    BattleLayerEffect* createEffectByName(const std::string& name) override;
    BattleLayerEffect* createEffectByID(int id) override;
    BattleLayerEffect* createCharacterSerifEffect(BattleCharacter* character, float delay, float duration,
                                                  const std::string& text) override;

private:
    BattleDirectionCreators* previous_;
};
