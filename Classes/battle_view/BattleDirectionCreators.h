#pragma once

#include <string>

namespace engine {
class RefDict;
}
class BattleCharacter;
class BattleCharacterMotion;
class BattleLayerEffect;

// Makes the motions and effects the director plays, by the names of the direction files.
// The defaults know no name (null, as for an unknown name) until the motion and effect
// creators forward them; tests install creators of inert stand-ins. Main thread.
class BattleDirectionCreators {
public:
    // The installed creators, or the defaults. Never null.
    static BattleDirectionCreators& current();
    // Not owned; null goes back to the defaults.
    static void install(BattleDirectionCreators* creators);

    virtual ~BattleDirectionCreators() = default;

    // Each answers a new autoreleased object, or null for a name or id it does not know.
    virtual BattleCharacterMotion* createMotionByName(const std::string& name);
    virtual BattleLayerEffect* createEffectByName(const std::string& name);
    virtual BattleLayerEffect* createEffectByID(int id);
    // A speech balloon over the character, seconds of delay and on screen.
    virtual BattleLayerEffect* createCharacterSerifEffect(BattleCharacter* character, float delay, float duration,
                                                          const std::string& text);
};
