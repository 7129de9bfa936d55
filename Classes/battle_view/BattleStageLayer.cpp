/*
 * Runs the battlefield: a character layer per party and enemy slot, with background, header, combo
 * counter, bench icon and effects around them. initSubLayers builds the parts, setupForBattleStart
 * fills them in for the battle, and update then drives the character layers. Each character layer
 * sits in its side's list and in a common list; requests that name a character find their layer by
 * number in the common one. Battle data is fetched from the existing battle system at each use, so
 * most steps check for null first. The header, the party status banner and the scrolling
 * background sprite follow at the end.
 */
#include "battle_view/BattleStageLayer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <typeinfo>
#include <vector>

#include "app/data/DataConverter.h"
#include "app/data/DebugSwitches.h"
#include "app/data/ResourcesManager.h"
#include "app/framework/VQScene.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleCharacter.h"
#include "battle/Character.h"
#include "battle/BattleCombo.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleEnemy.h"
#include "battle/BattlePartyStatus.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "battle/BattleUnit.h"
#include "battle_view/BattleBGLayer.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleCharacterMotionCreator.h"
#include "battle_view/BattleComboLayer.h"
#include "battle_view/BattleEffectBaseLayer.h"
#include "battle_view/BattleEffectCreator.h"
#include "battle_view/BattleEffectIDs.h"
#include "battle_view/BattleEffectValues.h"
#include "battle_view/BattleEnemyLayer.h"
#include "battle_view/BattleLayerEffect.h"
#include "battle_view/BattleUnitLayer.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Eased.h"
#include "engine/action/Fade.h"
#include "engine/action/Jump.h"
#include "engine/action/Loop.h"
#include "engine/action/Move.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/action/Tint.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"

using engine::RefArray;
using engine::RefDict;
using engine::RefObject;
using engine::Vec2;

namespace {

// Null while no battle system exists. Callers ask again at each use and keep no pointer that could
// outlive the system.
BattleDataManager* dataManager() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager() : nullptr;
}

// A null list, an index past the end and an entry of another kind all give null, so callers can
// fill an empty slot with a dummy by one test.
BattleCharacter* entry(RefArray* list, size_t index) {
    return list && index < list->count() ? dynamic_cast<BattleCharacter*>(list->at(index)) : nullptr;
}

// The entry as a character layer, or null: the stage's own two kinds without the cast's walk
// over the type tree (the stage runs every layer on every frame), any other entry cast.
BattleCharacterLayer* asCharacterLayer(RefObject* o) {
    // typeid on a dereferenced null pointer throws, so null has to leave first.
    if (!o) return nullptr;
    const std::type_info& type = typeid(*o);
    // typeid compares the exact type: a class derived from one of these two fails both tests and
    // is still recognised by the cast at the end.
    if (type == typeid(BattleUnitLayer)) return static_cast<BattleUnitLayer*>(o);
    if (type == typeid(BattleEnemyLayer)) return static_cast<BattleEnemyLayer*>(o);
    return dynamic_cast<BattleCharacterLayer*>(o);
}

BattleCharacterLayer* layerAt(RefArray* layers, size_t index) {
    return layers && index < layers->count() ? asCharacterLayer(layers->at(index)) : nullptr;
}

// The outer key is the size of the side, the inner one the place within it: count 3 and key 2 read
// the third row's entry for 2. A size or place the table lacks gives (0, 0).
Vec2 positionIn(const BattleCharacter::FormationTable& table, int count, int key) {
    auto row = table.find(count);
    if (row == table.end()) return Vec2(0, 0);
    auto place = row->second.find(key);
    return place == row->second.end() ? Vec2(0, 0) : place->second.position;
}

// Null entries and entries of another kind are skipped.
template <class F>
void forEachLayer(RefArray* layers, F f) {
    for (RefObject* o : engine::each(layers)) {
        if (BattleCharacterLayer* layer = asCharacterLayer(o)) f(layer);
    }
}

bool enabledAndAlive(BattleCharacterLayer* layer) { return layer->isEnable() && layer->isAlive(); }

constexpr const char* kFont = "fonts/gsan-serif-std.fnt";

// Scales a size meant for a 640-wide window and drops the fraction: 16 becomes 18 at a width of
// 750 (18.75), and 38 becomes 57 at 960.
int designFontSize(float size) {
    return static_cast<int>(engine::Director::shared().windowSize().width / 640.0f * size);
}

BattleStageData* stageRecord() {
    BattleDataManager* data = dataManager();
    return data ? data->getStageData() : nullptr;
}

