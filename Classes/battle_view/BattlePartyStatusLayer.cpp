/*
 * Drives the stack of party panels on the battle HUD. A panel's index in panels_ matches its
 * unit's index in the party and stays fixed, while displayOrders_ lists those indices in screen
 * order and changes when a bench unit steps in. Set-up fills the panels, parks them and slides
 * them in, in that order; later updates find a panel by character number. Slides run as tagged
 * actions, and the isFinished methods poll for those tags. Model data is fetched through the
 * battle system when needed instead of being stored.
 */
#include "battle_view/BattlePartyStatusLayer.h"

#include <typeinfo>

#include "battle/BattleActionResultData.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleUnitCommandsLayer.h"
#include "battle_view/BattleUnitStatusIcon.h"
#include "battle_view/BattleUnitStatusLayer.h"

namespace {

// Marks a vacated place in a list of panel indices; -1 cannot clash with an index, as those run
// from 0 to 5.
constexpr int kGap = -1;

BattleDataManager* dataManager() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager() : nullptr;
}

engine::RefArray* partyUnits() {
    BattleDataManager* data = dataManager();
    return data ? data->getUnits() : nullptr;
}

BattleCharacter* partyEntry(size_t index) {
    engine::RefArray* units = partyUnits();
    return units ? dynamic_cast<BattleCharacter*>(units->at(index)) : nullptr;
}

}  // namespace

BattlePartyStatusLayer* BattlePartyStatusLayer::create() { return engine::createWith<BattlePartyStatusLayer>(); }

bool BattlePartyStatusLayer::init() {
    if (!engine::Layer::init()) return false;
    panels_ = engine::RefArray::create();
    for (int i = 0; i < kPanelCount; ++i) {
        BattleUnitStatusLayer* panel = BattleUnitStatusLayer::create();
        // Failing here means that an initialised layer has all its panels, which is why
        // setupWithUnits uses them without a null check.
        if (!panel) return false;
        panel->setPosition(parkingPosition());
        addChild(panel);
        panels_->append(panel);
    }
    resetDisplayOrders();
    return true;
}

void BattlePartyStatusLayer::resetDisplayOrders() {
    displayOrders_.clear();
    for (int i = 0; i < kPanelCount; ++i) displayOrders_.push_back(i);
}

BattleUnitStatusLayer* BattlePartyStatusLayer::getStatusLayer(size_t index) const {
    engine::RefObject* panel = panels_ ? panels_->at(index) : nullptr;
    // The layer's own panels by their exact type: the autoplay reads them after every frame.
    if (panel && typeid(*panel) == typeid(BattleUnitStatusLayer)) return static_cast<BattleUnitStatusLayer*>(panel);
    // Reached for null, which stays null, and for a class derived from the panel, which needs the
    // checked cast.
    return dynamic_cast<BattleUnitStatusLayer*>(panel);
}

std::vector<engine::Vec2> BattlePartyStatusLayer::getPositionsOfUnitLayers() const {
    const float h = getContentSize().height;
    std::vector<engine::Vec2> slots;
    // With a height of 960 the slots lie at y = 910, 810, 710, 610 and 510.
    for (int k = 0; k < 5; ++k) slots.emplace_back(320.0f, h - 50.0f - 100.0f * k);
    slots.push_back(parkingPosition());
    return slots;
}

void BattlePartyStatusLayer::updateSetupStage(int) {
    // Later calls stop here, so an order changed by a bench unit carries over to the next wave.
    if (initedBattle_) return;
    resetDisplayOrders();
    setupWithUnits();
    setStatusLayersPositionToBeforeBattleStart();
    enterBattleStatusLayers();
    initedBattle_ = true;
}

// Takes the same steps as the first set-up but ignores initedBattle_, so it can run again; the
// display order goes back to party order.
void BattlePartyStatusLayer::setupForResurrection() {
    resetDisplayOrders();
    setupWithUnits();
    setStatusLayersPositionToBeforeBattleStart();
    enterBattleStatusLayers();
}

void BattlePartyStatusLayer::setupWithUnits() {
    engine::RefArray* units = partyUnits();
    const size_t partySize = units ? units->count() : 0;
    const std::vector<engine::Vec2> slots = getPositionsOfUnitLayers();
    // Counts only panels in battle, so a benched unit leaves no hole: with units 0, 1 and 3 in
    // battle, unit 3 gets the third slot at y = H - 250.
    size_t n = 0;
    for (size_t i = 0; i < kPanelCount; ++i) {
        BattleUnitStatusLayer* panel = getStatusLayer(i);
        BattleCharacter* unit = i < partySize ? partyEntry(i) : nullptr;
        if (!unit) {
            panel->setupForDisable();
            panel->setDefaultPosition(parkingPosition());
            panel->setPosition(parkingPosition());
            continue;
        }
        panel->setupWithUnit(unit);
        if (panel->isInBattle() && n < slots.size()) {
            // Only the default position is set here; callers then park the panels and start the
            // slide.
            panel->setDefaultPosition(slots[n++]);
        } else {
            panel->setDefaultPosition(parkingPosition());
        }
    }
}

