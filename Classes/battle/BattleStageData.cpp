/*
 * Holds a stage's facts and running totals and carries them through saves. `setupWithData` fills
 * the object from a typed dictionary. `saveData` writes the full state as text, and `saveDataFast`
 * writes the part that changes during battle. To resume, `restoredLoadData` types the full save,
 * `restoredLoadDataFast` lays the fast one over it, and the result goes to `setupWithData`. The
 * wait and time totals live in `BattleSystemServices`, so loading a stage can change them there.
 */
#include "battle/BattleStageData.h"

#include <algorithm>
#include <climits>

#include "app/data/GameSettings.h"
#include "app/data/SaveData.h"
#include "battle/BattlePartyStatus.h"
#include "battle/BattleRecordFields.h"
#include "battle/BattleSpecialBoss.h"
#include "battle/BattleSystemServices.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

using engine::RefArray;
using engine::RefDict;
using F = BattleRecordFields;

namespace {

const char* const kSaveFileName = "sv_battle_stage.plist";
const char* const kFastSaveFileName = "sv_battle_stage_fast.plist";

// The key lists steer the restore. A new saved field needs its key here as well as in `saveData`
// and `setupWithData`, or it is lost on resume.
const char* const kTypedTextKeys[] = {"key", "stage_name", "leader_skill1", "leader_skill2"};
const char* const kTypedBoolKeys[] = {"battle_ended", "battle_ended_connected", "setup"};
const char* const kTypedIntegerKeys[] = {"battle_id",        "battle_type",         "m_stage_id",
                                         "battle_count",     "background_id",       "my_num",
                                         "point_sum",        "mana_sum",            "amount",
                                         "battle_stage_index", "get_silver_coin_num", "get_mana_num",
                                         "get_tresure_box_num", "battle_after_effect_id", "hit_count_max",
                                         "continue_limit"};
// These match the integers `saveDataFast` writes; a key missing here would keep its older value
// from the full save.
const char* const kFastIntegerKeys[] = {"point_sum",           "mana_sum",     "amount",
                                        "battle_stage_index",  "get_silver_coin_num", "get_mana_num",
                                        "get_tresure_box_num", "hit_count_max"};

}  // namespace

// Both members are plain pointers holding a reference taken by `assignRetained`, so it must be
// given back here.
BattleStageData::~BattleStageData() {
    engine::safeRelease(specialBosses_);
    engine::safeRelease(partyStatus_);
}

void BattleStageData::setupWithData(RefDict* d) {
    key_ = F::textOf(d, "key");
    stageName_ = F::textOf(d, "stage_name");
    leaderSkill1_ = F::textOf(d, "leader_skill1");
    leaderSkill2_ = F::textOf(d, "leader_skill2");
    battleEnded_ = F::boolOf(d, "battle_ended");
    battleEndedConnected_ = F::boolOf(d, "battle_ended_connected");
    battleId_ = F::intOf(d, "battle_id");
    battleType_ = F::intOf(d, "battle_type");
    stageId_ = F::intOf(d, "m_stage_id");
    battleCount_ = F::intOf(d, "battle_count");
    backgroundId_ = F::intOf(d, "background_id");
    entryUnitCount_ = F::intOf(d, "my_num");
    pointSum_ = F::intOf(d, "point_sum");
    manaSum_ = F::intOf(d, "mana_sum");
    amount_ = F::intOf(d, "amount");
    stageIndex_ = F::intOf(d, "battle_stage_index");
    initSpecialBosses(F::arrayOf(d, "sbosses"));
    // Presence decides, not the value. `restoredLoadData` always writes this key, so a restored
    // stage counts as set up.
    setup_ = F::has(d, "setup");
    silverCoinNum_ = F::intOf(d, "get_silver_coin_num");
    manaNum_ = F::intOf(d, "get_mana_num");
    tresureNum_ = F::intOf(d, "get_tresure_box_num");
    battleAfterEffectId_ = F::intOf(d, "battle_after_effect_id");
    hitCountMax_ = F::intOf(d, "hit_count_max");
    initGetTresureNumByRare(d);
    initContinueCountLimit(d);
    initTotalWaitInBattle(d);
    initPartyStatus(d);
    initTotalTimeInBattle(d);
}