// Clamps before the cast, so a sum beyond the int range stops at its end instead of turning into
// an unrelated number.
int saturated(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

BattleStageLayer::~BattleStageLayer() {
    // The lists are null when initSubLayers was not run. Emptying them drops the layers here even
    // if something else still holds a list.
    for (RefArray* a : {characterLayers_.get(), unitLayers_.get(), enemyLayers_.get(), benchWarmers_.get()}) {
        if (a) a->removeAll();
    }
}

// Makes no sub-layers: initSubLayers is a separate call, and until then the lists and layers the
// other methods use are null.
bool BattleStageLayer::init() { return engine::Layer::init(); }

// The draw orders put the background (1) at the back, then the characters (400 minus their y, see
// placeSide), the info layer (900), header (1000), bench icon (1001), combo counter (1100) and
// effects (2000). The battle data should be loaded before this call, as the characters and the
// header's starting figures are read from it.
void BattleStageLayer::initSubLayers() {
    bgLayer_ = BattleBGLayer::create();
    if (bgLayer_) addChild(bgLayer_.get(), 1);
    headerLayer_ = BattleStageHeaderLayer::create();
    if (headerLayer_) addChild(headerLayer_.get(), 1000);
    comboLayer_ = BattleComboLayer::create();
    if (comboLayer_) addChild(comboLayer_.get(), 1100);
    infoLayer_ = engine::Layer::create();
    addChild(infoLayer_.get(), 900);
    characterLayers_ = RefArray::create();
    unitLayers_ = RefArray::create();
    enemyLayers_ = RefArray::create();
    benchWarmers_ = RefArray::create();

    BattleDataManager* data = dataManager();
    RefArray* units = data ? data->getUnits() : nullptr;
    SOFT_ASSERT(units && units->count() > 0, "no party for the stage");
    for (int i = 0; i < kUnitSlots; ++i) {
        // Each slot gets a layer even when the party is smaller: an empty slot is set up with a
        // dummy, so that later code finds a layer there.
        BattleCharacter* unit = entry(units, static_cast<size_t>(i));
        if (!unit && data) unit = data->getDummyBattleUnit(static_cast<unsigned>(i));
        BattleUnitLayer* layer = BattleUnitLayer::create();
        if (!layer) continue;
        layer->setupWithCharacter(unit);
        unitLayers_->append(layer);
        // Units go into the common list before the enemies, so a lookup by number meets them
        // first.
        characterLayers_->append(layer);
        addChild(layer);
    }
    RefArray* enemies = data ? data->getEnemiesOfStage() : nullptr;
    SOFT_ASSERT(enemies && enemies->count() > 0, "no enemies for the stage");
    for (int i = 0; i < kEnemySlots; ++i) {
        BattleCharacter* enemy = entry(enemies, static_cast<size_t>(i));
        // The argument starts at 6, the same offset that placeSide takes off an enemy's number:
        // slot 2 passes 8.
        if (!enemy && data) enemy = data->getDummyBattleEnemy(static_cast<unsigned>(i + 6));
        BattleEnemyLayer* layer = BattleEnemyLayer::create();
        if (!layer) continue;
        layer->setupWithCharacter(enemy);
        // Enemies stay hidden until something brings them on, whereas the units are left as they
        // were created.
        layer->setVisible(false);
        enemyLayers_->append(layer);
        characterLayers_->append(layer);
        addChild(layer);
    }
    // The formations need the characters assigned above, since places are looked up by character
    // number.
    setupUnitFormation();
    setupEnemyFormationByStageNum(1);
    initBenchWarmers();
    // Takes the stage's position and size as they are now, so both should be set before
    // initSubLayers is called.
    effectBase_ = BattleEffectBaseLayer::create(engine::Rect(getPosition(), getContentSize()));
    if (effectBase_) addChild(effectBase_.get(), 2000);
}

// Second step of the set-up, after initSubLayers: it needs the final size of the stage and its
// parent, because the header, combo counter and bench icon are placed from the visible height.
void BattleStageLayer::setupForBattleStart() {
    BattleDataManager* data = dataManager();
    BattleStageData* record = data ? data->getStageData() : nullptr;
    setupBackGround(record ? record->getBackgroundID() : 0);
    forEachLayer(unitLayers_.get(), [](BattleCharacterLayer* l) { l->setupForBattleStart(); });
    forEachLayer(enemyLayers_.get(), [](BattleCharacterLayer* l) { l->setupForBattleStart(); });
    if (infoLayer_) {
        infoLayer_->setPosition(0, 0);
        infoLayer_->setContentSize(getContentSize());
    }
    setupHeaderLayers();
    const engine::Size size = getVisibleSizeForFitTop();
    // Measured from the top right corner: in a visible area of 640 by 860 the counter stands at
    // (540, 750).
    if (comboLayer_) comboLayer_->setPosition(size.width - 100, size.height - 110);
    setupBenchWarmers();
    setupBattleEndParameters(infoLayer_.get());
}

void BattleStageLayer::setupBackGround(int id) {
    if (!bgLayer_) return;
    bgLayer_->setPosition(0, 0);
    bgLayer_->setContentSize(getVisibleSizeForFitTop());
    // An id of zero or less, which includes the 0 passed without a stage record, falls back to
    // background 101.
    bgLayer_->setupBackGrounds(id <= 0 ? 101 : id);
}

// Height from the stage's own origin up to the top of the contents area. With an area 960 high and
// the parent at y 100 it is 860, so whatever is placed from it keeps its distance to the top edge.
engine::Size BattleStageLayer::getVisibleSizeForFitTop() {
    const float parentY = getParent() ? getParent()->getPosition().y : 0.0f;
    return engine::Size(getContentSize().width, VQScene::getContentsLayerRect().size.height - parentY);
}

// Gives each layer of one side its default position and draw order. The row of the table depends
// on how many characters the data manager lists for the side, not on the number of layers, which
// also cover the dummies.
void BattleStageLayer::placeSide(RefArray* layers, bool units) {
    BattleDataManager* data = dataManager();
    if (!data) return;
    RefArray* characters = units ? data->getUnits() : data->getEnemiesOfStage();
    const int count = characters ? static_cast<int>(characters->count()) : 0;
    const BattleCharacter::FormationTable table =
        units ? BattleUnit::makeFormationsData() : BattleEnemy::makeFormationsData();
    forEachLayer(layers, [&](BattleCharacterLayer* layer) {
        BattleCharacter* character = layer->getCharacter();
        if (!character) return;
        // A special boss brings a table of its own; when that is empty the side's common table is
        // used.
        BattleCharacter::FormationTable boss;
        if (character->isSpecialBoss()) boss = data->makeFormationsBySpecialBossCharacter(character);
        // Enemy numbers are shifted down by 6 to match the table's keys: enemy 8 looks up place 2,
        // while unit 2 looks up 2 directly.
        const int key = static_cast<int>(character->getCharacterNumber()) - (units ? 0 : 6);
        const Vec2 position = positionIn(boss.empty() ? table : boss, count, key);
        // A character without a place in the table lands on (0, 0) and gets draw order 400.
        layer->setDefaultPosition(position);
        // Lower characters draw in front.
        layer->setDefaultZOrder(static_cast<int>(300.0f - position.y) + 100);
    });
}

void BattleStageLayer::setupUnitFormation() { placeSide(unitLayers_.get(), true); }

// The number does not affect the places: they follow from the enemies currently in the data
// manager and the characters assigned to the layers, so both have to be up to date before the
// call.
void BattleStageLayer::setupEnemyFormationByStageNum(int) {
    BattleDataManager* data = dataManager();
    RefArray* enemies = data ? data->getEnemiesOfStage() : nullptr;
    SOFT_ASSERT(enemies && enemies->count() > 0, "no enemies for the formation");
    placeSide(enemyLayers_.get(), false);
}

engine::Node* BattleStageLayer::getEffectBaseLayer() { return effectBase_.get(); }

// Returns the first layer whose target number matches, or null. Both sides are searched, so a
// number has to be unique across the whole battle.
BattleCharacterLayer* BattleStageLayer::getCharacterLayerByNo(unsigned number) {
    BattleCharacterLayer* found = nullptr;
    for (RefObject* o : engine::each(characterLayers_.get())) {
        BattleCharacterLayer* layer = asCharacterLayer(o);
        if (layer && layer->getTargetCharacterNumber() == number) {
            found = layer;
            break;
        }
    }
    return found;
}

// A motion carries the number of its character; one whose number matches no layer is dropped
// without stopping the rest.
void BattleStageLayer::playCharacterMotions(RefArray* motions) {
    for (RefObject* o : engine::each(motions)) {
        auto* motion = dynamic_cast<BattleCharacterMotion*>(o);
        BattleCharacterLayer* layer = motion ? getCharacterLayerByNo(motion->getCharacterNumber()) : nullptr;
        if (layer) layer->playMotion(motion);
    }
}

// Each entry names two characters, and its target type chooses between them: damage that falls on
// the executor is shown on the executor's layer, other damage on the target's.
void BattleStageLayer::playDamageEffect(RefArray* damages) {
    for (RefObject* o : engine::each(damages)) {
        auto* d = dynamic_cast<RefDict*>(o);
        if (!d) continue;
        const bool executor =
            DataConverter::toInt(d->get("DamageTargetType")) == BattleActionResultData::TARGET_TYPE_EXECUTOR;
        const int number = DataConverter::toInt(d->get(executor ? "executor_number" : "damage_target_no"));
        // Tested before the cast to unsigned, which would turn -1 into a huge number.
        if (number <= 0) continue;
        if (BattleCharacterLayer* layer = getCharacterLayerByNo(static_cast<unsigned>(number))) {
            layer->playDamageEffect(d);
        }
    }
}

// Counts the combo at once but shows it later: the model is updated for the whole list in this
// call, while each figure waits for its entry's delay.
void BattleStageLayer::playComboCountsEffect(RefArray* combos) {
    if (!combos || combos->count() == 0 || !comboLayer_) return;
    // Drops the figures of an earlier play that are still waiting, so they cannot appear among the
    // new ones.
    comboLayer_->stopAllActions();
    BattleDataManager* data = dataManager();
    BattleCombo* combo = data ? data->getComboData() : nullptr;
    if (!combo) return;
    // Taken before the loop changes the count: the figures worked out below start from the value
    // before this play.
    const int base = combo->getCount();
    const int c = static_cast<int>(combos->count());
    for (RefObject* o : engine::each(combos)) {
        auto* d = dynamic_cast<RefDict*>(o);
        if (!d) continue;
        const int target = DataConverter::toInt(d->get("damage_target_no"));
        BattleCharacter* character = target > 0 ? data->getCharacterByNumber(static_cast<unsigned>(target)) : nullptr;
        // Only a hit on an enemy counts up. A hit on a unit, or an entry without a known target,
        // resets the hits.
        if (character && character->getCharacterType() == BattleCharacter::CHARACTER_TYPE_ENEMY) {
            combo->countupAttackWithTargetNumber(target);
        } else {
            combo->resetHit();
        }
        int value = combo->getCount();
        // For this type the figure is worked out and not read from the model. With base 5, one
        // entry and 3 targets, index 0 gives 5 + 1 + 0 = 6 and index 1 gives 5 + 1 + 3 = 9. With
        // two entries, index 0 would give 5 + 2 - 3 = 4 and is raised to 5.
        if (DataConverter::toInt(d->get("command_target_type")) == 3) {
            const int n = DataConverter::toInt(d->get("command_target_count"));
            const int i = DataConverter::toInt(d->get("DamageIndex"));
            // With several entries the written sum can fall below the count before the play.
            value = std::max(base, base + c + n * (i + 1 - c));
        }
        // The callback holds a reference of its own, so the counter still exists when the delay
        // ends. A negative delay counts as none.
        engine::RefPtr<BattleComboLayer> shown = comboLayer_;
        comboLayer_->runAction(engine::Sequence::create(
            {engine::Delay::create(std::max(0.0f, DataConverter::toFloat(d->get("Delay")))),
             engine::CallBack::create([shown, value]() { shown->animationComboCountUp(value); })}));
    }
}

void BattleStageLayer::playDropEffect(RefArray* drops) {
    for (RefObject* o : engine::each(drops)) {
        auto* d = dynamic_cast<RefDict*>(o);
        if (!d) continue;
        const int number = DataConverter::toInt(d->get("damage_target_no"));
        BattleCharacterLayer* layer = number > 0 ? getCharacterLayerByNo(static_cast<unsigned>(number)) : nullptr;
        if (layer) layer->playDropEffect(d);
    }
}

// Effects play on the effect layer, above everything else on the stage; before that layer exists
// the call does nothing.
void BattleStageLayer::playEffects(RefArray* effects) {
    if (!effectBase_) return;
    for (RefObject* o : engine::each(effects)) {
        if (auto* effect = dynamic_cast<BattleLayerEffect*>(o)) effectBase_->play(effect);
    }
}

// Staggers the entrances over the given time, or over one second when it is zero or less.
void BattleStageLayer::enterStageOfCharacters(RefArray* layers, float seconds) {
    if (!layers || layers->count() == 0) return;
    const float t = seconds <= 0 ? 1.0f : seconds;
    // Divides by all entries, including those that will not enter. Six layers in 1.2 seconds give
    // a step of 0.2, so three living ones start at 0, 0.2 and 0.4.
    const float step = t / static_cast<float>(layers->count());
    float delay = 0.0f;
    forEachLayer(layers, [&](BattleCharacterLayer* layer) {
        if (!enabledAndAlive(layer)) return;
        RefDict* d = RefDict::create();
        d->set("Delay", engine::FloatValue::create(delay));
        layer->playEnterStageMotion(d);
        // Advances only after a layer has entered, so empty slots and fallen characters leave no
        // gap.
        delay += step;
    });
}

void BattleStageLayer::enterStageByUnits(float seconds) { enterStageOfCharacters(unitLayers_.get(), seconds); }
void BattleStageLayer::enterStageByEnemies(float seconds) { enterStageOfCharacters(enemyLayers_.get(), seconds); }

// Closes the entrance begun by enterStageByUnits and applies the same filter, so a layer that did
// not enter is not set up as if it had.
void BattleStageLayer::completedEnterStageByUnits() {
    forEachLayer(unitLayers_.get(), [](BattleCharacterLayer* l) {
        if (enabledAndAlive(l)) l->setupForEnteredStage();
    });
}

void BattleStageLayer::completedEnterStageByEnemies() {
    forEachLayer(enemyLayers_.get(), [](BattleCharacterLayer* l) {
        if (enabledAndAlive(l)) l->setupForEnteredStage();
    });
}

void BattleStageLayer::moveStageStart(float seconds) {
    // The scroll belongs to the background alone; the units' running on the spot is started
    // separately by moveStageStartToUnit.
    if (!bgLayer_) return;
    bgLayer_->setScrollSpeedWithFrontBase(10.0f);
    bgLayer_->startScroll(seconds, 0.0f);
}

// Has no filter for life or enabled state: each unit layer gets the call and has to deal with it.
void BattleStageLayer::moveStageStartToUnit(float seconds) {
    forEachLayer(unitLayers_.get(), [seconds](BattleCharacterLayer* l) { l->playDashAndIdling(seconds); });
}

// Without data the idling is requested with WaitFinish off. One dictionary serves the whole side,
// so a layer that changed it would change it for those after it.
void BattleStageLayer::playIdlingSide(RefArray* layers, RefDict* data, bool force) {
    RefDict* d = data;
    if (!d) {
        d = RefDict::create();
        d->set("WaitFinish", engine::BoolValue::create(false));
    }
    forEachLayer(layers, [&](BattleCharacterLayer* l) {
        if (enabledAndAlive(l)) l->playIdlingMotion(d, force);
    });
}

void BattleStageLayer::playIdlingUnits(RefDict* data, bool force) { playIdlingSide(unitLayers_.get(), data, force); }
void BattleStageLayer::playIdlingEnemies(RefDict* data, bool force) { playIdlingSide(enemyLayers_.get(), data, force); }

// The flag is only a request: the info goes on where the layer is enabled, alive and isHide
// returns true, and is switched off on the others.
void BattleStageLayer::setCharacterInfoDisplayForUnits(bool shown) {
    forEachLayer(unitLayers_.get(), [shown](BattleCharacterLayer* l) {
        l->setInfoDisplay(shown && enabledAndAlive(l) && l->isHide());
    });
}

void BattleStageLayer::setCharacterInfoDisplayForEnemies(bool shown) {
    forEachLayer(enemyLayers_.get(), [shown](BattleCharacterLayer* l) {
        l->setInfoDisplay(shown && enabledAndAlive(l) && l->isHide());
    });
}

void BattleStageLayer::setupForBattleStartInit(int) {
    setCharacterInfoDisplayForUnits(true);
    setCharacterInfoDisplayForEnemies(true);
}

// The common list reaches both sides in one pass, and disabled layers are included.
void BattleStageLayer::setupForBeforeAction() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) { l->setupForBeforeAction(); });
}

