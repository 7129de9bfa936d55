#pragma once

#include <vector>

#include "battle_view/BattleCharacterLayer.h"
#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/node/Node.h"

namespace engine {
class RefArray;
}
class BattleCharacter;

// The stage's eleven real character layers (six unit slots, then five enemy slots), made
// when the root builds its layers, set up by the stage's slot rules and placed from the
// model's formation tables. They play the directions' motions and the idles around
// actions; entrances, deaths, drops and HP displays stay headless.
class HeadlessCharacters {
public:
    // Makes the layers as children of host, with the info node (z-order 900) beside them.
    void build(engine::Node* host);
    bool isBuilt() const { return !layers_.empty(); }
    // Removes the layers (their characters go with the battle system that is replaced).
    void clear();

    // Enemy slots take the running wave (empty ones dummy enemy 11), then the formation.
    void setupEnemies();
    // Leaving units drop out; an entering unit takes the vacated place and enters.
    void changeBattleUnit();
    // The units that have just entered idle.
    void changeBattleUnitForAfter();

    // Each motion on the layer of its character's number; none, skipped.
    void playMotions(engine::RefArray* motions);
    void setupForBeforeAction();
    void setupForBeforePlay();
    void setupForAfterPlay();
    void setupForAfterAction();
    // The party's stage start: each unit layer dashes, then idles after the delay.
    void playDashAndIdling(float delay);
    // Enabled living layers of that side go idle.
    void setupForEnteredStage(bool units);
    void playIdlingOfUnits();

    // Each layer's per-frame step, in slot order.
    void tick(float dt);
    BattleCharacterLayer* getByNo(unsigned number) const;
    bool isFinishRunAction() const;
    engine::Node* getInfoNode() const { return info_.get(); }

private:
    void placeUnits();
    void placeEnemies();
    static void place(BattleCharacterLayer* layer, const engine::Vec2& position);

    std::vector<engine::RefPtr<BattleCharacterLayer>> layers_;  // slot order
    engine::RefPtr<engine::Node> info_;
};