// Has to run after the panels are filled and before enterBattleStatusLayers, so that the slides
// start from below the screen.
void BattlePartyStatusLayer::setStatusLayersPositionToBeforeBattleStart() {
    for (engine::RefObject* o : engine::each(panels_.get())) {
        static_cast<BattleUnitStatusLayer*>(o)->setPosition(parkingPosition());
    }
}

void BattlePartyStatusLayer::enterBattleStatusLayers() {
    float delay = 0.0f;
    for (int index : displayOrders_) {
        BattleUnitStatusLayer* panel = getStatusLayer(static_cast<size_t>(index));
        if (!panel || !panel->isInBattle()) continue;
        // The delay grows only when a slide really starts, so the panels follow at 0.0, 0.2 and
        // 0.4 seconds without a pause for a skipped one.
        if (panel->enterBattle(delay, kEnterTag)) delay += 0.2f;
    }
}

// Also true when no slide was ever started, so it tells that nothing is moving, not that the
// panels have arrived.
bool BattlePartyStatusLayer::isFinishedEnterBattleStatusLayers() {
    for (engine::RefObject* o : engine::each(panels_.get())) {
        auto* panel = static_cast<BattleUnitStatusLayer*>(o);
        if (panel->getActionByTag(kEnterTag)) return false;
        if (panel->getIcon() && panel->getIcon()->getActionByTag(kEnterTag)) return false;
    }
    return true;
}

void BattlePartyStatusLayer::dropoutBattleStatusLayers() {
    BattleSystem* system = BattleSystem::existingSystem();
    BattleStageViews* stage = system && system->getLayerManager() ? system->getLayerManager()->getStageLayer() : nullptr;
    // Without the stage no slide starts, and isFinishedDropoutBattleStatusLayers can then report
    // true at once.
    if (!stage) return;
    for (engine::RefObject* o : engine::each(panels_.get())) {
        auto* panel = static_cast<BattleUnitStatusLayer*>(o);
        if (!panel->isInBattle()) continue;
        // The character number is the link between a panel and its figure on the stage.
        BattleCharacterLayer* layer = stage->getCharacterLayerByNo(panel->getCharacterNumber());
        if (layer && !layer->isEnable()) panel->dropoutBattle(kDropoutTag);
    }
}

bool BattlePartyStatusLayer::isFinishedDropoutBattleStatusLayers() const {
    for (engine::RefObject* o : engine::each(panels_.get())) {
        if (static_cast<BattleUnitStatusLayer*>(o)->getActionByTag(kDropoutTag)) return false;
    }
    return true;
}

// Rebuilds the display order after a change of units. The walk fills shown and gone, and slots
// repeats it with a gap for each unit off the field. Example: from order 0 1 2 3 4 5, unit 1 falls
// and unit 5 enters. Then slots is 0, gap, 2, 3, 4, shown becomes 0 5 2 3 4, and the new order is
// 0 5 2 3 4 1.
void BattlePartyStatusLayer::updateUnitStatusLayerForChangeUnit() {
    BattleDataManager* data = dataManager();
    if (!data) return;
    std::vector<int> shown, gone, slots;
    int entering = kGap;
    for (int index : displayOrders_) {
        BattleUnitStatusLayer* panel = getStatusLayer(static_cast<size_t>(index));
        BattleCharacter* unit = partyEntry(static_cast<size_t>(index));
        if (!panel || !unit) continue;  // left where it is
        if (unit->isAlive() && unit->getPositionStatus() == BattleCharacter::POSITION_STATUS_FIELD) {
            shown.push_back(index);
            // A panel not yet in battle, such as that of a unit from the bench, is filled first;
            // the others keep their present state.
            if (!panel->isInBattle()) panel->setupWithUnit(unit);
            if (unit->getEnterBattleFromBenchFlag()) {
                entering = index;
            } else {
                slots.push_back(index);
            }
        } else {
            gone.push_back(index);
            slots.push_back(kGap);
        }
    }
    // Without a newcomer, shown stays as collected and the remaining panels close up.
    if (entering != kGap) {
        // The newcomer takes the first vacated place; the stack closes every further gap.
        shown.clear();
        bool placed = false;
        for (int index : slots) {
            if (index != kGap) {
                shown.push_back(index);
            } else if (!placed) {
                shown.push_back(entering);
                placed = true;
            }
        }
        // With no gap in the list, the newcomer goes to the bottom of the stack.
        if (!placed) shown.push_back(entering);
    }
    const std::vector<engine::Vec2> positions = getPositionsOfUnitLayers();
    for (size_t j = 0; j < shown.size(); ++j) {
        BattleUnitStatusLayer* panel = getStatusLayer(static_cast<size_t>(shown[j]));
        const engine::Vec2 slot = j < positions.size() ? positions[j] : parkingPosition();
        panel->setDefaultPosition(slot);
        // Lower panels are drawn over higher ones: the top panel gets 100, the fifth 104.
        panel->setLocalZOrder(static_cast<int>(j) + 100);
        // The newcomer starts beyond the left edge at the height of its slot; a width of 600 gives
        // x = -650. Other shown panels are not moved here, they only get a new default position.
        if (shown[j] == entering) panel->setPosition(-panel->getContentSize().width - 50, slot.y);
    }
    for (int index : gone) {
        BattleUnitStatusLayer* panel = getStatusLayer(static_cast<size_t>(index));
        panel->setDefaultPosition(parkingPosition());
        panel->setPosition(parkingPosition());
    }
    // Panels left out of the walk (no unit known) keep their places at the end.
    std::vector<int> order = shown;
    order.insert(order.end(), gone.begin(), gone.end());
    // Keeps every index in the order exactly once; an index lost here would be missing from all
    // later walks over displayOrders_.
    for (int index : displayOrders_) {
        bool listed = false;
        for (int o : order) listed = listed || o == index;
        if (!listed) order.push_back(index);
    }
    displayOrders_ = order;
}