void BattleStageLayer::setupForAfterAction() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) { l->setupForAfterAction(); });
}

void BattleStageLayer::setupForBeforePlay() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) { l->setupForBeforePlay(); });
}

// Unlike the before and after steps of an action, this one leaves disabled layers alone. New waves
// and revivals also use it to bring the layers back to their resting state.
void BattleStageLayer::resetDirectionSettings() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) {
        if (l->isEnable()) l->setupForAfterPlay();
    });
}

void BattleStageLayer::playDeadMotions() {
    // The flags of all layers are cleared before the first death is played: getPlayedEnemyDead
    // collects by them, and a defeat left over from an earlier call would have its drops counted
    // again.
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) { l->setPlayedDeadAction(false); });
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) {
        // Life is read from the character itself, and an enabled layer with a dead character is
        // what starts the motion.
        BattleCharacter* c = l->getCharacter();
        if (l->isEnable() && c && !c->isAlive()) l->playDeadMotion();
    });
}

// Enemies whose death is still running, in contrast to getPlayedEnemyDead, which goes by the flag
// that playDeadMotions resets.
RefArray* BattleStageLayer::getPlayingEnemyDead() {
    RefArray* out = RefArray::create();
    for (RefObject* o : engine::each(enemyLayers_.get())) {
        auto* layer = dynamic_cast<BattleEnemyLayer*>(o);
        if (layer && layer->isPlayingDead()) out->append(layer);
    }
    return out;
}

