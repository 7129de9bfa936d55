#pragma once

#include <string>

#include "feature/FeatureMaterialRecord.h"

class VQJSON;

// The outcome of one unit evolution. "MESSAGE" has its escaped line breaks turned into
// newlines; "NAME" and "MESSAGE" read empty when missing. Made with a plain new (reference
// count 1) and owned by the evolution scene.
class UnitEvolutionData : public FeatureMaterialRecord {
public:
    virtual void setup(VQJSON* json);
    virtual std::string getResultUrl() const { return resultUrl_; }
    // Kept; the direction does not read it.
    virtual int getIsSuccess() const { return isSuccess_; }
    virtual int getUnitBaseId() const { return unitBaseId_; }
    virtual int getUnitEvolutionId() const { return unitEvolutionId_; }
    virtual int getAfterRare() const { return afterRare_; }
    virtual const std::string& getName() const { return name_; }
    virtual const std::string& getMessage() const { return message_; }

    std::string& getName() { return name_; }
    std::string& getMessage() { return message_; }

private:
    std::string resultUrl_;
    int isSuccess_ = 0;
    int unitBaseId_ = 0;
    int unitEvolutionId_ = 0;
    int afterRare_ = 0;
    std::string name_;
    std::string message_;
};
