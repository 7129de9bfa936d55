/*
 * Fills a save record with either a shallow copy or the caller's own dictionary, holding a
 * reference until it is replaced or the record dies.
 */
#include "app/data/SaveData.h"

#include "app/data/DataConverter.h"

SaveData* SaveData::create() { return engine::createWith<SaveData>(); }

SaveData::~SaveData() { engine::safeRelease(data_); }

void SaveData::setData(engine::RefDict* dictionary) {
    engine::assignRetained(data_, DataConverter::copyDictionary(dictionary));
}

void SaveData::adoptData(engine::RefDict* dictionary) {
    engine::assignRetained(data_, dictionary ? dictionary : engine::RefDict::create());
}
