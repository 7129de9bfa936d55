/*
 * Collects key and text pairs in a retained dictionary, renders them as a form body and keeps them
 * in a property list between runs. The typed add methods turn their value into text and end in the
 * string overload of addValueWithKey, the encoding ones by way of Base64. Loading, saving and
 * flushing share the path from getWritePath, so flushData empties what savePostDatas wrote but
 * leaves live objects as they are.
 */
#include "app/server/PostData.h"

#include "app/server/Base64.h"
#include "app/data/NumberText.h"
#include "app/data/SecretKeys.h"
#include "app/data/VQFileUtils.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Plist.h"

using engine::RefDict;
using engine::StringValue;

namespace {

const char* kFileName = "post.plist";

// The body as a fresh dictionary of strings only; other kinds of value in a file are dropped.
RefDict* stringsOf(const RefDict* dict) {
    RefDict* out = RefDict::create();
    // A missing file arrives here as null and still gives a dictionary, so the body is not null
    // after a load.
    if (!dict) return out;
    for (const auto& entry : *dict)
        if (auto* text = dynamic_cast<StringValue*>(entry.second)) out->set(entry.first, text);
    return out;
}

}  // namespace

PostData::PostData() { engine::assignRetained(body_, RefDict::create()); }

PostData::~PostData() { engine::safeRelease(body_); }

PostData* PostData::create() { return new PostData(); }

PostData* PostData::createWithLoadData() {
    PostData* data = create();
    data->loadData();
    return data;
}

std::string PostData::getWritePath() { return VQFileUtils::writablePathForUser() + kFileName; }

void PostData::loadData() {
    const std::string path = getWritePath();
    RefDict* loaded = engine::Files::shared().exists(path) ? engine::Plist::dictFromFile(path) : nullptr;
    // Replaces the body and does not merge: pairs added before the load are gone.
    engine::assignRetained(body_, stringsOf(loaded));
}

void PostData::addValueWithKey(const std::string& value, const std::string& key) {
    body_->set(key, StringValue::create(value));
}

void PostData::addValueWithKey(int value, const std::string& key) { addValueWithKey(std::to_string(value), key); }

void PostData::addEncodingValueWithKey(const std::string& value, const std::string& key) {
    // The text form is what gets encoded: the integer 15 goes in as the two characters "15", not
    // as binary.
    addValueWithKey(base64EncodeText(value), key);
}

void PostData::addEncodingValueWithKey(int value, const std::string& key) {
    addEncodingValueWithKey(std::to_string(value), key);
}

void PostData::addEncodingValueWithKey(float value, const std::string& key, const char* format) {
    // A null format falls back to "%f"; 1.5 with "%.1f" becomes "1.5" before encoding.
    addEncodingValueWithKey(NumberText::formatPrintf(format ? format : "%f", static_cast<double>(value)), key);
}

void PostData::addEncodingValueWithKey(float value, const std::string& key) {
    addEncodingValueWithKey(value, key, "%f");
}

void PostData::addEncodingValueWithKey(double value, const std::string& key) {
    addEncodingValueWithKey(NumberText::formatReal(value), key);
}

std::string PostData::render(bool masked) const {
    std::string out;
    if (!body_) return out;
    for (const auto& entry : *body_) {
        const auto* text = dynamic_cast<const StringValue*>(entry.second);
        // A value that is not a StringValue is rendered as empty text, so its key still appears as
        // "key=".
        const std::string value = text ? text->value() : std::string();
        // Each pair adds at least "=", so only the first goes without a separator: "a=1&b=2".
        if (!out.empty()) out += '&';
        out += entry.first;
        out += '=';
        out += masked ? SecretKeys::shown(entry.first, value) : value;
    }
    return out;
}

std::string PostData::description() const { return render(false); }

std::string PostData::dump() const { return render(true); }

bool PostData::savePostDatas() const {
    // True here means there was nothing to write, not that a file exists.
    if (!body_ || body_->count() == 0) return true;
    return engine::Plist::dictToFile(body_, getWritePath(), SecretKeys::kPrivateFileMode);
}

bool PostData::flushData() {
    RefDict* empty = RefDict::create();
    return engine::Plist::dictToFile(empty, getWritePath(), SecretKeys::kPrivateFileMode);
}
