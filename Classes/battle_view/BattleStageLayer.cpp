#include "battle_view/BattleStageLayer.h"

#include <algorithm>
#include <vector>

#include "app/data/DataConverter.h"
#include "app/framework/VQScene.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleCombo.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "battle/BattleUnit.h"
#include "battle_view/BattleBGLayer.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleCharacterMotionCreator.h"
#include "battle_view/MotionID.h"
#include "battle_view/BattleComboLayer.h"
#include "battle_view/BattleEffectBaseLayer.h"
#include "battle_view/BattleEnemyLayer.h"
#include "battle_view/BattleLayerEffect.h"
#include "battle_view/BattleUnitLayer.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"

using engine::RefArray;
using engine::RefDict;
using engine::RefObject;
using engine::Vec2;

namespace {

BattleDataManager* dataManager() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager() : nullptr;
}

BattleCharacter* entry(RefArray* list, size_t index) {
    return list && index < list->count() ? dynamic_cast<BattleCharacter*>(list->at(index)) : nullptr;
}

BattleCharacterLayer* layerAt(RefArray* layers, size_t index) {
    return layers && index < layers->count() ? dynamic_cast<BattleCharacterLayer*>(layers->at(index)) : nullptr;
}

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
        if (auto* layer = dynamic_cast<BattleCharacterLayer*>(o)) f(layer);
    }
}

bool enabledAndAlive(BattleCharacterLayer* layer) { return layer->isEnable() && layer->isAlive(); }

}  // namespace

BattleStageLayer::~BattleStageLayer() {
    for (RefArray* a : {characterLayers_.get(), unitLayers_.get(), enemyLayers_.get(), benchWarmers_.get()}) {
        if (a) a->removeAll();
    }
}

bool BattleStageLayer::init() { return engine::Layer::init(); }

void BattleStageLayer::initSubLayers() {
    bgLayer_ = BattleBGLayer::create();
    if (bgLayer_) addChild(bgLayer_.get(), 1);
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
        BattleCharacter* unit = entry(units, static_cast<size_t>(i));
        if (!unit && data) unit = data->getDummyBattleUnit(static_cast<unsigned>(i));
        BattleUnitLayer* layer = BattleUnitLayer::create();
        if (!layer) continue;
        layer->setupWithCharacter(unit);
        unitLayers_->append(layer);
        characterLayers_->append(layer);
        addChild(layer);
    }
    RefArray* enemies = data ? data->getEnemiesOfStage() : nullptr;
    SOFT_ASSERT(enemies && enemies->count() > 0, "no enemies for the stage");
    for (int i = 0; i < kEnemySlots; ++i) {
        BattleCharacter* enemy = entry(enemies, static_cast<size_t>(i));
        if (!enemy && data) enemy = data->getDummyBattleEnemy(static_cast<unsigned>(i + 6));
        BattleEnemyLayer* layer = BattleEnemyLayer::create();
        if (!layer) continue;
        layer->setupWithCharacter(enemy);
        layer->setVisible(false);
        enemyLayers_->append(layer);
        characterLayers_->append(layer);
        addChild(layer);
    }
    setupUnitFormation();
    setupEnemyFormationByStageNum(1);
    effectBase_ = BattleEffectBaseLayer::create(engine::Rect(getPosition(), getContentSize()));
    if (effectBase_) addChild(effectBase_.get(), 2000);
}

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
    const engine::Size size = getVisibleSizeForFitTop();
    if (comboLayer_) comboLayer_->setPosition(size.width - 100, size.height - 110);
}

void BattleStageLayer::setupBackGround(int id) {
    if (!bgLayer_) return;
    bgLayer_->setPosition(0, 0);
    bgLayer_->setContentSize(getVisibleSizeForFitTop());
    bgLayer_->setupBackGrounds(id <= 0 ? 101 : id);
}

engine::Size BattleStageLayer::getVisibleSizeForFitTop() {
    const float parentY = getParent() ? getParent()->getPosition().y : 0.0f;
    return engine::Size(getContentSize().width, VQScene::getContentsLayerRect().size.height - parentY);
}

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
        BattleCharacter::FormationTable boss;
        if (character->isSpecialBoss()) boss = data->makeFormationsBySpecialBossCharacter(character);
        const int key = static_cast<int>(character->getCharacterNumber()) - (units ? 0 : 6);
        const Vec2 position = positionIn(boss.empty() ? table : boss, count, key);
        layer->setDefaultPosition(position);
        // Lower characters draw in front.
        layer->setDefaultZOrder(static_cast<int>(300.0f - position.y) + 100);
    });
}

void BattleStageLayer::setupUnitFormation() { placeSide(unitLayers_.get(), true); }

void BattleStageLayer::setupEnemyFormationByStageNum(int) {
    BattleDataManager* data = dataManager();
    RefArray* enemies = data ? data->getEnemiesOfStage() : nullptr;
    SOFT_ASSERT(enemies && enemies->count() > 0, "no enemies for the formation");
    placeSide(enemyLayers_.get(), false);
}

