#pragma once

#include <string>
#include <vector>

#include "feature/FeatureMaterialRecord.h"

class VQJSON;

// The outcome of one unit fusion with its level table: one row per level from "LV_NOW" to
// "LV_NOW" + "UP_LV" (row 0 alone for a negative "UP_LV", at most kMaxLevelRows rows).
// List entries are read from their leading sign and digits; a missing entry reads 0.
// Made with a plain new (reference count 1) and owned by the fusion scene.
class UnitMixData : public FeatureMaterialRecord {
public:
    static constexpr int kMaxLevelRows = 1000;  // a bound on the server's "UP_LV"

    struct lvData {
        int level = 0;
        int exp = 0;  // total experience at which the level ends
        int hp = 0;   // totals at the level
        int atk = 0;
        int def = 0;
        int re = 0;
        int spd = 0;
        int hpPlus = 0;  // rises at the level; 0 in row 0
        int atkPlus = 0;
        int defPlus = 0;
        int rePlus = 0;
        int spdPlus = 0;
    };

    virtual void setup(VQJSON* json);
    virtual std::string getResultUrl() const { return resultUrl_; }
    // Kept; the direction does not read it.
    virtual int getIsSuccess() const { return isSuccess_; }
    // Great success: the success picture is swapped.
    virtual bool getSuccessFlg() const { return successFlg_; }
    virtual int getUnitId() const { return unitId_; }
    virtual int getGetExp() const { return getExp_; }
    virtual int getBeforeExp() const { return beforeExp_; }
    virtual int getExpFirst() const { return expFirst_; }
    virtual int getLvNow() const { return lvNow_; }
    virtual int getLvNowSkill() const { return lvNowSkill_; }
    // As the reply says, negative included.
    virtual int getUpLv() const { return upLv_; }
    virtual int getUpLvSkill() const { return upLvSkill_; }
    virtual int getLvMax() const { return lvMax_; }
    virtual int getLvMaxSkill() const { return lvMaxSkill_; }

    // The first row of that level; the last row when none has it.
    lvData getLvData(int level) const;
    const std::vector<lvData>& getLvTable() const { return table_; }
    // The levels the direction plays: "UP_LV" within the table (0 for a negative one).
    int getShownUpLv() const { return static_cast<int>(table_.size()) - 1; }
    // The gauge's start fraction and the bars it adds (1.0 a full bar), in single precision.
    // A divisor of 0 or below gives 0 for both.
    float calcStartPer() const;
    float calcAddPer() const;

    // a + b saturated to int.
    static int levelPlus(int a, int b);

private:
    // Entry k of a list, 0 when it has none.
    static int entry(const std::vector<int>& list, long long k);
    static std::vector<int> readList(VQJSON* json, const char* key);
    // The divisors of the gauge amounts, in 64 bits so the differences cannot overflow.
    long long firstSpan() const;
    long long lastSpan() const;

    std::string resultUrl_;
    int isSuccess_ = 0;
    bool successFlg_ = false;
    int unitId_ = 0;
    int getExp_ = 0;
    int beforeExp_ = 0;
    int expFirst_ = 0;
    int lvNow_ = 0;
    int lvNowSkill_ = 0;
    int upLv_ = 0;
    int upLvSkill_ = 0;
    int lvMax_ = 0;
    int lvMaxSkill_ = 0;
    std::vector<int> exp_;
    std::vector<lvData> table_;
};