RefArray* BattleStageLayer::getPlayedEnemyDead() {
    RefArray* out = RefArray::create();
    forEachLayer(enemyLayers_.get(), [out](BattleCharacterLayer* l) {
        if (l->getPlayedDeadAction()) out->append(l);
    });
    return out;
}

bool BattleStageLayer::isPlayingEnemyDead() { return getPlayingEnemyDead()->count() > 0; }

// Covers the stage's own actions too, such as the 1.5 second wait started by
// dropoutStageOfBenchWarmers, so it can be false while all characters are at rest.
bool BattleStageLayer::isFinishRunAction() {
    if (numberOfRunningActions() > 0) return false;
    bool finished = true;
    // Once one layer is unfinished the others are no longer asked, so isFinishRunAction must not
    // be relied on for a side effect.
    forEachLayer(unitLayers_.get(), [&](BattleCharacterLayer* l) { finished = finished && l->isFinishRunAction(); });
    forEachLayer(enemyLayers_.get(), [&](BattleCharacterLayer* l) { finished = finished && l->isFinishRunAction(); });
    return finished;
}

void BattleStageLayer::updateForDropItems() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) { l->updateForAppliedDropItems(); });
}

// The counting is optional and comes after the layers have been told to collect; it takes in only
// the enemies whose played-dead flag is set.
void BattleStageLayer::collectDropItems(bool countUp) {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) { l->collectDropItems(); });
    if (countUp) itemCountupFromCollect();
}

bool BattleStageLayer::isFinishDropItems() {
    bool finished = true;
    forEachLayer(characterLayers_.get(), [&](BattleCharacterLayer* l) { finished = finished && l->isFinishDropItems(); });
    return finished;
}

void BattleStageLayer::setupForStageWin() {
    forEachLayer(unitLayers_.get(), [](BattleCharacterLayer* l) { l->setupForStageWin(); });
}

// The units start one after another, 0.075 seconds apart: the first at 0, the third at 0.15.
// Enemies only lose the effects attached to them.
void BattleStageLayer::setupForClear() {
    float i = 0;
    forEachLayer(unitLayers_.get(), [&](BattleCharacterLayer* l) {
        l->setupForClearWithDuration(i * 0.075f);
        i += 1;
    });
    forEachLayer(enemyLayers_.get(), [](BattleCharacterLayer* l) { l->removeAddedEffectLayers(); });
}

void BattleStageLayer::setupForNextStage() {
    forEachLayer(enemyLayers_.get(), [](BattleCharacterLayer* l) { l->removeAddedEffectLayers(); });
}

// Reuses the enemy layers for the next wave instead of making new ones. The data manager must
// already hold the new enemies when this is called.
void BattleStageLayer::setupForEnemiesByStageNum(int waveIndex) {
    BattleDataManager* data = dataManager();
    RefArray* enemies = data ? data->getEnemiesOfStage() : nullptr;
    SOFT_ASSERT(enemies && enemies->count() > 0, "no enemies for the new wave");
    for (int i = 0; i < kEnemySlots; ++i) {
        BattleCharacterLayer* layer = layerAt(enemyLayers_.get(), static_cast<size_t>(i));
        if (!layer) continue;
        BattleCharacter* enemy = entry(enemies, static_cast<size_t>(i));
        // In later waves the empty slots all ask for the same dummy, whereas initSubLayers gives
        // each slot its own.
        if (!enemy && data) enemy = data->getDummyBattleEnemy(kDummyEnemyOfLaterWaves);
        layer->setupWithCharacter(enemy);
    }
    // Comes after the characters have been exchanged, because the formation reads their numbers;
    // the reset and the bench icon follow once the places are known.
    setupEnemyFormationByStageNum(waveIndex);
    resetDirectionSettings();
    enterStageOfBenchWarmers(0);
}

// Counterpart of setupForBeforeResurrection: the layers are reset first, then all unit layers go
// back to idling.
void BattleStageLayer::setupForAfterResurrection() {
    resetDirectionSettings();
    forEachLayer(unitLayers_.get(), [](BattleCharacterLayer* l) { l->playIdlingMotion(); });
}

