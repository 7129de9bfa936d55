/*
 * Keeps one list of character layers in step with the battle model, unit slots first and enemy
 * slots after them, so a side is picked by index alone. build fills the list, with dummies in
 * vacant slots; setupEnemies rebinds the enemy part for a new wave, and changeBattleUnit swaps
 * units on the field. Motions find their layer by character number instead. The model is looked up
 * again on each use, and without a battle system building and placing do nothing.
 */
#include "HeadlessCharacters.h"

#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleSystem.h"
#include "battle/BattleUnit.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleEnemyLayer.h"
#include "battle_view/BattleUnitLayer.h"
#include "engine/core/RefArray.h"

namespace {

constexpr size_t kUnitSlots = 6;
constexpr size_t kEnemySlots = 5;
constexpr unsigned kDummyEnemyOfLaterWaves = 11;

// Null while no battle system exists; callers then return and leave the layers as they are.
BattleDataManager* store() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager() : nullptr;
}

// A missing list, an index past the end and an object of another type all give null, so callers
// treat each of them as a vacant slot.
BattleCharacter* entry(engine::RefArray* list, size_t index) {
    return list && index < list->count() ? dynamic_cast<BattleCharacter*>(list->at(index)) : nullptr;
}

// The row is chosen by how many characters the side has, the place in it by key; an unknown count
// or key gives (0, 0).
engine::Vec2 positionIn(const BattleCharacter::FormationTable& table, int count, int key) {
    auto row = table.find(count);
    if (row == table.end()) return engine::Vec2(0, 0);
    auto place = row->second.find(key);
    return place == row->second.end() ? engine::Vec2(0, 0) : place->second.position;
}

}  // namespace

void HeadlessCharacters::build(engine::Node* host) {
    BattleDataManager* data = store();
    // Once built, a further call does nothing until clear has emptied the list, so the layers are
    // not made twice.
    if (!data || !host || isBuilt()) return;
    info_ = engine::Node::create();
    host->addChild(info_.get(), 900);
    engine::RefArray* units = data->getUnits();
    for (size_t i = 0; i < kUnitSlots; ++i) {
        BattleCharacter* unit = entry(units, i);
        if (!unit) unit = data->getDummyBattleUnit(static_cast<unsigned>(i));
        BattleUnitLayer* layer = BattleUnitLayer::create();
        if (!layer) continue;
        layer->setupWithCharacter(unit);
        host->addChild(layer);
        layers_.emplace_back(layer);
    }
    engine::RefArray* enemies = data->getEnemiesOfStage();
    for (size_t i = 0; i < kEnemySlots; ++i) {
        BattleCharacter* enemy = entry(enemies, i);
        // Dummy enemies are asked for from 6 upwards, so vacant slot 2 asks for 8. placeEnemies
        // takes the same 6 off character numbers.
        if (!enemy) enemy = data->getDummyBattleEnemy(static_cast<unsigned>(i + 6));
        BattleEnemyLayer* layer = BattleEnemyLayer::create();
        if (!layer) continue;
        layer->setupWithCharacter(enemy);
        layer->setVisible(false);
        host->addChild(layer);
        layers_.emplace_back(layer);
    }
    // Placing walks the finished list, so it comes after both loops.
    placeUnits();
    placeEnemies();
}

void HeadlessCharacters::clear() {
    // The layers leave their parent while the list still refers to them; emptying it then makes
    // isBuilt false, and build can run again.
    for (auto& layer : layers_) layer->removeFromParent();
    layers_.clear();
    if (info_) info_->removeFromParent();
    info_ = nullptr;
}

// A smaller y gives a larger z-order, so characters lower on the stage come in front: y = 250
// gives 150, y = 120 gives 280.
void HeadlessCharacters::place(BattleCharacterLayer* layer, const engine::Vec2& position) {
    layer->setDefaultPosition(position);
    layer->setDefaultZOrder(static_cast<int>(300.0f - position.y) + 100);
}

void HeadlessCharacters::placeUnits() {
    BattleDataManager* data = store();
    if (!data) return;
    const int count = data->getUnits() ? static_cast<int>(data->getUnits()->count()) : 0;
    const BattleCharacter::FormationTable table = BattleUnit::makeFormationsData();
    for (size_t i = 0; i < kUnitSlots && i < layers_.size(); ++i) {
        BattleCharacter* character = layers_[i]->getCharacter();
        if (!character) continue;
        BattleCharacter::FormationTable boss;
        // A special boss brings its own formation table; if that one is empty, the shared table is
        // used.
        if (character->isSpecialBoss()) boss = data->makeFormationsBySpecialBossCharacter(character);
        place(layers_[i].get(), positionIn(boss.empty() ? table : boss, count,
                                           static_cast<int>(character->getCharacterNumber())));
    }
}

void HeadlessCharacters::placeEnemies() {
    BattleDataManager* data = store();
    if (!data) return;
    engine::RefArray* enemies = data->getEnemiesOfStage();
    // Counts the enemies in the wave, not the layers: with three enemies and two dummies the row
    // for 3 is used.
    const int count = enemies ? static_cast<int>(enemies->count()) : 0;
    const BattleCharacter::FormationTable table = BattleEnemy::makeFormationsData();
    for (size_t i = kUnitSlots; i < layers_.size(); ++i) {
        BattleCharacter* character = layers_[i]->getCharacter();
        if (!character) continue;
        BattleCharacter::FormationTable boss;
        if (character->isSpecialBoss()) boss = data->makeFormationsBySpecialBossCharacter(character);
        // The table's keys start at 0 but enemy numbers at 6, so enemy 8 looks up key 2.
        place(layers_[i].get(), positionIn(boss.empty() ? table : boss, count,
                                           static_cast<int>(character->getCharacterNumber()) - 6));
    }
}

