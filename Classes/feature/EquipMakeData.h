#pragma once

#include <string>

#include "feature/FeatureMaterialRecord.h"

class VQJSON;

// The outcome of one equipment crafting as the server's reply names it. Made with a plain
// new (reference count 1) and owned by the crafting scene.
class EquipMakeData : public FeatureMaterialRecord {
public:
    static constexpr int kMaxStars = 20;  // the rarity text stops here, whatever the reply says

    virtual void setup(VQJSON* json);
    virtual std::string getResultUrl() const { return resultUrl_; }
    // 1: succeeded; every other value counts as failure.
    virtual int getIsSuccess() const { return isSuccess_; }
    virtual int getEquipId() const { return equipId_; }
    virtual std::string getName() const { return name_; }
    virtual int getRare() const { return rare_; }
    virtual std::string getText() const { return text_; }

    // "★" repeated the rarity times; empty for 0 or less.
    std::string getRareStr() const;

private:
    std::string resultUrl_;
    int isSuccess_ = 0;
    int equipId_ = 0;
    std::string name_;
    int rare_ = 0;
    std::string text_;
};
