/*
 * Builds one wave from a server or restored dictionary and turns it back into save data. The full
 * save holds the keys that setup reads, while the quick save holds only the enemies' changing
 * state and, for the running wave, its end progress. On loading, the full dictionary is retyped
 * first, the quick one is merged into it, and the result can go through setupWithData again.
 * Enemies are tied together across these steps by their position in the list.
 */
#include "battle/BattleData.h"

#include <cctype>

#include "app/data/DataConverter.h"
#include "app/data/NumberText.h"
#include "app/data/SaveData.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleRandom.h"
#include "battle/BattleRecordFields.h"
#include "battle/BattleSystemServices.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

using engine::RefArray;
using engine::RefDict;
using F = BattleRecordFields;

namespace {

const char* const kSaveFileName = "sv_battle_battle.plist";

// A decimal number, optionally signed and padded with spaces; whole numbers only when asked.
bool isDecimalText(const std::string& text, bool wholeOnly) {
    // With wholeOnly false " -1.5 " and "5." pass, while "." fails for want of a digit. With
    // wholeOnly true a decimal point is left unread and so fails the final end-of-text test.
    size_t i = 0;
    size_t n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (!wholeOnly && i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return digits > 0 && i == n;
}

// Keeps only the string entries, in order, so anything else in a talk list is dropped both on
// saving and on loading.
RefArray* textsOf(RefArray* lines) {
    RefArray* texts = RefArray::create();
    for (engine::RefObject* line : engine::each(lines)) {
        if (dynamic_cast<engine::StringValue*>(line)) texts->append(line);
    }
    return texts;
}

}  // namespace

BattleData::~BattleData() {
    engine::safeRelease(enemies_);
    engine::safeRelease(startTalk_);
    engine::safeRelease(endTalk_);
}

bool BattleData::init() {
    engine::assignRetained(enemies_, RefArray::create());
    engine::assignRetained(startTalk_, RefArray::create());
    engine::assignRetained(endTalk_, RefArray::create());
    // The start wait text is still empty here, so this fills in the default waits and both sides
    // have entries even before setupWithData.
    convertStartWaits();
    return enemies_ && startTalk_ && endTalk_;
}

void BattleData::setupWithData(RefDict* d) {
    enemyCount_ = F::intOf(d, "vs_num");
    layoutType_ = F::intOf(d, "layout_type");
    // Must be read before convertStartWaits below, which parses this member and not the
    // dictionary.
    startWaits_ = F::textOf(d, "start_waits");
    bgmId_ = F::intOf(d, "bgm");
    setupEnemiesWithData(F::arrayOf(d, "vss"));
    setupStartTalksWithData(F::arrayOf(d, "speaks_start"));
    setupEndTalksWithData(F::arrayOf(d, "speaks_end"));
    convertStartWaits();
    setupBattleEndTurn(d);
    setupBattleEndWait(d);
    setupBattleEndResult(d);
    setupBattleEndCommand(d);
    setupBattleEndTime(d);
}

BattleEnemy* BattleData::getEnemyByNumber(unsigned number) const {
    // Searched by number and not indexed by number - 7, because skipped entries leave gaps in the
    // numbering.
    for (engine::RefObject* entry : *enemies_) {
        auto* enemy = static_cast<BattleEnemy*>(entry);
        if (enemy->getCharacterNumber() == number) return enemy;
    }
    return nullptr;
}

void BattleData::setupEnemiesWithData(RefArray* entries) {
    // Emptied first, so a repeated setup replaces the enemies; a null list leaves the wave with
    // none.
    enemies_->removeAll();
    if (!entries) return;
    for (size_t i = 0; i < entries->count(); ++i) {
        auto* data = dynamic_cast<RefDict*>(entries->at(i));
        if (!data) continue;
        // Numbered by the entry's place in the list, so a skipped entry keeps the others' numbers.
        BattleEnemy* enemy = BattleEnemy::createWithCharacterNumber(static_cast<unsigned>(i) + 7);
        if (!enemy) continue;
        enemy->setupWithData(data);
        enemies_->append(enemy);
    }
}

void BattleData::setupStartTalksWithData(RefArray* lines) {
    for (engine::RefObject* line : engine::each(lines)) startTalk_->append(line);
}

void BattleData::setupEndTalksWithData(RefArray* lines) {
    for (engine::RefObject* line : engine::each(lines)) endTalk_->append(line);
}

void BattleData::convertStartWaits() {
    std::vector<float> party;
    std::vector<float> enemies;
    for (int i = 0; i < 5; ++i) {
        // The defaults interleave the sides: the party gets 200, 212, 224, 236, 248 and the
        // enemies 206, 218, 230, 242, 254.
        party.push_back(200.0f + 12.0f * static_cast<float>(i));
        enemies.push_back(206.0f + 12.0f * static_cast<float>(i));
    }
    convertedStartWaits_[SIDE_UNITS] = party;
    convertedStartWaits_[SIDE_ENEMIES] = enemies;
    if (startWaits_.empty()) return;

    party.clear();
    enemies.clear();
    // The text is a list of "side,wait" pieces: "1,12.5#2,0" gives the party 212.5 and the enemies
    // 200. A malformed piece is skipped without rejecting the rest, and any whole number other
    // than 1 counts as the enemy side.
    for (const std::string& piece : DataConverter::splitString(startWaits_, "#")) {
        std::vector<std::string> fields = DataConverter::splitString(piece, ",");
        if (fields.size() != 2 || !isDecimalText(fields[0], true) || !isDecimalText(fields[1], false)) continue;
        float wait = static_cast<float>(NumberText::leadingReal(fields[1])) + 200.0f;
        (NumberText::leadingInt(fields[0]) == SIDE_UNITS ? party : enemies).push_back(wait);
    }
    // Both sides must have at least one wait; otherwise the defaults stored above stay for both,
    // so given and default waits are never mixed.
    if (party.empty() || enemies.empty()) return;
    // Each side is shuffled on its own. Only the original text is saved, so a wave set up from a
    // save shuffles again.
    BattleRandom::shared().shuffle(party);
    BattleRandom::shared().shuffle(enemies);
    convertedStartWaits_[SIDE_UNITS] = party;
    convertedStartWaits_[SIDE_ENEMIES] = enemies;
}

void BattleData::setupBattleEndTurn(RefDict* d) {
    int turn = F::intOf(d, "battle_end_turn");
    // Zero, negative and absent all become -1, the value for which isBattleEndTurn never reports
    // an end.
    battleEndTurn_ = turn > 0 ? turn : -1;
}

void BattleData::setupBattleEndWait(RefDict* d) {
    int wait = F::intOf(d, "battle_end_wait");
    // Without a positive limit the saved progress is not read either, and both members keep the
    // values they had.
    if (wait <= 0) return;
    battleEndWait_ = wait;
    int saved = F::intOf(d, "battle_end_wait_save");
    if (saved > 0) battleEndWaitSave_ = saved;
}

void BattleData::setupBattleEndResult(RefDict* d) {
    int result = F::intOf(d, "battle_end_result");
    if (result > 0) battleEndResult_ = result;
}

void BattleData::setupBattleEndCommand(RefDict* d) {
    // Cleared first, so a missing or non-text entry leaves no command set.
    battleEndCommand_.clear();
    if (auto* command = dynamic_cast<engine::StringValue*>(d ? d->get("battle_end_command") : nullptr)) {
        battleEndCommand_ = command->value();
    }
}

void BattleData::setupBattleEndTime(RefDict* d) {
    float time = F::floatOf(d, "battle_end_time");
    battleEndTime_ = time > 0.0f ? time : TIME_INVALID;
    // Tested by presence and not by sign, so a stored remaining time of 0 is taken over as it is
    // and not mistaken for an unset one.
    if (F::has(d, "battle_end_time_save")) battleEndTimeSave_ = F::floatOf(d, "battle_end_time_save");
}

// Needs both a real enemy object and a declared count of at least 1; each save method answers null
// otherwise.
bool BattleData::isSavable() const { return !enemies_->empty() && enemyCount_ >= 1; }

// The order is kept because setupEnemiesWithData numbers enemies by their place in this list, and
// the quick save is matched to it place by place.
RefArray* BattleData::saveDataOfEnemies() const {
    RefArray* saved = RefArray::create();
    for (engine::RefObject* entry : *enemies_) {
        SaveData* save = static_cast<BattleEnemy*>(entry)->saveData();
        if (save && save->getDataDictionary()) saved->append(save->getDataDictionary());
    }
    return saved;
}

RefArray* BattleData::saveDataOfEnemiesFast() const {
    RefArray* saved = RefArray::create();
    for (engine::RefObject* entry : *enemies_) {
        SaveData* save = static_cast<BattleEnemy*>(entry)->saveDataFast();
        if (save && save->getDataDictionary()) saved->append(save->getDataDictionary());
    }
    return saved;
}

RefArray* BattleData::saveDataOfSpeaksStart() const { return textsOf(startTalk_); }

RefArray* BattleData::saveDataOfSpeaksEnd() const { return textsOf(endTalk_); }

// The fraction is cut off before the clamp, so a wait of 87.9 is stored as 87.
int BattleData::createSaveValueOfBattleEndWait() {
    // Saturated: the clock's wait is a real without bound.
    return NumberText::saturateToInt(NumberText::truncateToInt64(BattleSystemServices::current().getCurrentWait()));
}

float BattleData::createSaveValueOfBattleEndTime() {
    return BattleSystemServices::current().getRemainingTimeInSeconds();
}

// Unset limits are written as they stand, -1 or TIME_INVALID; being non-positive, they read back
// as unset in the setup steps. A key added here also needs a line in restoredLoadData, or it is
// lost on loading.
SaveData* BattleData::saveData() {
    if (!isSavable()) return nullptr;
    RefDict* d = RefDict::create();
    F::putInt(d, "vs_num", enemyCount_);
    F::putInt(d, "layout_type", layoutType_);
    F::putText(d, "start_waits", startWaits_);
    F::putInt(d, "bgm", bgmId_);
    F::putInt(d, "battle_end_turn", battleEndTurn_);
    F::putInt(d, "battle_end_wait", battleEndWait_);
    F::putInt(d, "battle_end_result", battleEndResult_);
    F::putText(d, "battle_end_command", battleEndCommand_);
    F::putFloat(d, "battle_end_time", battleEndTime_);
    d->set("vss", saveDataOfEnemies());
    d->set("speaks_start", saveDataOfSpeaksStart());
    d->set("speaks_end", saveDataOfSpeaksEnd());
    return F::makeSave(kSaveFileName, d);
}

// Leaves out layout, talks, limits and the other fixed values, so it is usable only together with
// a full save, through restoredLoadDataFast.
SaveData* BattleData::saveDataFast() {
    if (!isSavable()) return nullptr;
    RefDict* d = RefDict::create();
    // The end monitor's values describe the running wave's limits only, and only once the
    // wave has started: the save made as the next wave is chosen leaves that wave's full limits.
    if (BattleSystemServices::current().isEndMonitorOfWave(this)) {
        F::putInt(d, "battle_end_wait_save", createSaveValueOfBattleEndWait());
        F::putFloat(d, "battle_end_time_save", createSaveValueOfBattleEndTime());
    }
    d->set("vss", saveDataOfEnemiesFast());
    return F::makeSave(kSaveFileName, d);
}

RefArray* BattleData::restoredLoadDataOfEnemies(RefArray* saved) {
    RefArray* restored = RefArray::create();
    // One enemy serves as converter for all entries and is not itself put in the result; its
    // number does not stand for the entry being converted.
    BattleEnemy* converter = BattleEnemy::createWithCharacterNumber(7);
    for (engine::RefObject* entry : engine::each(saved)) {
        if (auto* enemy = dynamic_cast<RefDict*>(entry)) restored->append(converter->restoredLoadData(enemy));
    }
    return restored;
}

RefArray* BattleData::restoredLoadDataOfEnemiesFast(RefArray* fast, RefArray* typed) {
    RefArray* merged = RefArray::create();
    if (!fast || !typed) return merged;
    BattleEnemy* converter = BattleEnemy::createWithCharacterNumber(7);
    // The full save sets the length: with three full entries and two quick ones the third stays as
    // fully saved, while surplus quick entries are ignored.
    for (size_t i = 0; i < typed->count(); ++i) {
        auto* full = dynamic_cast<RefDict*>(typed->at(i));
        if (!full) continue;
        // Past the end of the quick save an enemy keeps its full save.
        auto* quick = dynamic_cast<RefDict*>(fast->at(i));
        merged->append(quick ? converter->restoredLoadDataFast(quick, full) : full);
    }
    return merged;
}

RefArray* BattleData::restoredLoadDataOfSpeaksStart(RefArray* saved) { return textsOf(saved); }

RefArray* BattleData::restoredLoadDataOfSpeaksEnd(RefArray* saved) { return textsOf(saved); }

// Builds a new dictionary from the listed keys only, giving the numbers their int or float type
// and copying the two texts just when they are there.
RefDict* BattleData::restoredLoadData(RefDict* saved) {
    RefDict* d = RefDict::create();
    for (const char* key : {"vs_num", "layout_type", "bgm", "battle_end_turn", "battle_end_wait", "battle_end_result"}) {
        F::typeInt(d, saved, key);
    }
    F::typeFloat(d, saved, "battle_end_time");
    F::copyIfPresent(d, saved, "start_waits");
    F::copyIfPresent(d, saved, "battle_end_command");
    d->set("vss", restoredLoadDataOfEnemies(F::arrayOf(saved, "vss")));
    d->set("speaks_start", restoredLoadDataOfSpeaksStart(F::arrayOf(saved, "speaks_start")));
    d->set("speaks_end", restoredLoadDataOfSpeaksEnd(F::arrayOf(saved, "speaks_end")));
    return d;
}

// Merges into the typed dictionary in place and returns that same object, so the caller's full
// data changes too. Without a full save there is nothing to merge into, hence null.
RefDict* BattleData::restoredLoadDataFast(RefDict* fast, RefDict* typed) {
    if (!typed) return nullptr;
    // The quick save may lack these two keys; then none are added, and setup starts the wave with
    // its full limits.
    F::typeIntIfPresent(typed, fast, "battle_end_wait_save");
    F::typeFloatIfPresent(typed, fast, "battle_end_time_save");
    // When the quick save has no enemy list, the one from the full save stays untouched.
    if (RefArray* quick = F::arrayOf(fast, "vss")) {
        typed->set("vss", restoredLoadDataOfEnemiesFast(quick, F::arrayOf(typed, "vss")));
    }
    return typed;
}
