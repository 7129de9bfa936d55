#pragma once

#include <string>

#include "engine/core/RefObject.h"

class VQJSON;

// The outcome of one unit evolution. "MESSAGE" has its escaped line breaks turned into
// newlines; "NAME" and "MESSAGE" read empty when missing. Made with a plain new (reference
// count 1) and owned by the evolution scene.
class UnitEvolutionData : public engine::RefObject {
public:
    static constexpr int kMaterials = 10;

    virtual void setup(VQJSON* json);
    virtual std::string getResultUrl() const { return resultUrl_; }
    // Kept; the direction does not read it.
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
    virtual int getUnitBaseId() const { return unitBaseId_; }
    virtual int getUnitEvolutionId() const { return unitEvolutionId_; }
    virtual int getAfterRare() const { return afterRare_; }
    virtual const std::string& getName() const { return name_; }
    virtual const std::string& getMessage() const { return message_; }

    // Material index + 1 for index 0 to 9; 0 otherwise.
    int getMaterialId(int index) const;
    std::string& getName() { return name_; }
    std::string& getMessage() { return message_; }

private:
    std::string resultUrl_;
    int isSuccess_ = 0;
    int materialNum_ = 0;
    int materialIds_[kMaterials] = {};
    int unitBaseId_ = 0;
    int unitEvolutionId_ = 0;
    int afterRare_ = 0;
    std::string name_;
    std::string message_;
};