engine::Node* BattleStageLayer::getEffectBaseLayer() { return effectBase_.get(); }

BattleCharacterLayer* BattleStageLayer::getCharacterLayerByNo(unsigned number) {
    BattleCharacterLayer* found = nullptr;
    for (RefObject* o : engine::each(characterLayers_.get())) {
        auto* layer = dynamic_cast<BattleCharacterLayer*>(o);
        if (layer && layer->getTargetCharacterNumber() == number) {
            found = layer;
            break;
        }
    }
    return found;
}

void BattleStageLayer::playCharacterMotions(RefArray* motions) {
    for (RefObject* o : engine::each(motions)) {
        auto* motion = dynamic_cast<BattleCharacterMotion*>(o);
        BattleCharacterLayer* layer = motion ? getCharacterLayerByNo(motion->getCharacterNumber()) : nullptr;
        if (layer) layer->playMotion(motion);
    }
}

void BattleStageLayer::playDamageEffect(RefArray* damages) {
    for (RefObject* o : engine::each(damages)) {
        auto* d = dynamic_cast<RefDict*>(o);
        if (!d) continue;
        const bool executor =
            DataConverter::toInt(d->get("DamageTargetType")) == BattleActionResultData::TARGET_TYPE_EXECUTOR;
        const int number = DataConverter::toInt(d->get(executor ? "executor_number" : "damage_target_no"));
        if (number <= 0) continue;
        if (BattleCharacterLayer* layer = getCharacterLayerByNo(static_cast<unsigned>(number))) {
            layer->playDamageEffect(d);
        }
    }
}

void BattleStageLayer::playComboCountsEffect(RefArray* combos) {
    if (!combos || combos->count() == 0 || !comboLayer_) return;
    comboLayer_->stopAllActions();
    BattleDataManager* data = dataManager();
    BattleCombo* combo = data ? data->getComboData() : nullptr;
    if (!combo) return;
    const int base = combo->getCount();
    const int c = static_cast<int>(combos->count());
    for (RefObject* o : engine::each(combos)) {
        auto* d = dynamic_cast<RefDict*>(o);
        if (!d) continue;
        const int target = DataConverter::toInt(d->get("damage_target_no"));
        BattleCharacter* character = target > 0 ? data->getCharacterByNumber(static_cast<unsigned>(target)) : nullptr;
        if (character && character->getCharacterType() == BattleCharacter::CHARACTER_TYPE_ENEMY) {
            combo->countupAttackWithTargetNumber(target);
        } else {
            combo->resetHit();
        }
        int value = combo->getCount();
        if (DataConverter::toInt(d->get("command_target_type")) == 3) {
            const int n = DataConverter::toInt(d->get("command_target_count"));
            const int i = DataConverter::toInt(d->get("DamageIndex"));
            // With several entries the written sum can fall below the count before the play.
            value = std::max(base, base + c + n * (i + 1 - c));
        }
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

void BattleStageLayer::playEffects(RefArray* effects) {
    if (!effectBase_) return;
    for (RefObject* o : engine::each(effects)) {
        if (auto* effect = dynamic_cast<BattleLayerEffect*>(o)) effectBase_->play(effect);
    }
}

void BattleStageLayer::enterStageOfCharacters(RefArray* layers, float seconds) {
    if (!layers || layers->count() == 0) return;
    const float t = seconds <= 0 ? 1.0f : seconds;
    const float step = t / static_cast<float>(layers->count());
    float delay = 0.0f;
    forEachLayer(layers, [&](BattleCharacterLayer* layer) {
        if (!enabledAndAlive(layer)) return;
        RefDict* d = RefDict::create();
        d->set("Delay", engine::FloatValue::create(delay));
        layer->playEnterStageMotion(d);
        delay += step;
    });
}

void BattleStageLayer::enterStageByUnits(float seconds) { enterStageOfCharacters(unitLayers_.get(), seconds); }
void BattleStageLayer::enterStageByEnemies(float seconds) { enterStageOfCharacters(enemyLayers_.get(), seconds); }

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
    if (!bgLayer_) return;
    bgLayer_->setScrollSpeedWithFrontBase(10.0f);
    bgLayer_->startScroll(seconds, 0.0f);
}

void BattleStageLayer::moveStageStartToUnit(float seconds) {
    forEachLayer(unitLayers_.get(), [seconds](BattleCharacterLayer* l) { l->playDashAndIdling(seconds); });
}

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

void BattleStageLayer::setupForBeforeAction() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) { l->setupForBeforeAction(); });
}

void BattleStageLayer::setupForAfterAction() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) { l->setupForAfterAction(); });
}

void BattleStageLayer::setupForBeforePlay() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) { l->setupForBeforePlay(); });
}

