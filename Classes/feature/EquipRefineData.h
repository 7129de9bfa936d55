#pragma once

#include <string>

#include "engine/core/RefObject.h"

class VQJSON;

// The outcome of one equipment refining: the level and five parameters before and after.
// Made with a plain new (reference count 1) and owned by the refining scene.
class EquipRefineData : public engine::RefObject {
public:
    virtual void setup(VQJSON* json);
    virtual std::string getResultUrl() const { return resultUrl_; }
    // 1: succeeded; every other value counts as failure.
    virtual int getIsSuccess() const { return isSuccess_; }
    virtual int getEquipId() const { return equipId_; }
    // Kept; no layer shows it.
    virtual std::string getName() const { return name_; }
    virtual int getMaxLv() const { return maxLv_; }
    virtual int getBeforeLv() const { return before_.lv; }
    virtual int getBeforeHp() const { return before_.hp; }
    virtual int getBeforeAtk() const { return before_.atk; }
    virtual int getBeforeDef() const { return before_.def; }
    virtual int getBeforeRecover() const { return before_.recover; }
    virtual int getBeforeSpd() const { return before_.spd; }
    virtual int getAfterLv() const { return after_.lv; }
    virtual int getAfterHp() const { return after_.hp; }
    virtual int getAfterAtk() const { return after_.atk; }
    virtual int getAfterDef() const { return after_.def; }
    virtual int getAfterRecover() const { return after_.recover; }
    virtual int getAfterSpd() const { return after_.spd; }

private:
    struct Values {
        int lv = 0;
        int hp = 0;
        int atk = 0;
        int def = 0;
        int recover = 0;
        int spd = 0;
    };
    static Values read(VQJSON* json, const std::string& prefix);

    std::string resultUrl_;
    int isSuccess_ = 0;
    int equipId_ = 0;
    std::string name_;
    int maxLv_ = 0;
    Values before_;
    Values after_;
};