int BattleStageData::getTresureBoxCountByRare(int rarity) const {
    auto found = tresureBoxesByRare_.find(rarity);
    return found == tresureBoxesByRare_.end() ? 0 : found->second;
}

void BattleStageData::countupGetTresureBox(int count, int rarity) {
    if (count <= 0) return;
    // Rarities below 1 are counted under 1, because the save and load steps drop keys that are not
    // positive.
    int& stored = tresureBoxesByRare_[std::max(1, rarity)];
    // The sum is made in 64 bits and capped: 2147483646 plus 5 is stored as 2147483647 instead of
    // wrapping.
    long long total = static_cast<long long>(stored) + count;
    stored = total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

bool BattleStageData::isSpecialBoss() const { return specialBosses_ && !specialBosses_->empty(); }

BattleSpecialBoss* BattleStageData::getSpecialBossByStageIndex(int wave) const {
    // If two entries name the same wave, the first one wins. The cast needs no check because
    // `initSpecialBosses` appends nothing but bosses.
    for (engine::RefObject* entry : engine::each(specialBosses_)) {
        auto* boss = static_cast<BattleSpecialBoss*>(entry);
        if (boss->getStageIndex() == wave) return boss;
    }
    return nullptr;
}

// Keeps the best value so far: with 12 stored, 8 changes nothing and 15 replaces it.
void BattleStageData::setHitCountMax(int hits) { hitCountMax_ = std::max(hitCountMax_, hits); }

int BattleStageData::getRemainingContinueCount() const {
    // -1 means there is no limit, as opposed to 0 for none left. With a limit of 3, one used gives
    // 2, and five used gives 0.
    if (!isSetContinueLimit()) return -1;
    int used = GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT);
    return std::max(0, continueCountLimit_ - used);
}

void BattleStageData::initSpecialBosses(RefArray* entries) {
    // A new array each time, so bosses of an earlier setup do not remain.
    engine::assignRetained(specialBosses_, RefArray::create());
    for (engine::RefObject* entry : engine::each(entries)) {
        auto* data = dynamic_cast<RefDict*>(entry);
        if (!data) continue;
        BattleSpecialBoss* boss = BattleSpecialBoss::create();
        boss->setupWithData(data);
        specialBosses_->append(boss);
    }
}

RefArray* BattleStageData::createSaveDataOfSpecialBosses() const {
    RefArray* saved = RefArray::create();
    for (engine::RefObject* entry : engine::each(specialBosses_)) {
        saved->append(static_cast<BattleSpecialBoss*>(entry)->createSaveData());
    }
    return saved;
}

void BattleStageData::initContinueCountLimit(RefDict* d) {
    continueCountLimit_ = -1;
    // Only an integer box sets a limit; a text or a missing key leaves -1. That is why
    // "continue_limit" is among the integer keys typed on restore.
    if (auto* limit = dynamic_cast<engine::IntValue*>(d ? d->get("continue_limit") : nullptr)) {
        continueCountLimit_ = F::intOfValue(limit);
    }
}

void BattleStageData::initTotalWaitInBattle(RefDict* d) {
    // Data without the key leaves the running total alone; a restored dictionary always has it, so
    // there the total is overwritten.
    if (F::has(d, "total_wait")) BattleSystemServices::current().setTotalProgressWait(F::doubleOf(d, "total_wait"));
}

void BattleStageData::addSaveDataOfTotalWaitInBattle(RefDict* saved) const {
    F::putDouble(saved, "total_wait", BattleSystemServices::current().getTotalProgressWait());
}

void BattleStageData::initTotalTimeInBattle(RefDict* d) {
    if (F::has(d, "total_time")) BattleSystemServices::current().setElapsedTimeTotal(F::floatOf(d, "total_time"));
}

