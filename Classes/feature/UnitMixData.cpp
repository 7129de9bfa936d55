/*
 * Turns the fusion's server reply into plain fields, a table of stats per level and the two
 * amounts that the experience gauge needs. setup must run first: it adds the per-level rises up to
 * totals and keeps the EXP list, from which firstSpan and lastSpan take the divisors for
 * calcStartPer and calcAddPer. Sums are formed in 64 bits and cut to the int range when stored.
 */
#include "feature/UnitMixData.h"

#include <algorithm>
#include <climits>

#include "app/data/DataConverter.h"
#include "app/data/VQJSON.h"
#include "app/web/WebPageRules.h"

namespace {

int saturated(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

int UnitMixData::levelPlus(int a, int b) { return saturated(static_cast<long long>(a) + b); }

// The index is 64 bits wide so that a caller can pass upLv_ - 1 without overflow.
int UnitMixData::entry(const std::vector<int>& list, long long k) {
    return k >= 0 && k < static_cast<long long>(list.size()) ? list[static_cast<size_t>(k)] : 0;
}

std::vector<int> UnitMixData::readList(VQJSON* json, const char* key) {
    std::vector<int> list;
    const std::string text = json->getStringByKey(key, "");
    if (text.empty()) return list;
    for (const std::string& part : DataConverter::splitString(text, ","))
        list.push_back(WebPageRules::leadingInt(part));
    return list;
}

void UnitMixData::setup(VQJSON* json) {
    if (!json) return;
    resultUrl_ = json->getStringByKey("RESULT_URL", "");
    isSuccess_ = json->getIntegerByKey("IS_SUCCESS", 0);
    readMaterials(json, "CARD_COUNT", "MATE_CARD_ID");
    successFlg_ = json->getBoolByKey("SUCCESS_FLG", false);
    unitId_ = json->getIntegerByKey("BASE_CARD_ID", 0);
    getExp_ = json->getIntegerByKey("GET_EXP", 0);
    beforeExp_ = json->getIntegerByKey("BEFORE_EXP", 0);
    expFirst_ = json->getIntegerByKey("EXP_FIRST", 0);
    lvNow_ = json->getIntegerByKey("LV_NOW", 0);
    lvNowSkill_ = json->getIntegerByKey("LV_NOW_SKILL", 0);
    upLv_ = json->getIntegerByKey("UP_LV", 0);
    upLvSkill_ = json->getIntegerByKey("UP_LV_SKILL", 0);
    lvMax_ = json->getIntegerByKey("LV_MAX", 0);
    lvMaxSkill_ = json->getIntegerByKey("LV_MAX_SKILL", 0);

    exp_ = readList(json, "EXP");
    const std::vector<int> hp = readList(json, "HP");
    const std::vector<int> atk = readList(json, "ATK");
    const std::vector<int> def = readList(json, "DEF");
    const std::vector<int> re = readList(json, "RE");
    const std::vector<int> spd = readList(json, "SPD");

    // One row more than the levels gained: UP_LV 2 gives 3 rows, -3 gives 1 and 5000 gives 1000.
    const int rows = std::clamp(upLv_, 0, kMaxLevelRows - 1) + 1;
    table_.clear();
    table_.reserve(static_cast<size_t>(rows));
    long long hpSum = 0, atkSum = 0, defSum = 0, reSum = 0, spdSum = 0;
    for (int k = 0; k < rows; ++k) {
        lvData row;
        row.level = levelPlus(lvNow_, k);
        row.exp = entry(exp_, k);
        // Entry 0 is the starting total and later entries are rises: HP "100,5,7" from level 10
        // gives 100, 105 and 112 for levels 10, 11 and 12.
        hpSum += entry(hp, k);
        atkSum += entry(atk, k);
        defSum += entry(def, k);
        reSum += entry(re, k);
        spdSum += entry(spd, k);
        row.hp = saturated(hpSum);
        row.atk = saturated(atkSum);
        row.def = saturated(defSum);
        row.re = saturated(reSum);
        row.spd = saturated(spdSum);
        if (k >= 1) {
            row.hpPlus = entry(hp, k);
            row.atkPlus = entry(atk, k);
            row.defPlus = entry(def, k);
            row.rePlus = entry(re, k);
            row.spdPlus = entry(spd, k);
        }
        table_.push_back(row);
    }
}

UnitMixData::lvData UnitMixData::getLvData(int level) const {
    for (const lvData& row : table_)
        if (row.level == level) return row;
    // An empty table gives a row of zeros, so callers need no check.
    return table_.empty() ? lvData() : table_.back();
}

long long UnitMixData::firstSpan() const { return static_cast<long long>(entry(exp_, 0)) - expFirst_; }

long long UnitMixData::lastSpan() const {
    // Without a level gained, the last bar is also the first one.
    if (upLv_ < 1) return firstSpan();
    return static_cast<long long>(entry(exp_, upLv_)) - entry(exp_, static_cast<long long>(upLv_) - 1);
}

float UnitMixData::calcStartPer() const {
    // Tests both spans, as calcAddPer does, so that the two amounts drop to 0 together.
    if (firstSpan() <= 0 || lastSpan() <= 0) return 0.0f;
    return static_cast<float>(static_cast<long long>(beforeExp_) - expFirst_) / static_cast<float>(firstSpan());
}

float UnitMixData::calcAddPer() const {
    if (upLv_ < 0 || firstSpan() <= 0 || lastSpan() <= 0) return 0.0f;
    if (upLv_ == 0) return static_cast<float>(getExp_) / static_cast<float>(firstSpan());
    float add = 1.0f - calcStartPer();
    if (upLv_ > 1) add += static_cast<float>(upLv_ - 1);
    // Experience gained inside the last level. With EXP "100,250,450", EXP_FIRST 0, BEFORE_EXP 40,
    // GET_EXP 300 and UP_LV 2, the first bar lacks 0.6, one whole bar follows, and 340 - 250 = 90
    // of 200 adds 0.45: 2.05 bars in all.
    const long long reached =
        static_cast<long long>(getExp_) + beforeExp_ - entry(exp_, static_cast<long long>(upLv_) - 1);
    add += static_cast<float>(reached) / static_cast<float>(lastSpan());
    return add;
}