// Exchanges fallen or withdrawn characters for those that came on from the bench. A layer gives up
// its place when its character is dead or not on the field; a newcomer is alive, on the field and
// not yet enabled.
void BattleStageLayer::changeBattleUnit() {
    // Two passes: every vacated place first, then the newcomers take them in slot order, so a
    // newcomer met before the layer it replaces does not enter at the zero point.
    struct Place {
        Vec2 position;
        int z;
    };
    std::vector<Place> vacated;
    std::vector<BattleCharacterLayer*> newcomers;
    forEachLayer(characterLayers_.get(), [&](BattleCharacterLayer* layer) {
        BattleCharacter* character = layer->getCharacter();
        if (!character) return;
        // Cleared on each character first, so that afterwards only the newcomers of this change
        // carry the flag, which changeBattleUnitForAfter and updateBenchWarmers read.
        character->setEnterBattleFromBenchFlag(false);
        const bool onField = character->getPositionStatus() == BattleCharacter::POSITION_STATUS_FIELD;
        if (!character->isAlive() || !onField) {
            // The place is noted before dropoutBattle is called, while the layer still has it.
            vacated.push_back({layer->getDefaultPosition(), layer->getDefaultZOrder()});
            layer->dropoutBattle();
        } else if (!layer->isEnable()) {
            newcomers.push_back(layer);
        }
    });
    for (size_t i = 0; i < newcomers.size(); ++i) {
        BattleCharacterLayer* layer = newcomers[i];
        // The first newcomer takes the first vacated place, the second the next. If more come than
        // leave, the rest get (0, 0) with draw order 1.
        const Place place = i < vacated.size() ? vacated[i] : Place{Vec2(0, 0), 1};
        BattleCharacter* character = layer->getCharacter();
        // Position and draw order are set before the layer is set up and enters, so that it
        // appears on its new place.
        layer->setDefaultPosition(place.position);
        layer->setDefaultZOrder(place.z);
        layer->setupWithCharacter(character);
        layer->enterBattle();
        character->setEnterBattleFromBenchFlag(true);
        // Sends the bench icon out. Its delayed follow-up, updateBenchWarmers, looks for the flag
        // set just above.
        dropoutStageOfBenchWarmers();
    }
}

// Second half of changeBattleUnit: starts the idling of those it marked as newcomers. The flags
// stay set until the next change.
void BattleStageLayer::changeBattleUnitForAfter() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) {
        BattleCharacter* c = l->getCharacter();
        if (c && c->getEnterBattleFromBenchFlag()) l->playIdlingMotion();
    });
}

// Drives the character layers and refreshes the end-condition labels. The combo counter is not
// included: it advances through updateComboLayre.
void BattleStageLayer::update(float dt) {
    forEachLayer(characterLayers_.get(), [dt](BattleCharacterLayer* l) { l->update(dt); });
    updateBattleEndParameters();
}

void BattleStageLayer::updateComboLayre(float dt) {
    if (comboLayer_) comboLayer_->update(dt);
}

void BattleStageLayer::transformedCharacterLayer(unsigned number) {
    if (BattleCharacterLayer* layer = getCharacterLayerByNo(number)) layer->transformed();
}

// The fraction is dropped: 12.9 is passed on as 12. An unknown number changes nothing.
void BattleStageLayer::updateHPOfCharacterLayer(unsigned number, float hp) {
    if (BattleCharacterLayer* layer = getCharacterLayerByNo(number)) layer->updateHP(static_cast<int>(hp));
}

// --- Header forwards and layout

BattleSilverCoinLayer* BattleStageLayer::getSilverCoinLayer() {
    // Null without a header or when the header could not make the counter, so callers check the
    // result. The three forwards below work the same way.
    return headerLayer_ ? headerLayer_->getSilverCoinLayer() : nullptr;
}

BattleManaLayer* BattleStageLayer::getManaLayer() { return headerLayer_ ? headerLayer_->getManaLayer() : nullptr; }

BattleTresureBoxCounterLayer* BattleStageLayer::getTreasureBoxLayer() {
    return headerLayer_ ? headerLayer_->getTreasureBoxLayer() : nullptr;
}

BattleProgressController* BattleStageLayer::getProgressController() {
    return headerLayer_ ? headerLayer_->getProgressController() : nullptr;
}

// Places the header along the top edge. In a visible area of 640 by 860 its centre is at (320,
// 815), which for a height of 90 makes it reach from 770 to 860.
void BattleStageLayer::setupHeaderLayers() {
    if (!headerLayer_) return;
    const engine::Size size = getVisibleSizeForFitTop();
    headerLayer_->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Layers may otherwise take their position as the lower-left corner; with this off the anchor
    // in the middle counts.
    headerLayer_->setIgnoresAnchorPointForPosition(false);
    // The rectangle's origin is the header's centre (anchor in the middle).
    const engine::Rect rect(size.width * 0.5f, size.height - 45.0f, getContentSize().width, 90.0f);
    headerLayer_->setPosition(rect.origin);
    headerLayer_->setup(rect);
    BattleSystem* system = BattleSystem::existingSystem();
    // Comes last, since it hides counters that setup has just placed.
    if (system && system->isPVP()) headerLayer_->setupForPVP();
}

void BattleStageLayer::pauseCancel() {
    if (BattleProgressController* controller = getProgressController()) controller->pauseCancel();
}

// --- Side-wide motions

void BattleStageLayer::moveStageStartToUnit(RefDict* actions) {
    // The call is made on the concrete layer type, hence the cast instead of forEachLayer. Units
    // that are disabled or fallen receive it too.
    for (RefObject* o : engine::each(unitLayers_.get())) {
        if (auto* layer = dynamic_cast<BattleUnitLayer*>(o)) layer->actionWithDic(actions);
    }
}

void BattleStageLayer::moveStageStartToEnemy(RefDict* actions) {
    for (RefObject* o : engine::each(enemyLayers_.get())) {
        if (auto* layer = dynamic_cast<BattleEnemyLayer*>(o)) layer->actionWithDic(actions);
    }
}

// Gives each enabled, living layer of a side its own motion, because setup ties a motion to one
// layer. An id for which the creator returns null leaves the layers as they are.
void BattleStageLayer::playMotionSide(RefArray* layers, MotionID id, RefDict* data) {
    forEachLayer(layers, [&](BattleCharacterLayer* l) {
        if (!enabledAndAlive(l)) return;
        BattleCharacterMotion* motion = BattleCharacterMotionCreator::createByID(id);
        if (!motion) return;
        motion->setup(l, nullptr, data);
        l->playMotion(motion);
    });
}

void BattleStageLayer::playMotionUnits(MotionID id, RefDict* data) { playMotionSide(unitLayers_.get(), id, data); }
void BattleStageLayer::playMotionEnemies(MotionID id, RefDict* data) { playMotionSide(enemyLayers_.get(), id, data); }

void BattleStageLayer::setupForBattleAfterEffect() {
    forEachLayer(unitLayers_.get(), [](BattleCharacterLayer* l) {
        // Tests only for life, so unlike playMotionSide it also reaches a living unit whose layer
        // is disabled.
        if (!l->isAlive()) return;
        BattleCharacterMotion* motion = BattleCharacterMotionCreator::createByID(MOTION_ID_IDLING);
        if (!motion) return;
        motion->setup(l, nullptr, nullptr);
        // Set after setup, so the value given here is the one that stands when the motion starts.
        motion->setWaitFinish(false);
        l->playMotion(motion);
    });
}

// --- Revival

void BattleStageLayer::setupForBeforeResurrection() {
    // The units return to their formation before they are prepared for the revival. The bench icon
    // is refilled before it enters, so it comes on showing the current bench.
    setupUnitFormation();
    forEachLayer(unitLayers_.get(), [](BattleCharacterLayer* l) { l->setupForBeforeResurrection(); });
    setupBenchWarmers();
    enterStageOfBenchWarmers(1.0f);
}