void BattleStageData::addSaveDataOfTotalTimeInBattle(RefDict* saved) const {
    F::putFloat(saved, "total_time", BattleSystemServices::current().getElapsedTimeTotal());
}

void BattleStageData::initPartyStatus(RefDict* d) {
    auto* setup = dynamic_cast<engine::StringValue*>(d ? d->get("pt_status") : nullptr);
    auto* text = dynamic_cast<engine::StringValue*>(d ? d->get("pt_status_text") : nullptr);
    // Both texts are needed; otherwise the status held so far stays.
    if (!setup || !text) return;
    BattlePartyStatus* status = BattlePartyStatus::create();
    status->setup(setup->value());
    status->setDisplayText(text->value());
    engine::assignRetained(partyStatus_, status);
}

void BattleStageData::addSaveDataOfPartyStatus(RefDict* saved) const {
    // Both keys are written even without a status, so resuming such a save makes an empty status
    // object, for which `isEnabledData()` is false.
    F::putText(saved, "pt_status", partyStatus_ ? partyStatus_->createSaveStringOfSetup() : std::string());
    F::putText(saved, "pt_status_text", partyStatus_ ? partyStatus_->createSaveStringOfDisplay() : std::string());
}

void BattleStageData::initGetTresureNumByRare(RefDict* d) {
    tresureBoxesByRare_.clear();
    RefDict* byRare = F::dictOf(d, "get_tresure_box_num_by_rare");
    if (!byRare) return;
    for (const auto& entry : *byRare) {
        // Counts are accepted as text only, the form the save uses and the restore passes on
        // unchanged. An entry "3" with the text "2" becomes two boxes of rarity 3; a number box is
        // ignored.
        if (!dynamic_cast<engine::StringValue*>(entry.second)) continue;
        int rarity = F::intOfText(entry.first);
        int count = F::intOfValue(entry.second);
        if (rarity > 0 && count > 0) tresureBoxesByRare_[rarity] = count;
    }
}

RefDict* BattleStageData::createSaveDataOfGetTresureNumByRare() const {
    RefDict* saved = RefDict::create();
    for (const auto& entry : tresureBoxesByRare_) {
        // The same positive test as on loading, so what is written can be read back.
        if (entry.first > 0 && entry.second > 0) F::putInt(saved, std::to_string(entry.first).c_str(), entry.second);
    }
    return saved;
}

SaveData* BattleStageData::saveData() {
    // A stage without a key has not been filled from data, so there is nothing to save and callers
    // must expect null.
    if (key_.empty()) return nullptr;
    RefDict* d = RefDict::create();
    F::putText(d, "key", key_);
    F::putInt(d, "battle_id", battleId_);
    F::putInt(d, "battle_type", battleType_);
    F::putInt(d, "m_stage_id", stageId_);
    F::putText(d, "stage_name", stageName_);
    F::putInt(d, "battle_count", battleCount_);
    F::putInt(d, "background_id", backgroundId_);
    F::putInt(d, "my_num", entryUnitCount_);
    F::putInt(d, "point_sum", pointSum_);
    F::putInt(d, "mana_sum", manaSum_);
    F::putText(d, "leader_skill1", leaderSkill1_);
    F::putText(d, "leader_skill2", leaderSkill2_);
    F::putBool(d, "battle_ended", battleEnded_);
    F::putBool(d, "battle_ended_connected", battleEndedConnected_);
    F::putInt(d, "amount", amount_);
    F::putInt(d, "battle_stage_index", stageIndex_);
    // Written as true whatever `setup_` holds, marking the data as coming from a save.
    F::putBool(d, "setup", true);
    F::putInt(d, "get_silver_coin_num", silverCoinNum_);
    F::putInt(d, "get_mana_num", manaNum_);
    F::putInt(d, "get_tresure_box_num", tresureNum_);
    F::putInt(d, "battle_after_effect_id", battleAfterEffectId_);
    F::putInt(d, "hit_count_max", hitCountMax_);
    F::putInt(d, "continue_limit", continueCountLimit_);
    // Empty collections are left out, so a reader finds no key instead of an empty container.
    if (isSpecialBoss()) d->set("sbosses", createSaveDataOfSpecialBosses());
    RefDict* byRare = createSaveDataOfGetTresureNumByRare();
    if (byRare->count() > 0) d->set("get_tresure_box_num_by_rare", byRare);
    addSaveDataOfTotalWaitInBattle(d);
    addSaveDataOfPartyStatus(d);
    addSaveDataOfTotalTimeInBattle(d);
    return F::makeSave(kSaveFileName, d);
}

