#pragma once

#include <string>

#include "engine/core/RefObject.h"

class VQJSON;

// What the records of crafting, fusion and evolution share: the number of materials shown
// (which also names the material scene file) and the picture ids of materials 1 to 10.
class FeatureMaterialRecord : public engine::RefObject {
public:
    static constexpr int kMaterials = 10;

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

    // Material index + 1 for index 0 to 9; 0 otherwise.
    int getMaterialId(int index) const { return index >= 0 && index < kMaterials ? materialIds_[index] : 0; }

protected:
    // The count key, and the id keys idKey + 1 ... idKey + 10.
    void readMaterials(VQJSON* json, const char* countKey, const std::string& idKey);

private:
    int materialNum_ = 0;
    int materialIds_[kMaterials] = {};
};