void HeadlessCharacters::setupEnemies() {
    BattleDataManager* data = store();
    if (!data || !isBuilt()) return;
    engine::RefArray* enemies = data->getEnemiesOfStage();
    for (size_t i = 0; i < kEnemySlots && kUnitSlots + i < layers_.size(); ++i) {
        BattleCharacter* enemy = entry(enemies, i);
        // Each vacant slot asks for dummy 11 here, whereas build asks for a different dummy per
        // slot.
        if (!enemy) enemy = data->getDummyBattleEnemy(kDummyEnemyOfLaterWaves);
        layers_[kUnitSlots + i]->setupWithCharacter(enemy);
    }
    // Must follow the rebinding, since both the count and the key come from the new wave.
    placeEnemies();
}

// One pass in slot order hands a leaving layer's position and z-order to a layer that enters later
// in the pass. In vacated, (0, 0) means that no place is being held, so the first leaver's place
// is kept until an entering layer takes it.
void HeadlessCharacters::changeBattleUnit() {
    engine::Vec2 vacated(0, 0);
    int vacatedZ = 1;
    for (auto& layer : layers_) {
        BattleCharacter* character = layer->getCharacter();
        if (!character) continue;
        // Cleared for each character first, so that after the pass the flag marks just the units
        // that entered in this change.
        character->setEnterBattleFromBenchFlag(false);
        const bool onField = character->getPositionStatus() == BattleCharacter::POSITION_STATUS_FIELD;
        if (!character->isAlive() || !onField) {
            if (vacated == engine::Vec2(0, 0)) {
                vacated = layer->getDefaultPosition();
                vacatedZ = layer->getDefaultZOrder();
            }
            // An alive character on the field whose layer is not enabled is the one coming in;
            // layers already enabled are left alone.
            layer->dropoutBattle();
        } else if (!layer->isEnable()) {
            layer->setDefaultPosition(vacated);
            layer->setDefaultZOrder(vacatedZ);
            layer->setupWithCharacter(character);
            // Headless: the entry motion is not waited for.
            layer->enterBattle();
            vacated = engine::Vec2(0, 0);
            vacatedZ = 1;
            character->setEnterBattleFromBenchFlag(true);
        }
    }
}

// Relies on the flags set by changeBattleUnit, so it has to run after it. The flags are not
// cleared here; the next change does that.
void HeadlessCharacters::changeBattleUnitForAfter() {
    for (auto& layer : layers_) {
        BattleCharacter* character = layer->getCharacter();
        if (character && character->getEnterBattleFromBenchFlag()) layer->playIdlingMotion();
    }
}

void HeadlessCharacters::playMotions(engine::RefArray* motions) {
    for (engine::RefObject* o : engine::each(motions)) {
        auto* motion = dynamic_cast<BattleCharacterMotion*>(o);
        BattleCharacterLayer* layer = motion ? getByNo(motion->getCharacterNumber()) : nullptr;
        if (layer) layer->playMotion(motion);
    }
}

void HeadlessCharacters::setupForBeforeAction() {
    for (auto& layer : layers_) layer->setupForBeforeAction();
}

void HeadlessCharacters::setupForBeforePlay() {
    for (auto& layer : layers_) layer->setupForBeforePlay();
}

void HeadlessCharacters::setupForAfterPlay() {
    for (auto& layer : layers_) {
        // Layers that are not enabled are passed over here, while the other three setups around an
        // action reach every layer.
        if (layer->isEnable()) layer->setupForAfterPlay();
    }
}

void HeadlessCharacters::setupForAfterAction() {
    for (auto& layer : layers_) layer->setupForAfterAction();
}

void HeadlessCharacters::playDashAndIdling(float delay) {
    for (size_t i = 0; i < kUnitSlots && i < layers_.size(); ++i) layers_[i]->playDashAndIdling(delay);
}

void HeadlessCharacters::setupForEnteredStage(bool units) {
    // The range is half open: units are 0 up to 6, enemies 6 up to the list's end. The extra size
    // check in the loop covers a list that has not been built.
    const size_t from = units ? 0 : kUnitSlots;
    const size_t to = units ? kUnitSlots : layers_.size();
    for (size_t i = from; i < to && i < layers_.size(); ++i) {
        if (layers_[i]->isEnable() && layers_[i]->isAlive()) layers_[i]->setupForEnteredStage();
    }
}

void HeadlessCharacters::playIdlingOfUnits() {
    for (size_t i = 0; i < kUnitSlots && i < layers_.size(); ++i) layers_[i]->playIdlingMotion();
}

void HeadlessCharacters::tick(float dt) {
    for (auto& layer : layers_) layer->update(dt);
}

// The first match in slot order wins, so of several layers with the same number only the earliest
// can be reached. Null if none matches, as before build.
BattleCharacterLayer* HeadlessCharacters::getByNo(unsigned number) const {
    for (const auto& layer : layers_) {
        if (layer->getTargetCharacterNumber() == number) return layer.get();
    }
    return nullptr;
}

// A single layer still running gives false; with no layers the answer is true, so an unbuilt stage
// holds nobody up.
bool HeadlessCharacters::isFinishRunAction() const {
    for (const auto& layer : layers_) {
        if (!layer->isFinishRunAction()) return false;
    }
    return true;
}
