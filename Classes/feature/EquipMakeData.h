#pragma once

#include <string>

#include "engine/core/RefObject.h"

class VQJSON;

// The outcome of one equipment crafting as the server's reply names it. Made with a plain
// new (reference count 1) and owned by the crafting scene.
class EquipMakeData : public engine::RefObject {
public:
    static constexpr int kMaterials = 10;
    static constexpr int kMaxStars = 20;  // the rarity text stops here, whatever the reply says

    virtual void setup(VQJSON* json);
    virtual std::string getResultUrl() const { return resultUrl_; }
    // 1: succeeded; every other value counts as failure.
    virtual int getIsSuccess() const { return isSuccess_; }
    virtual int getMaterialNum() const { return materialNum_; }
    virtual int getMaterialId1() const { return materialIds_[0]; }
    virtual int getMaterialId2() const { return materialIds_[1]; }
    virtual int getMaterialId3() const { return materialIds_[2]; }
    virtual int getMaterialId4() const { return materialIds_[3]; }
    virtual int getMaterialId5() const { return materialIds_[4]; }
    virtual int getMaterialId6() const { return materialIds_[5]; }
    virtual int getMaterialId7() const { return materialIds_[6]; }
    virtual int getMaterialId8() const { return materialIds_[7]; }
    virtual int getMaterialId9() const { return materialIds_[8]; }
    virtual int getMaterialId10() const { return materialIds_[9]; }
    virtual int getEquipId() const { return equipId_; }
    virtual std::string getName() const { return name_; }
    virtual int getRare() const { return rare_; }
    virtual std::string getText() const { return text_; }

    // Material index + 1 for index 0 to 9; 0 otherwise.
    int getMaterialId(int index) const;
    // "★" repeated the rarity times; empty for 0 or less.
    std::string getRareStr() const;

private:
    std::string resultUrl_;
    int isSuccess_ = 0;
    int materialNum_ = 0;
    int materialIds_[kMaterials] = {};
    int equipId_ = 0;
    std::string name_;
    int rare_ = 0;
    std::string text_;
};