void BattleStageLayer::setupForBeforeResurrectionEnemy() {
    // Only the enemy side is arranged again; the bench icon, which belongs to the party, is left
    // alone.
    setupEnemyFormationByStageNum(0);
    forEachLayer(enemyLayers_.get(), [](BattleCharacterLayer* l) { l->setupForBeforeResurrection(); });
}

// --- Drops and counters

void BattleStageLayer::itemCountupFromCollect() {
    // Adds up the drops of the enemies defeated in the last round of deaths. Calling it twice
    // before playDeadMotions resets the flags would add the same drops twice.
    RefArray* defeated = getPlayedEnemyDead();
    if (defeated->count() == 0) return;
    BattleStageData* record = stageRecord();
    // The amounts are the server's: summed wide, saturated.
    long long coins = 0, mana = 0, boxes = 0;
    for (RefObject* o : engine::each(defeated)) {
        auto* enemy = dynamic_cast<BattleEnemyLayer*>(o);
        if (!enemy) continue;
        coins += enemy->getTotalNumberBySilverCoin();
        mana += enemy->getTotalNumberByMana();
        const int box = enemy->getTotalNumberByTresureBox();
        boxes += box;
        Character* character = enemy->getCharacter() ? enemy->getCharacter()->getCharacterData() : nullptr;
        // Boxes are recorded per enemy, not as a sum, because the rarity belongs to the enemy that
        // dropped them; without character data it is 0.
        if (box > 0 && record) record->countupGetTresureBox(box, character ? character->getDropItemRare() : 0);
    }
    // Counters and sums share one order: coins, mana, boxes. The record is written further down by
    // the same indices, so a change of order has to be made in all three places.
    BattleItemLayer* counters[] = {getSilverCoinLayer(), getManaLayer(), getTreasureBoxLayer()};
    const long long sums[] = {coins, mana, boxes};
    for (int i = 0; i < 3; ++i) {
        if (!counters[i]) continue;
        // Two enemies with 2000000000 coins each sum to 4000000000, which is passed on as
        // 2147483647.
        counters[i]->addNumber(saturated(sums[i]));
        counters[i]->playGetAction(0.5f);
    }
    if (!record) return;
    // The record takes its totals from the counters after the addition, not from the sums. Where a
    // counter is missing, the recorded total stays as it was.
    if (counters[0]) record->setSilverCoinNum(counters[0]->getNumberNext());
    if (counters[1]) record->setManaNum(counters[1]->getNumberNext());
    if (counters[2]) record->setTresureNum(counters[2]->getNumberNext());
}

// Plays the collecting effect on the header, so the positions are given relative to it and not to
// the stage.
void BattleStageLayer::playCollectedEffectByDropItemType(int type) {
    if (!headerLayer_) return;
    BattleLayerEffect* effect = BattleEffectCreator::createCollectedEffectOfDropItem(type, 0.0f, 0.5f);
    if (!effect) return;
    // Stays at (0, 0) for a type other than the three listed; the effect is played there all the
    // same.
    Vec2 at(0, 0);
    switch (type) {
    case 3: at = Vec2(40, 50); break;
    case 4: at = Vec2(174, 50); break;
    case 5: at = Vec2(310, 50); break;
    default: break;
    }
    effect->setPosition(at);
    effect->execute(headerLayer_.get());
}

// --- Bench icon

engine::Rect BattleStageLayer::getBenchWarmerRect() {
    // The resting place of the icon, measured from the top: h - 50 - 36, so a visible height of
    // 860 puts it at y 774.
    const float h = getVisibleSizeForFitTop().height;
    return engine::Rect(60.0f, h - 0.5f * 100.0f - 36.0f, 100.0f, 100.0f);
}

// Can be called again: earlier icons leave the stage before the list forgets them, otherwise they
// would remain as children that nothing refers to.
void BattleStageLayer::initBenchWarmers() {
    if (!benchWarmers_) benchWarmers_ = RefArray::create();
    for (RefObject* o : engine::each(benchWarmers_.get())) {
        if (auto* icon = dynamic_cast<engine::Node*>(o)) icon->removeFromParent(true);
    }
    benchWarmers_->removeAll();
    // Starts from the resting place at x 60; the shift below puts the icon at -90, left of the
    // stage, and enterStageOfBenchWarmers brings it back.
    engine::Rect rect = getBenchWarmerRect();
    // Waits off the field until it enters.
    rect.origin.x -= 150.0f;
    BattleUnitStatusIcon* icon = BattleUnitStatusIcon::createWithRect(rect);
    if (!icon) return;
    // One above the header's 1000, so the icon is drawn over it.
    addChild(icon, 1001);
    benchWarmers_->append(icon);
}

// Pairs icons and bench characters by index. With the single icon made above this is the first one
// on the bench; when the bench is empty the icon is set up with null.
void BattleStageLayer::setupBenchWarmers() {
    BattleDataManager* data = dataManager();
    RefArray* bench = data ? data->getBenchWarmers() : nullptr;
    size_t i = 0;
    for (RefObject* o : engine::each(benchWarmers_.get())) {
        auto* icon = dynamic_cast<BattleUnitStatusIcon*>(o);
        if (icon) icon->setupForDisplayOnly(entry(bench, i));
        ++i;
    }
}

void BattleStageLayer::enterStageOfBenchWarmers(float delay) {
    BattleDataManager* data = dataManager();
    RefArray* bench = data ? data->getBenchWarmers() : nullptr;
    // With an empty bench the icon stays where it is, so it does not slide in without a character
    // to show.
    if (!bench || bench->count() == 0) return;
    const Vec2 target = getBenchWarmerRect().origin;
    for (RefObject* o : engine::each(benchWarmers_.get())) {
        auto* icon = dynamic_cast<BattleUnitStatusIcon*>(o);
        // The tag lets isFinishedEnterStageOfBenchWarmers find the running action. A negative
        // delay counts as none.
        if (icon) icon->enterStage(target, delay > 0 ? delay : 0.0f, kBenchEnterActionTag);
    }
}

void BattleStageLayer::dropoutStageOfBenchWarmers() {
    for (RefObject* o : engine::each(benchWarmers_.get())) {
        auto* icon = dynamic_cast<BattleUnitStatusIcon*>(o);
        if (icon) icon->dropoutStage(icon->getPosition(), 0.0f, kBenchDropoutActionTag);
    }
    // The wait runs on the stage and not on the icon, and isFinishRunAction therefore reports
    // false until it is over. Only then does updateBenchWarmers choose what the icon shows next.
    runAction(engine::Sequence::create(
        {engine::Delay::create(1.5f), engine::CallBack::create(this, &BattleStageLayer::updateBenchWarmers)}));
}

// If the character on an icon has just entered the battle, the icons are filled from the current
// bench and slide in again. Otherwise nothing changes.
void BattleStageLayer::updateBenchWarmers() {
    BattleDataManager* data = dataManager();
    if (!data) return;
    for (RefObject* o : engine::each(benchWarmers_.get())) {
        auto* icon = dynamic_cast<BattleUnitStatusIcon*>(o);
        BattleCharacter* shown = icon ? data->getCharacterByNumber(icon->getCharacterNumber()) : nullptr;
        if (shown && shown->getEnterBattleFromBenchFlag()) {
            setupBenchWarmers();
            enterStageOfBenchWarmers(0);
            // One match is enough, since setupBenchWarmers has already refreshed all icons.
            return;
        }
    }
}