void BattlePartyStatusLayer::setupForBeforeAction() {
    engine::RefArray* units = partyUnits();
    // The party may be larger than the stack, and the cap keeps getStatusLayer within the panels,
    // as its result is used unchecked below.
    const size_t n = units ? std::min<size_t>(units->count(), kPanelCount) : 0;
    for (size_t i = 0; i < n; ++i) {
        BattleCharacter* unit = partyEntry(i);
        if (unit && unit->getATStatus() == BattleCharacter::AT_STATUS_QUEUED) getStatusLayer(i)->lightIcon();
    }
}

void BattlePartyStatusLayer::updateUnitStatusLayers() {
    engine::RefArray* units = partyUnits();
    const size_t n = units ? std::min<size_t>(units->count(), kPanelCount) : 0;
    for (size_t i = 0; i < n; ++i) {
        // Goes by character number instead of index, so a unit whose number no panel carries is
        // skipped.
        if (BattleCharacter* unit = partyEntry(i)) updateUnitStatusLayer(unit->getCharacterNumber());
    }
}

void BattlePartyStatusLayer::updateUnitStatusLayer(unsigned number) {
    BattleUnitStatusLayer* panel = getUnitStatusLayerByNumber(number);
    BattleDataManager* data = dataManager();
    if (panel && data) panel->updateWithUnitData(data->getCharacterByNumber(number));
}

void BattlePartyStatusLayer::updateUnitStatusLayer(unsigned number, BattleActionResultData* result) {
    BattleUnitStatusLayer* panel = getUnitStatusLayerByNumber(number);
    BattleDataManager* data = dataManager();
    if (panel && data) panel->updateWithActionResult(result, data->getCharacterByNumber(number));
}

void BattlePartyStatusLayer::updateHPLayers(unsigned number, int hp) {
    // The value comes from the caller; the model is not read here, unlike in the two updates
    // above.
    if (BattleUnitStatusLayer* panel = getUnitStatusLayerByNumber(number)) panel->updateHPLayers(hp);
}

void BattlePartyStatusLayer::resetCommandOfUnitStatusLayer(unsigned number) {
    if (BattleUnitStatusLayer* panel = getUnitStatusLayerByNumber(number)) panel->getCommandsLayer()->resetCommand();
}

void BattlePartyStatusLayer::updateSelectedCommandOfCharacter(unsigned number) {
    if (BattleUnitStatusLayer* panel = getUnitStatusLayerByNumber(number)) {
        panel->getCommandsLayer()->updateSelectedCommandOfCharacter();
    }
}

BattleUnitStatusLayer* BattlePartyStatusLayer::getUnitStatusLayerByNumber(unsigned number) const {
    // Zero means no character, so it finds nothing, even if a panel reports zero as its number.
    if (number == 0) return nullptr;
    for (engine::RefObject* o : engine::each(panels_.get())) {
        auto* panel = static_cast<BattleUnitStatusLayer*>(o);
        if (panel->getCharacterNumber() == number) return panel;
    }
    return nullptr;
}

// This call and the three below reach every panel, including parked ones that are not in battle.
void BattlePartyStatusLayer::setupForBattleStart() {
    for (engine::RefObject* o : engine::each(panels_.get())) static_cast<BattleUnitStatusLayer*>(o)->setupForStageBattleStart();
}

void BattlePartyStatusLayer::setupForBeforeResult() {
    for (engine::RefObject* o : engine::each(panels_.get())) static_cast<BattleUnitStatusLayer*>(o)->setupForBeforeResult();
}

void BattlePartyStatusLayer::setupForNextStage() {
    for (engine::RefObject* o : engine::each(panels_.get())) static_cast<BattleUnitStatusLayer*>(o)->setupForNextStage();
}

void BattlePartyStatusLayer::setupForBattleEnd() {
    for (engine::RefObject* o : engine::each(panels_.get())) static_cast<BattleUnitStatusLayer*>(o)->setupForBattleEnd();
}

void BattlePartyStatusLayer::update(float dt) { engine::Layer::update(dt); }
