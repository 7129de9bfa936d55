/*
 * Stores typed settings as text in memory and saves them to a property list file on flush().
 * Nearly every access first runs loadLocked(), which reads the file when needed and follows the
 * writable path if that changes. Getters parse the stored text on each call and fall back to the
 * caller's default; setters render to text and mark the table dirty. One mutex guards the table,
 * the path and the flags, and methods ending in Locked expect it to be held. Reads and changes are
 * also recorded in the journal, from which accesses() rebuilds its list.
 */
#include "engine/platform/Settings.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {

const char* kTag = "settings";

// Indexed by the numeric value of SettingType, so the order must match the enum. These names are
// also written to the file: after a renaming, entries saved under the old name would be skipped as
// malformed.
const char* kTypeNames[] = {"bool", "int", "float", "double", "string"};

bool typeFromName(const std::string& name, SettingType& out) {
    for (int i = 0; i < 5; ++i)
        if (name == kTypeNames[i]) {
            out = static_cast<SettingType>(i);
            return true;
        }
    return false;
}

// Texts are written by to_chars and read by from_chars: the C locale, whatever the process's.
template <class T>
std::string numberText(T value) {
    // to_chars writes the shortest text that parses back to the same value, so a float survives a
    // save and a load unchanged.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string trimmed(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r\n");
    // Blank text becomes empty, which parseWhole() then refuses.
    if (b == std::string::npos) return std::string();
    size_t e = text.find_last_not_of(" \t\r\n");
    return text.substr(b, e - b + 1);
}

// The whole text as a number of type T; "true" and "false" count as 1 and 0.
template <class T>
bool parseWhole(const std::string& raw, T& out) {
    std::string text = trimmed(raw);
    if (text == "true") return out = T(1), true;
    if (text == "false") return out = T(0), true;
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars does not accept a leading plus sign, so it is stepped over: "+5" reads as 5.
    if (b != e && *b == '+') ++b;
    if (b == e) return false;
    auto res = std::from_chars(b, e, out);
    // Both conditions are needed: "12abc" parses without error but stops early, and a number out
    // of range for T reports an error.
    return res.ec == std::errc() && res.ptr == e;
}

bool parseInt(const std::string& text, int& out) {
    // Whole numbers go through long long so that large ones are clamped, not refused: "3000000000"
    // gives 2147483647. Texts that fail here are tried as a double: "2.9" gives 2, "-2.9" gives -2
    // and "1e3" gives 1000.
    long long exact;
    if (parseWhole(text, exact)) {
        if (exact > std::numeric_limits<int>::max()) exact = std::numeric_limits<int>::max();
        if (exact < std::numeric_limits<int>::min()) exact = std::numeric_limits<int>::min();
        out = static_cast<int>(exact);
        return true;
    }
    double d;
    if (!parseWhole(text, d) || std::isnan(d)) return false;
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined.
    if (d >= 2147483647.0) out = std::numeric_limits<int>::max();
    else if (d <= -2147483648.0) out = std::numeric_limits<int>::min();
    else out = static_cast<int>(d);  // toward zero
    return true;
}

bool parseBool(const std::string& text, bool& out) {
    double d;
    if (!parseWhole(text, d) || std::isnan(d)) return false;
    // Any nonzero number is true, so "0.5" and "-1" are true. A text such as "yes" is refused and
    // the getter returns its default.
    out = d != 0;
    return true;
}

// String values go into the journal by length only: they include account tokens.
std::string journalValue(SettingType type, const std::string& text) {
    if (type == SettingType::String) return "<" + std::to_string(text.size()) + " chars>";
    return text;
}

}  // namespace

const char* settingTypeName(SettingType type) { return kTypeNames[static_cast<int>(type)]; }

Settings& Settings::shared() {
    // Created once on first use and never deleted, so it can still be reached while other static
    // objects are being destroyed. The test reset is registered in the same step, hence exactly
    // once.
    static Settings* settings = [] {
        auto* s = new Settings();
        registerTestReset("Settings", [] { Settings::shared().resetForTests(); });
        return s;
    }();
    return *settings;
}

void Settings::Table::put(const std::string& key, SettingType type, std::string text) {
    // The map and the order list must hold the same keys, each once. A new key goes to the end of
    // the list; overwriting an existing one keeps its place.
    auto it = values.find(key);
    if (it == values.end()) {
        order.push_back(key);
        values.emplace(key, Stored{type, std::move(text)});
    } else {
        it->second = Stored{type, std::move(text)};
    }
}

bool Settings::Table::erase(const std::string& key) {
    // The map decides whether the key exists. Only then is the list searched, and one removal is
    // enough because keys are not repeated there.
    if (!values.erase(key)) return false;
    for (auto it = order.begin(); it != order.end(); ++it)
        if (*it == key) {
            order.erase(it);
            break;
        }
    return true;
}