// An action that has ended is no longer found by its tag, so the two queries below need no flags
// of their own.
bool BattleStageLayer::benchIconRuns(int tag) {
    for (RefObject* o : engine::each(benchWarmers_.get())) {
        auto* icon = dynamic_cast<engine::Node*>(o);
        if (icon && icon->getActionByTag(tag)) return true;
    }
    return false;
}

bool BattleStageLayer::isFinishedDropoutStageOfBenchWarmers() { return !benchIconRuns(kBenchDropoutActionTag); }
bool BattleStageLayer::isFinishedEnterStageOfBenchWarmers() { return !benchIconRuns(kBenchEnterActionTag); }

// --- Party status banner

bool BattleStageLayer::playPartyStatusEffects() {
    // Starts the banner and weakens the units with a listed attribute. Returns true whenever the
    // status applies, even if no banner could be made; isFinishedPartyStatusEffects then reports
    // finished at once.
    BattleStageData* record = stageRecord();
    BattlePartyStatus* status = record ? record->getPartyStatus() : nullptr;
    if (!status || !status->isEnabledData()) return false;
    BattlePartyStatusEffectLayer* banner = BattlePartyStatusEffectLayer::create();
    if (banner) {
        // One banner at a time.
        removeChildByTag(kPartyStatusBannerTag, true);
        banner->setPosition(0, 0);
        // Has to be set before play, which lays out its text and marks from the content size.
        banner->setContentSize(getVisibleSizeForFitTop());
        addChild(banner, 1000, kPartyStatusBannerTag);
        banner->play(status);
    }
    const std::vector<int> targets = status->getTargetAttributes();
    forEachLayer(unitLayers_.get(), [&](BattleCharacterLayer* l) {
        BattleCharacter* character = l->getCharacter();
        if (!l->isEnable() || !character) return;
        // Units whose attack attribute is not among the targets keep their present motion and get
        // no effect.
        if (std::find(targets.begin(), targets.end(), character->getAttackAttributeType()) == targets.end()) return;
        if (BattleCharacterMotion* motion = BattleCharacterMotionCreator::createByID(MOTION_ID_POWER_DOWN)) {
            motion->setup(l, nullptr, RefDict::create());
            // The motion loops, so it would have no end to wait for.
            motion->setWaitFinish(false);
            motion->setLoop(true);
            l->playMotion(motion);
        }
        BattleLayerEffect* effect = BattleEffectCreator::createEffectByID(EFFECT_ID_CHARACTER_BOTTOM_CCB);
        // Leaves only this unit's turn, as the code runs once per layer; its motion has already
        // been started.
        if (!effect || !effectBase_) return;
        RefDict* d = RefDict::create();
        const int number = static_cast<int>(character->getCharacterNumber());
        BattleEffectValues::setText(d, "Filepath", ResourcesManager::makeFileUrl("ccbi", "effects/magic/power_down.ccbi"));
        // The unit is both executor and target, so the effect refers to the same character either
        // way.
        BattleEffectValues::setNumber(d, "executor_number", number);
        BattleEffectValues::setNumber(d, "target_number", number);
        // Delay and duration add up to 5, the moment at which the banner starts its closing move.
        BattleEffectValues::setNumber(d, "Delay", 3.0);
        BattleEffectValues::setNumber(d, "Duration", 2.0);
        effect->setup(d);
        effect->setWaitFinish(false);
        effectBase_->play(effect);
    });
    return true;
}

bool BattleStageLayer::isFinishedPartyStatusEffects() {
    auto* banner = dynamic_cast<BattlePartyStatusEffectLayer*>(getChildByTag(kPartyStatusBannerTag));
    // Only a banner can hold the party-status phase.
    if (!banner) return true;
    // The check also clears up: the first call after the end removes the banner, and later calls
    // find none and return true.
    if (!banner->isFinished()) return false;
    banner->removeFromParent(true);
    return true;
}

// --- End-condition labels (developer builds)

void BattleStageLayer::setupBattleEndParameters(engine::Node* node) {
    // The switch is read only here. updateBattleEndParameters looks for the labels themselves, so
    // with the switch off it finds nothing to write.
    if (!node || !DebugSwitches::isOn(DebugSwitches::BATTLE_END_PARAMETERS)) return;
    const float h = getVisibleSizeForFitTop().height;
    const float x = getContentSize().width / 2;
    struct Spec {
        const char* text;
        float size;
        int tag;
        float y;
    };
    for (const Spec& spec : {Spec{"0/0", 20, kEndTurnLabelTag, h - 80}, Spec{"000", 16, kEndWaitLabelTag, h - 100}}) {
        // Removes a label from an earlier call, since two with the same tag would overlap and only
        // one would be updated.
        node->removeChildByTag(spec.tag, true);
        VQLabelBMFont* label = VQLabelBMFont::create(spec.text, kFont, static_cast<float>(designFontSize(spec.size)));
        if (!label) continue;
        label->setColor(engine::Rgb8{255, 0, 0});
        label->setPosition(x, spec.y);
        node->addChild(label, 0, spec.tag);
    }
}

// Runs on each stage update and finds the labels by tag; either may be missing without affecting
// the other.
void BattleStageLayer::updateBattleEndParameters() {
    BattleSystem* system = BattleSystem::existingSystem();
    BattleEndMonitor* monitor = system ? system->getEndMonitor() : nullptr;
    if (!monitor || !infoLayer_) return;
    char text[128];
    if (auto* turn = dynamic_cast<VQLabelBMFont*>(infoLayer_->getChildByTag(kEndTurnLabelTag))) {
        std::snprintf(text, sizeof text, "%d/%d", monitor->getCurrentTurn(), monitor->getLimitTurn());
        turn->setString(text);
    }
    if (auto* wait = dynamic_cast<VQLabelBMFont*>(infoLayer_->getChildByTag(kEndWaitLabelTag))) {
        std::snprintf(text, sizeof text, "%.1f/%.1f (%.1f) [%d]", static_cast<double>(monitor->getCurrentWait()),
                      static_cast<double>(monitor->getLimitWait()),
                      static_cast<double>(monitor->getParcentageOfRemainingWait()), monitor->getCountOfRemainingWait());
        wait->setString(text);
    }
}

// --- BattleStageHeaderLayer

BattleStageHeaderLayer::~BattleStageHeaderLayer() {
    // Drops the references in the reverse of the order in which initSubLayers made them.
    controller_ = nullptr;
    treasureBox_ = nullptr;
    mana_ = nullptr;
    silverCoin_ = nullptr;
    picture_ = nullptr;
}

// Succeeds even when a picture, counter or controller could not be made; the other methods test
// each part before use.
bool BattleStageHeaderLayer::init() {
    if (!engine::Layer::init()) return false;
    initSubLayers();
    return true;
}

