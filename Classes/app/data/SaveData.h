#pragma once

#include <string>

#include "engine/core/RefDict.h"

// One save record: where it goes and what it holds.
class SaveData : public engine::RefObject {
public:
    static SaveData* create();
    virtual bool init() { return true; }
    ~SaveData() override;

    engine::RefDict* getDataDictionary() const { return data_; }
    const std::string& getSavePath() const { return savePath_; }

    // Keeps a retained shallow copy (an empty dictionary for null).
    void setData(engine::RefDict* dictionary);
    // Keeps the dictionary itself, retained: for one built for this record alone, which
    // nobody else changes (an empty dictionary for null).
    void adoptData(engine::RefDict* dictionary);
    void setSavePath(const std::string& path) { savePath_ = path; }

private:
    std::string savePath_;
    engine::RefDict* data_ = nullptr;
};