Settings::Table Settings::readTable(const std::string& path) {
    Table table;
    std::string bytes;
    if (!Files::shared().readBytes(path, bytes)) return table;  // a first run
    // The dictionary read below is autoreleased, and this scope frees it on return. That works
    // because the table takes copies of the texts.
    PoolScope pool;
    RefDict* dict = Plist::dictFromBytes(bytes);
    if (!dict) {
        Log::error(kTag, "unreadable settings file " + path + "; starting empty");
        return table;
    }
    SettingType type;
    for (const auto& entry : *dict) {
        // Each entry must be a dictionary with a known "type" and a "value", both text. One that
        // is not is logged and skipped, and the rest still load.
        auto* record = dynamic_cast<RefDict*>(entry.second);
        auto* typeName = record ? record->getAs<StringValue>("type") : nullptr;
        auto* text = record ? record->getAs<StringValue>("value") : nullptr;
        if (!typeName || !text || !typeFromName(typeName->value(), type)) {
            Log::error(kTag, "skipping malformed setting " + entry.first);
            continue;
        }
        table.put(entry.first, type, text->value());
    }
    return table;
}

bool Settings::writeTable(const Table& table, const std::string& path) {
    PoolScope pool;
    RefDict* dict = RefDict::create();
    for (const auto& key : table.order) {
        // at() throws for a key that is listed but not in the map, so this relies on put() and
        // erase() keeping the two in step.
        const Stored& s = table.values.at(key);
        RefDict* record = RefDict::create();
        // An int setting of 5 is saved as type "int" and value "5". The value is text for every
        // type, so reading it back does not depend on the plist element.
        record->set("type", StringValue::create(settingTypeName(s.type)));
        record->set("value", StringValue::create(s.text));
        dict->set(key, record);
    }
    Files::shared().makeFoldersAt(std::filesystem::path(path).parent_path().string());
    // The store holds the account token: owner-only.
    return Plist::dictToFile(dict, path, 0600);
}

void Settings::loadLocked() {
    // The store lives where the writable path is now: a folder left behind (a removed
    // throwaway one) is neither written again nor re-created.
    std::string path = Files::shared().writablePath() + fileName();
    // While the path stays the same the table in memory is authoritative: later edits to the file
    // by others are not noticed. A new path discards the table and reads the file there.
    if (loaded_ && path == path_) return;
    if (loaded_ && dirty_) Log::error(kTag, "writable path changed; unflushed settings dropped");
    loaded_ = true;
    dirty_ = false;
    path_ = std::move(path);
    table_ = readTable(path_);
}

bool Settings::findLocked(const std::string& key, Stored& out) {
    loadLocked();
    auto it = table_.values.find(key);
    if (it == table_.values.end()) return false;
    out = it->second;
    return true;
}

void Settings::setLocked(const std::string& key, SettingType type, std::string text) {
    loadLocked();
    table_.put(key, type, std::move(text));
    // Set even when the new value equals the old one.
    dirty_ = true;
}

namespace {

// Reads through the public stored() and records the answer, for every type alike.
template <class T, class Parse, class Render>
T typedGet(Settings& settings, const std::string& key, T defaultValue, SettingType type, Parse parse,
           Render render) {
    std::string text;
    SettingType storedType;
    T value = defaultValue;
    // stored() takes and releases the mutex itself, so it must not be held here. The stored type
    // is not compared with the requested one: a string "12" read through getInt() gives 12.
    bool found = settings.stored(key, text, storedType) && parse(text, value);
    // A failed parse may already have changed value, as "12abc" leaves 12 in it, so the default
    // has to be put back.
    if (!found) value = defaultValue;
    // "stored" is "0" both for a missing key and for a text that could not be parsed.
    Journal::shared().record(kTag, "get", {{"key", key}, {"type", settingTypeName(type)}, {"value", render(value)},
                                           {"stored", found ? "1" : "0"}});
    return value;
}

std::string boolText(bool value) { return value ? "true" : "false"; }

}  // namespace

bool Settings::getBool(const std::string& key, bool defaultValue) {
    return typedGet(*this, key, defaultValue, SettingType::Bool, parseBool, boolText);
}

int Settings::getInt(const std::string& key, int defaultValue) {
    return typedGet(*this, key, defaultValue, SettingType::Int, parseInt, numberText<int>);
}

float Settings::getFloat(const std::string& key, float defaultValue) {
    return typedGet(*this, key, defaultValue, SettingType::Float, parseWhole<float>, numberText<float>);
}

