/*
 * Holds a private copy of a save dictionary and releases it on destruction.
 */
#include "app/SaveData.h"

#include "app/DataConverter.h"

SaveData* SaveData::create() { return engine::createWith<SaveData>(); }

SaveData::~SaveData() { engine::safeRelease(data_); }

void SaveData::setData(engine::RefDict* dictionary) {
    // The copy is autoreleased, so it must be retained to outlive the caller's pool.
    engine::assignRetained(data_, DataConverter::copyDictionary(dictionary));
}