void BattleStageHeaderLayer::initSubLayers() {
    picture_ = engine::Sprite::create(ResourcesManager::makeFileUrl("images/battle", "battle-menu_haeder.png"));
    if (picture_) addChild(picture_.get());
    controller_ = BattleProgressController::create();
    if (controller_) addChild(controller_.get(), kCountersZOrder);
    // The counters begin with the figures already in the stage record, or with 0 when there is
    // none.
    BattleStageData* record = stageRecord();
    silverCoin_ = BattleSilverCoinLayer::createWithNumber(record ? record->getSilverCoinNum() : 0);
    if (silverCoin_) addChild(silverCoin_.get(), kCountersZOrder);
    mana_ = BattleManaLayer::createWithNumber(record ? record->getManaNum() : 0);
    if (mana_) addChild(mana_.get(), kCountersZOrder);
    treasureBox_ = BattleTresureBoxCounterLayer::createWithNumber(record ? record->getTresureNum() : 0);
    if (treasureBox_) addChild(treasureBox_.get(), kCountersZOrder);
}

// Lays out the parts in the header's own coordinates, which stay fixed whatever the size of the
// rectangle.
void BattleStageHeaderLayer::setup(const engine::Rect& rect) {
    setContentSize(rect.size);
    setPosition(rect.origin);
    if (picture_) {
        // Lower-left corner on the header's origin.
        const engine::Size& size = picture_->getContentSize();
        picture_->setPosition(size.width / 2, size.height / 2);
    }
    // The controller places its buttons at x 60 and 162 from this origin, which makes 470 and 572
    // within the header.
    if (controller_) controller_->setupWithRect(engine::Rect(410, 52, 200, 90));
    if (silverCoin_) silverCoin_->setPosition(126, 42);
    if (mana_) mana_->setPosition(266, 42);
    if (treasureBox_) treasureBox_->setPosition(386, 42);
}

// Leaves only the progress controller visible. The counters are hidden and not removed, so code
// that adds to them or reads their totals keeps working.
void BattleStageHeaderLayer::setupForPVP() {
    if (picture_ && picture_->getParent() == this) picture_->removeFromParent(true);
    for (engine::Node* counter : {static_cast<engine::Node*>(silverCoin_.get()), static_cast<engine::Node*>(mana_.get()),
                                  static_cast<engine::Node*>(treasureBox_.get())}) {
        if (!counter) continue;
        counter->setScale(0);
        counter->setVisible(false);
    }
}

// --- BattlePartyStatusEffectLayer

void BattlePartyStatusEffectLayer::play(BattlePartyStatus* status) {
    if (!status) return;
    // All places below derive from the content size, which the caller has to set first.
    const engine::Size size = getContentSize();
    const float w = size.width, h = size.height;
    VQLabelBMFont* text =
        VQLabelBMFont::create(status->getDisplayTextReplacedLineBreak(), kFont, static_cast<float>(designFontSize(38)));
    if (text) {
        text->setAlignment(engine::TextHAlignment::CENTER);
        text->setAnchorPoint(Vec2(0.5f, 0.5f));
        text->setPosition(w / 2, h / 2 + 60);
        text->setOpacity(0);
        addChild(text, 0, kTextTag);
        // Fades in for 1 second, stays for 4 and fades out in 0.5, ending at 5.5 seconds together
        // with the closing move.
        text->runAction(engine::Sequence::create(
            {engine::Fade::createTo(1.0f, 255), engine::Delay::create(4.0f), engine::Fade::createTo(0.5f, 0)}));
    }
    const std::vector<int> attributes = status->getTargetAttributes();
    const float n = static_cast<float>(attributes.size());
    for (size_t i = 0; i < attributes.size(); ++i) {
        const float k = static_cast<float>(i + 1);
        engine::Sprite* mark = engine::Sprite::create(
            ResourcesManager::makeFileUrl("images/common", ResourcesManager::getMarkFileNameByAttribute(attributes[i])));
        if (!mark) continue;
        mark->setOpacity(220);
        mark->setScale(0);
        // Spreads the marks evenly over the middle 80 percent of the width. With a width of 640
        // and three marks the left edge is 64 and the step 128, so they stand at 192, 320 and 448.
        mark->setPosition((w - 0.8f * w) / 2 + 0.8f * w / (n + 1) * k, h / 2 - 60);
        addChild(mark);
        // The marks pop up 0.1 seconds apart, and the second delay makes up for it: the first
        // waits 0.5 and 0.5, the fourth 0.8 and 0.2. Up to the sixth they therefore turn grey at
        // the same moment.
        const float first = 0.5f + 0.1f * (k - 1);
        mark->runAction(engine::Sequence::create(
            {engine::Delay::create(first),
             engine::Eased::create(engine::Scale::createTo(1.0f, 0.8f), engine::Easing::elasticOut(0.5f)),
             engine::Delay::create(std::max(0.0f, 1.0f - first)), engine::Tint::createTo(1.0f, engine::Rgb8{128, 128, 128}),
             engine::Delay::create(1.0f), engine::Fade::createTo(0.5f, 0)}));
    }
    // The target is worked out from the position at this moment, so the banner has to be in place
    // before play. After 5 seconds it moves 100 down.
    engine::Action* close = runAction(engine::Sequence::create(
        {engine::Delay::create(5.0f), engine::Move::createTo(0.5f, getPosition() - Vec2(0, 100))}));
    if (close) close->setTag(kCloseActionTag);
}

// --- BattleStageBackgroundSprite

BattleStageBackgroundSprite* BattleStageBackgroundSprite::create(const std::string& file) {
    auto* sprite = new BattleStageBackgroundSprite();
    // The new sprite starts with one reference: release gives it up when the file cannot be
    // loaded, and autorelease hands it to the pool otherwise, so the caller has to retain or add
    // it.
    if (!sprite->initWithFile(file)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// Builds an endless scroll to the left from the present position, which has to lie between -w and
// w. With width 1000, x 500 and an interval of 20, b is 0.75: 1500 to the left in 15 seconds to
// -1000, a jump to 1000, then 500 in 5 seconds back to 500. The speed is the same in both parts,
// and each round ends where it began.
engine::Action* BattleStageBackgroundSprite::getMoveActions() {
    const float w = getContentSize().width;
    const float x = getPositionX();
    const float t = getMoveInterval();
    // Share of the interval spent before the wrap; an empty picture has no width to cross.
    const float b = w > 0 ? (w + x) / (2 * w) : 0.0f;
    return engine::Loop::create(engine::Sequence::create({engine::Move::createBy(b * t, Vec2(-(w + x), 0)),
                                                          engine::Jump::createBy(0, Vec2(2 * w, 0), 0, 1),
                                                          engine::Move::createBy((1 - b) * t, Vec2(-(w - x), 0))}));
}

// After the wait all actions of the sprite stop, the endless scroll included, and it stays where
// it has got to.
engine::Action* BattleStageBackgroundSprite::getStopActions(float seconds) {
    return engine::Sequence::create(
        {engine::Delay::create(seconds), engine::CallBack::create(this, &engine::Node::stopAllActions)});
}
