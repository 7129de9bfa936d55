#pragma once

#include <string>

#include "engine/core/RefObject.h"

class VQJSON;

// The board of the nine beginner missions after one was cleared. Made with a plain new
// (reference count 1) and owned by the missions scene.
class BeginnerMissionData : public engine::RefObject {
public:
    static constexpr int kMissions = 9;

    virtual void setup(VQJSON* json);
    virtual std::string getResultUrl() const { return resultUrl_; }
    virtual bool getAllClear() const { return allClear_; }
    // The mission just cleared, 1 to 9 in a sound reply.
    virtual int getClearNo() const { return clearNo_; }
    virtual bool getState1() const { return states_[0]; }
    virtual bool getState2() const { return states_[1]; }
    virtual bool getState3() const { return states_[2]; }
    virtual bool getState4() const { return states_[3]; }
    virtual bool getState5() const { return states_[4]; }
    virtual bool getState6() const { return states_[5]; }
    virtual bool getState7() const { return states_[6]; }
    virtual bool getState8() const { return states_[7]; }
    virtual bool getState9() const { return states_[8]; }

    // Mission n (1 to 9) is cleared; false for any other n.
    bool isClearStateWithIndex(int n) const;

private:
    std::string resultUrl_;
    int clearNo_ = 0;
    bool allClear_ = false;
    bool states_[kMissions] = {};
};
