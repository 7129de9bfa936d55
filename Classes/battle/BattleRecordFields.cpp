/*
 * Moves record values between typed dictionaries and the text form of saves. Reads go through
 * `valueOf`, so a null dictionary and a missing key look the same to the converter. The put
 * functions format a value and store it through `putSaved`; the type functions read such a text
 * with the matching reader and store a number or bool box. Nothing is kept between calls.
 */
#include "battle/BattleRecordFields.h"


#include "app/data/DataConverter.h"
#include "app/data/NumberText.h"
#include "app/data/SaveData.h"
#include "battle/BattleSystemServices.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

using engine::RefArray;
using engine::RefDict;
using engine::RefObject;

namespace {
RefObject* valueOf(const RefDict* d, const char* key) { return d ? d->get(key) : nullptr; }

// A save sets thousands of texts: each box goes straight into its dictionary, not through
// the autorelease pool.
void putSaved(RefDict* d, const char* key, std::string text) {
    // The new box starts with one reference held here. The dictionary keeps its own, so the
    // release below leaves the dictionary as the owner; without it each saved text would leak.
    auto* value = new engine::StringValue(std::move(text));
    d->set(key, value);
    value->release();
}
}  // namespace

bool BattleRecordFields::has(const RefDict* d, const char* key) { return d && d->has(key); }

int BattleRecordFields::intOf(const RefDict* d, const char* key) { return DataConverter::toInt(valueOf(d, key)); }

float BattleRecordFields::floatOf(const RefDict* d, const char* key) {
    return DataConverter::toFloat(valueOf(d, key));
}

double BattleRecordFields::doubleOf(const RefDict* d, const char* key) {
    return DataConverter::toDouble(valueOf(d, key));
}

bool BattleRecordFields::boolOf(const RefDict* d, const char* key) { return DataConverter::toBool(valueOf(d, key)); }

std::string BattleRecordFields::textOf(const RefDict* d, const char* key) {
    return DataConverter::toString(valueOf(d, key));
}

RefDict* BattleRecordFields::dictOf(const RefDict* d, const char* key) {
    // A value of another type comes back as null, just like a missing key, so callers need one
    // check for both.
    return dynamic_cast<RefDict*>(valueOf(d, key));
}

RefArray* BattleRecordFields::arrayOf(const RefDict* d, const char* key) {
    return dynamic_cast<RefArray*>(valueOf(d, key));
}

int BattleRecordFields::intOfValue(const RefObject* value) { return DataConverter::toInt(value); }

int BattleRecordFields::intOfText(const std::string& text) {
    // The box lives on the stack for this call alone, so nothing may retain it or keep its
    // address.
    engine::StringValue box(text);
    return DataConverter::toInt(&box);
}

// Number boxes are read directly and the converter gets the rest. A float holds whole numbers
// exactly up to 16777216, so an int box of 16777217 comes back as 16777216.
float BattleRecordFields::anyNumberOf(const RefObject* value) {
    if (auto* i = dynamic_cast<const engine::IntValue*>(value)) return static_cast<float>(i->value());
    if (auto* f = dynamic_cast<const engine::FloatValue*>(value)) return f->value();
    if (auto* g = dynamic_cast<const engine::DoubleValue*>(value)) return static_cast<float>(g->value());
    return DataConverter::toFloat(value);
}

SaveData* BattleRecordFields::makeSave(const char* fileName, RefDict* d) {
    SaveData* save = SaveData::create();
    // Directory and file name are joined as they are, so the directory text has to bring its own
    // separator.
    save->setSavePath(BattleSystemServices::current().getSaveDirPath() + fileName);
    // The records build d for this save alone; a copy would only cost.
    save->adoptData(d);
    return save;
}

void BattleRecordFields::putInt(RefDict* d, const char* key, int value) {
    putSaved(d, key, NumberText::formatInteger(value));
}

void BattleRecordFields::putFloat(RefDict* d, const char* key, float value) {
    putSaved(d, key, NumberText::formatReal(value));
}

void BattleRecordFields::putDouble(RefDict* d, const char* key, double value) {
    putSaved(d, key, NumberText::formatReal(value));
}

void BattleRecordFields::putBool(RefDict* d, const char* key, bool value) {
    putSaved(d, key, NumberText::formatBool(value));
}

void BattleRecordFields::putText(RefDict* d, const char* key, const std::string& value) { putSaved(d, key, value); }

// The key is written even when the save lacks it, so a later `has()` on `out` answers true. Use
// the IfPresent form where absence must stay visible.
void BattleRecordFields::typeInt(RefDict* out, const RefDict* saved, const char* key) {
    out->set(key, engine::IntValue::create(intOf(saved, key)));
}

void BattleRecordFields::typeFloat(RefDict* out, const RefDict* saved, const char* key) {
    out->set(key, engine::FloatValue::create(floatOf(saved, key)));
}

void BattleRecordFields::typeDouble(RefDict* out, const RefDict* saved, const char* key) {
    out->set(key, engine::DoubleValue::create(doubleOf(saved, key)));
}

void BattleRecordFields::typeBool(RefDict* out, const RefDict* saved, const char* key) {
    out->set(key, engine::BoolValue::create(boolOf(saved, key)));
}

// A missing key leaves the value already in `out` alone, which lets a partial save be laid over a
// complete one.
void BattleRecordFields::typeIntIfPresent(RefDict* out, const RefDict* saved, const char* key) {
    if (has(saved, key)) typeInt(out, saved, key);
}

void BattleRecordFields::typeFloatIfPresent(RefDict* out, const RefDict* saved, const char* key) {
    if (has(saved, key)) typeFloat(out, saved, key);
}

void BattleRecordFields::typeDoubleIfPresent(RefDict* out, const RefDict* saved, const char* key) {
    if (has(saved, key)) typeDouble(out, saved, key);
}

void BattleRecordFields::typeBoolIfPresent(RefDict* out, const RefDict* saved, const char* key) {
    if (has(saved, key)) typeBool(out, saved, key);
}

// Both dictionaries then share one object, so changing a copied array or dictionary through one
// shows in the other.
void BattleRecordFields::copyIfPresent(RefDict* out, const RefDict* saved, const char* key) {
    if (RefObject* v = valueOf(saved, key)) out->set(key, v);
}

// A number box under this key is skipped rather than turned into text, and `out` keeps what it
// had.
void BattleRecordFields::copyTextIfPresent(RefDict* out, const RefDict* saved, const char* key) {
    if (auto* s = dynamic_cast<engine::StringValue*>(valueOf(saved, key))) out->set(key, s);
}