SaveData* BattleStageData::saveDataFast() {
    // The same guard as the full save. Ids, names, bosses and party status are left out below, so
    // this save cannot restore a stage without the full one.
    if (key_.empty()) return nullptr;
    RefDict* d = RefDict::create();
    F::putInt(d, "point_sum", pointSum_);
    F::putInt(d, "mana_sum", manaSum_);
    F::putBool(d, "battle_ended", battleEnded_);
    F::putBool(d, "battle_ended_connected", battleEndedConnected_);
    F::putInt(d, "amount", amount_);
    F::putInt(d, "battle_stage_index", stageIndex_);
    F::putBool(d, "setup", true);
    F::putInt(d, "get_silver_coin_num", silverCoinNum_);
    F::putInt(d, "get_mana_num", manaNum_);
    F::putInt(d, "get_tresure_box_num", tresureNum_);
    F::putInt(d, "hit_count_max", hitCountMax_);
    RefDict* byRare = createSaveDataOfGetTresureNumByRare();
    if (byRare->count() > 0) d->set("get_tresure_box_num_by_rare", byRare);
    addSaveDataOfTotalWaitInBattle(d);
    addSaveDataOfTotalTimeInBattle(d);
    return F::makeSave(kFastSaveFileName, d);
}

RefDict* BattleStageData::restoredLoadData(RefDict* saved) {
    RefDict* d = RefDict::create();
    for (const char* key : kTypedTextKeys) F::copyTextIfPresent(d, saved, key);
    for (const char* key : kTypedBoolKeys) F::typeBool(d, saved, key);
    for (const char* key : kTypedIntegerKeys) F::typeInt(d, saved, key);
    // Nested collections are taken over only when of the right kind, and their contents stay text.
    // `BattleSpecialBoss` and `initGetTresureNumByRare` read that text themselves.
    if (F::arrayOf(saved, "sbosses")) F::copyIfPresent(d, saved, "sbosses");
    if (F::dictOf(saved, "get_tresure_box_num_by_rare")) F::copyIfPresent(d, saved, "get_tresure_box_num_by_rare");
    // A save without a total yields 0 here, which `setupWithData` then puts into the services.
    F::typeDouble(d, saved, "total_wait");
    F::copyTextIfPresent(d, saved, "pt_status");
    F::copyTextIfPresent(d, saved, "pt_status_text");
    F::typeFloat(d, saved, "total_time");
    return d;
}

RefDict* BattleStageData::restoredLoadDataFast(RefDict* fast, RefDict* typed) {
    // The fast save cannot stand alone, so without the full data there is no result. Otherwise
    // `typed` is changed in place and returned, and a null `fast` leaves it as it was.
    if (!typed) return nullptr;
    for (const char* key : kTypedBoolKeys) F::typeBoolIfPresent(typed, fast, key);
    for (const char* key : kFastIntegerKeys) F::typeIntIfPresent(typed, fast, key);
    // The table is replaced as a whole, not merged. If the full save has two boxes of rarity 1 and
    // the fast one has three, the result is three, not five.
    F::copyIfPresent(typed, fast, "get_tresure_box_num_by_rare");
    F::typeDoubleIfPresent(typed, fast, "total_wait");
    F::typeFloatIfPresent(typed, fast, "total_time");
    return typed;
}
