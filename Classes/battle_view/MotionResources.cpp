/*
 * Parses the skeletons of a battle's characters once per master id and finds them again by
 * character number. Each character's files are staged through one shared scratch folder, so one is
 * parsed into its SpineData before the next is staged. A second table maps the character numbers
 * of one wave to master ids. A skeleton lookup goes through that table and then the cache, so both
 * must be filled before it can answer.
 */
#include "battle_view/MotionResources.h"

#include "battle/BattleCharacter.h"
#include "battle/BattleData.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle_view/MotionResourcesCreator.h"
#include "battle_view/SpineData.h"

namespace {

// The folder every fill of the cache stages through.
constexpr int kScratchFolder = 999;

// Null when no battle system exists; the callers then do nothing or answer null.
BattleDataManager* store() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager() : nullptr;
}

void appendAll(engine::RefArray* to, engine::RefArray* from) {
    for (engine::RefObject* o : engine::each(from)) to->append(o);
}

}  // namespace

void MotionResources::setupCharactersSpineData() {
    engine::RefArray* characters = getAllCharactersInBattle();
    if (!characters) return;
    // The old cache is given up only here, once there are characters to fill a new one.
    skeletons_ = engine::RefDict::create();
    MotionResourcesCreator* creator = MotionResourcesCreator::create();
    // Sends every character to the scratch folder whatever its number, so the copies and the
    // parsing below use the same place.
    creator->setForcingUseCharacterDirNumber(kScratchFolder);
    for (engine::RefObject* o : *characters) {
        auto* character = static_cast<BattleCharacter*>(o);
        if (!character->getCharacterData()) continue;
        std::string key = std::to_string(character->getCharacterData()->getMasterID());
        // Three enemies with one master id are staged and parsed once.
        if (skeletons_->has(key)) continue;
        engine::RefArray* one = engine::RefArray::create();
        one->append(character);
        creator->copyCharacterMotionFiles(one);
        creator->copyCharacterTextureFiles(one);
        SpineData* data = SpineData::create();
        // Reads what the two copies above have just staged, so it cannot move before them or out
        // of the loop.
        data->createAtlas("character.atlas", kScratchFolder);
        data->createActions(kScratchFolder);
        skeletons_->set(key, data);
    }
}

void MotionResources::setupForStageStart() {
    if (BattleDataManager* data = store()) setupCharacterIDList(data->getRunningBattleDataIndex());
}

void MotionResources::setupCharacterIDList(int waveIndex) {
    BattleDataManager* data = store();
    if (!data) return;
    engine::RefArray* list = engine::RefArray::create();
    appendAll(list, data->getUnits());
    if (BattleData* wave = data->getBattleDataByIndex(waveIndex)) appendAll(list, wave->getEnemies());
    if (list->empty()) return;
    masterIds_.clear();
    for (engine::RefObject* o : *list) {
        auto* c = static_cast<BattleCharacter*>(o);
        // The enemies follow the units in the list, so on an equal number the later entry wins. A
        // character without a record is entered as 0.
        masterIds_[static_cast<int>(c->getCharacterNumber())] = c->getCharacterData() ? c->getCharacterData()->getMasterID() : 0;
    }
}

int MotionResources::getMasterIdByCharacterNumber(unsigned characterNumber) {
    return masterIds_[static_cast<int>(characterNumber)];
}

SpineData* MotionResources::getSpineDataByMasterId(int masterId) const {
    // The key must be the same decimal text that the fill used.
    return skeletons_ ? skeletons_->getAs<SpineData>(std::to_string(masterId)) : nullptr;
}

engine::SkeletonData* MotionResources::getSkeletonData(unsigned characterNumber, const std::string& jsonFileName) {
    // An unknown number becomes master id 0, and each later step passes a null on, so a miss
    // anywhere answers null.
    SpineData* data = getSpineDataByMasterId(getMasterIdByCharacterNumber(characterNumber));
    SpineActionData* action = data ? data->getActionDataByJsonFile(jsonFileName) : nullptr;
    return action ? action->getSkeletonData() : nullptr;
}

engine::RefArray* MotionResources::getAllCharactersInBattle() const {
    BattleDataManager* data = store();
    if (!data || !data->getUnits() || data->getUnits()->empty()) return nullptr;
    if (!data->getBattles() || data->getBattles()->empty()) return nullptr;
    engine::RefArray* all = engine::RefArray::create();
    appendAll(all, data->getUnits());
    for (engine::RefObject* o : *data->getBattles()) {
        if (auto* wave = dynamic_cast<BattleData*>(o)) appendAll(all, wave->getEnemies());
    }
    // A transformation's skeletons are parsed with the rest, before it happens.
    size_t count = all->count();
    for (size_t i = 0; i < count; ++i) {
        auto* c = static_cast<BattleCharacter*>(all->at(i));
        Character* transformation = c->getCharacterData() ? c->getCharacterData()->getTransformationData() : nullptr;
        if (!transformation) continue;
        // The number 1 has no effect on the cache fill, which keys by master id and forces the
        // folder.
        BattleEnemy* standBy = BattleEnemy::createDummyWithCharacterNumber(1);
        if (!standBy) continue;
        standBy->replaceCharacterData(transformation);
        all->append(standBy);
    }
    return all;
}

std::string MotionResources::description() const {
    if (!skeletons_ || skeletons_->count() == 0) return "< MotionResources > Resources data is none.";
    std::string text = "< MotionResources >\n";
    for (const auto& entry : *skeletons_) {
        auto* data = dynamic_cast<SpineData*>(entry.second);
        // Counts the parsed action entries of one master id, so a line reads like "[12] 4"; an
        // entry without actions shows 0.
        size_t files = data && data->getActions() ? data->getActions()->count() : 0;
        text += "[" + entry.first + "] " + std::to_string(files) + "\n";
    }
    return text;
}