void BattleStageLayer::resetDirectionSettings() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) {
        if (l->isEnable()) l->setupForAfterPlay();
    });
}

void BattleStageLayer::playDeadMotions() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) { l->setPlayedDeadAction(false); });
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) {
        BattleCharacter* c = l->getCharacter();
        if (l->isEnable() && c && !c->isAlive()) l->playDeadMotion();
    });
}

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

bool BattleStageLayer::isFinishRunAction() {
    if (numberOfRunningActions() > 0) return false;
    bool finished = true;
    forEachLayer(unitLayers_.get(), [&](BattleCharacterLayer* l) { finished = finished && l->isFinishRunAction(); });
    forEachLayer(enemyLayers_.get(), [&](BattleCharacterLayer* l) { finished = finished && l->isFinishRunAction(); });
    return finished;
}

void BattleStageLayer::updateForDropItems() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) { l->updateForAppliedDropItems(); });
}

void BattleStageLayer::collectDropItems(bool) {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) { l->collectDropItems(); });
}

bool BattleStageLayer::isFinishDropItems() {
    bool finished = true;
    forEachLayer(characterLayers_.get(), [&](BattleCharacterLayer* l) { finished = finished && l->isFinishDropItems(); });
    return finished;
}

void BattleStageLayer::setupForStageWin() {
    forEachLayer(unitLayers_.get(), [](BattleCharacterLayer* l) { l->setupForStageWin(); });
}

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

void BattleStageLayer::setupForBattleAfterEffect() {
    forEachLayer(unitLayers_.get(), [](BattleCharacterLayer* l) {
        if (!l->getCharacter() || !l->getCharacter()->isAlive()) return;
        BattleCharacterMotion* idling = BattleCharacterMotionCreator::createByID(MOTION_ID_IDLING);
        if (!idling) return;
        idling->setup(l, nullptr, nullptr);
        idling->setWaitFinish(false);
        l->playMotion(idling);
    });
}

void BattleStageLayer::setupForEnemiesByStageNum(int waveIndex) {
    BattleDataManager* data = dataManager();
    RefArray* enemies = data ? data->getEnemiesOfStage() : nullptr;
    SOFT_ASSERT(enemies && enemies->count() > 0, "no enemies for the new wave");
    for (int i = 0; i < kEnemySlots; ++i) {
        BattleCharacterLayer* layer = layerAt(enemyLayers_.get(), static_cast<size_t>(i));
        if (!layer) continue;
        BattleCharacter* enemy = entry(enemies, static_cast<size_t>(i));
        if (!enemy && data) enemy = data->getDummyBattleEnemy(kDummyEnemyOfLaterWaves);
        layer->setupWithCharacter(enemy);
    }
    setupEnemyFormationByStageNum(waveIndex);
    resetDirectionSettings();
}

void BattleStageLayer::setupForAfterResurrection() {
    resetDirectionSettings();
    forEachLayer(unitLayers_.get(), [](BattleCharacterLayer* l) { l->playIdlingMotion(); });
}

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
        character->setEnterBattleFromBenchFlag(false);
        const bool onField = character->getPositionStatus() == BattleCharacter::POSITION_STATUS_FIELD;
        if (!character->isAlive() || !onField) {
            vacated.push_back({layer->getDefaultPosition(), layer->getDefaultZOrder()});
            layer->dropoutBattle();
        } else if (!layer->isEnable()) {
            newcomers.push_back(layer);
        }
    });
    for (size_t i = 0; i < newcomers.size(); ++i) {
        BattleCharacterLayer* layer = newcomers[i];
        const Place place = i < vacated.size() ? vacated[i] : Place{Vec2(0, 0), 1};
        BattleCharacter* character = layer->getCharacter();
        layer->setDefaultPosition(place.position);
        layer->setDefaultZOrder(place.z);
        layer->setupWithCharacter(character);
        layer->enterBattle();
        character->setEnterBattleFromBenchFlag(true);
    }
}

void BattleStageLayer::changeBattleUnitForAfter() {
    forEachLayer(characterLayers_.get(), [](BattleCharacterLayer* l) {
        BattleCharacter* c = l->getCharacter();
        if (c && c->getEnterBattleFromBenchFlag()) l->playIdlingMotion();
    });
}

void BattleStageLayer::update(float dt) {
    forEachLayer(characterLayers_.get(), [dt](BattleCharacterLayer* l) { l->update(dt); });
}

void BattleStageLayer::updateComboLayre(float dt) {
    if (comboLayer_) comboLayer_->update(dt);
}

void BattleStageLayer::transformedCharacterLayer(unsigned number) {
    if (BattleCharacterLayer* layer = getCharacterLayerByNo(number)) layer->transformed();
}

void BattleStageLayer::updateHPOfCharacterLayer(unsigned number, float hp) {
    if (BattleCharacterLayer* layer = getCharacterLayerByNo(number)) layer->updateHP(static_cast<int>(hp));
}