double Settings::getDouble(const std::string& key, double defaultValue) {
    return typedGet(*this, key, defaultValue, SettingType::Double, parseWhole<double>, numberText<double>);
}

std::string Settings::getString(const std::string& key, const std::string& defaultValue) {
    // Copying cannot fail, so a setting of another type is returned as its text: an int 5 comes
    // back as "5".
    auto copy = [](const std::string& text, std::string& out) {
        out = text;
        return true;
    };
    // Keeps the text itself out of the journal, for a returned default as well as for a stored
    // value.
    auto render = [](const std::string& value) { return journalValue(SettingType::String, value); };
    return typedGet(*this, key, defaultValue, SettingType::String, copy, render);
}

bool Settings::has(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stored s;
    // True whenever the key exists, even if its text would not parse as the type a caller wants.
    return findLocked(key, s);
}

bool Settings::stored(const std::string& key, std::string& text, SettingType& type) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stored s;
    if (!findLocked(key, s)) return false;
    text = s.text;
    type = s.type;
    return true;
}

std::string Settings::filePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Loading first makes path_ follow the current writable path.
    loadLocked();
    return path_;
}

bool Settings::hasUnflushedChanges() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Does not load, so before the first access it answers false, and it does not notice a changed
    // writable path.
    return dirty_;
}

void Settings::store(const std::string& key, SettingType type, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Must come before the text is moved away in the next step. Recording under the lock keeps the
    // journal in the same order as the changes.
    Journal::shared().record(kTag, "set", {{"key", key}, {"type", settingTypeName(type)}, {"value", journalValue(type, text)}});
    setLocked(key, type, std::move(text));
}

void Settings::setBool(const std::string& key, bool value) { store(key, SettingType::Bool, boolText(value)); }
void Settings::setInt(const std::string& key, int value) { store(key, SettingType::Int, numberText(value)); }
void Settings::setFloat(const std::string& key, float value) { store(key, SettingType::Float, numberText(value)); }
void Settings::setDouble(const std::string& key, double value) { store(key, SettingType::Double, numberText(value)); }
void Settings::setString(const std::string& key, const std::string& value) { store(key, SettingType::String, value); }

void Settings::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    // Removing an unknown key leaves nothing to save, but the call is still recorded.
    if (table_.erase(key)) dirty_ = true;
    Journal::shared().record(kTag, "remove", {{"key", key}});
}

bool Settings::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    // Writes the full table even when nothing changed. After a failure dirty_ stays as it was, so
    // pending changes are still reported and a later flush() can save them.
    bool ok = writeTable(table_, path_);
    if (ok) dirty_ = false;
    else Log::error(kTag, "flush failed; values kept in memory");
    Journal::shared().record(kTag, "flush", {{"ok", ok ? "1" : "0"}, {"keys", std::to_string(table_.order.size())}});
    return ok;
}

void Settings::preset(const std::string& key, SettingType type, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    // Only this key is added to what is on disk; unflushed values stay unflushed.
    Table onDisk = readTable(path_);
    // The text is copied here because it is needed again below. With an unflushed a = 1,
    // presetting b = 2 adds only b to the file, while memory then holds both.
    onDisk.put(key, type, text);
    if (!writeTable(onDisk, path_)) Log::error(kTag, "cannot preset " + key);
    // dirty_ is left alone and nothing goes to the journal, so a preset does not show up in
    // accesses().
    table_.put(key, type, std::move(text));
}

void Settings::presetBool(const std::string& key, bool value) { preset(key, SettingType::Bool, boolText(value)); }
void Settings::presetInt(const std::string& key, int value) { preset(key, SettingType::Int, numberText(value)); }
void Settings::presetFloat(const std::string& key, float value) { preset(key, SettingType::Float, numberText(value)); }
void Settings::presetDouble(const std::string& key, double value) {
    preset(key, SettingType::Double, numberText(value));
}
void Settings::presetString(const std::string& key, const std::string& value) {
    preset(key, SettingType::String, value);
}

std::vector<SettingAccess> Settings::accesses() {
    std::vector<SettingAccess> out;
    for (const auto& e : Journal::shared().ofCategory(kTag)) {
        // A flush has no value of its own, so its success flag, "1" or "0", is reported in that
        // place.
        std::string value = e.op == "flush" ? e.field("ok") : e.field("value");
        out.push_back(SettingAccess{e.op, e.field("key"), e.field("type"), value, e.field("stored") == "1"});
    }
    return out;
}

void Settings::reloadForTests() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Forces the next access to read the file again. Unflushed values are dropped without the log
    // line that a changed path would cause, as that one requires loaded_.
    loaded_ = false;
    dirty_ = false;
    table_ = Table();
}

void Settings::resetForTests() { reloadForTests(); }

}  // namespace engine
