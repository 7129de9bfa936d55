#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class SettingType { Bool, Int, Float, Double, String };

// One recorded access ("get", "set", "remove" or "flush"), as the journal holds it.
struct SettingAccess {
    std::string op;
    std::string key;    // "" for a flush
    std::string type;   // "bool", "int", "float", "double", "string"; "" for remove and flush
    std::string value;  // as answered or set; strings as "<N chars>"; for a flush "1" or "0" (ok)
    bool stored = false;  // a get found a parsable stored value
};

// The key-value store kept across runs. Every value is held as text with the type
// it was set with; a getter parses the text whatever that type was ("50" stored as
// an int reads as the float 50; "true"/"false" read as 1/0), and a missing key or a
// text that will not parse gives the default. Numbers are written in the C locale.
//
// The store lives in a plist file in the writable path ("settings.plist"), loaded
// on first use (and again when the writable path has changed) and rewritten
// atomically by flush(). Values set but not flushed are
// seen by this process only. The journal records every get, set and flush
// (category "settings"); string values are recorded by length only, so account
// tokens never reach a dump. Safe from any thread.
class Settings {
public:
    static Settings& shared();
    static const char* fileName() { return "settings.plist"; }

    bool getBool(const std::string& key, bool defaultValue = false);
    int getInt(const std::string& key, int defaultValue = 0);
    float getFloat(const std::string& key, float defaultValue = 0.0f);
    double getDouble(const std::string& key, double defaultValue = 0.0);
    std::string getString(const std::string& key, const std::string& defaultValue = std::string());
    bool has(const std::string& key);
    // The stored text and type; false when the key is missing. Not recorded.
    bool stored(const std::string& key, std::string& text, SettingType& type);
    std::string filePath();
    // Values set or removed since the last flush (or load).
    bool hasUnflushedChanges();

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    // Writes every value to the file; false (logged, values kept) when it fails.
    bool flush();

    // The accesses recorded in the journal, in order.
    static std::vector<SettingAccess> accesses();

    // Tests: values on disk before the code runs, as another process (the activity,
    // an earlier run) left them. Not recorded.
    void presetBool(const std::string& key, bool value);
    void presetInt(const std::string& key, int value);
    void presetFloat(const std::string& key, float value);
    void presetDouble(const std::string& key, double value);
    void presetString(const std::string& key, const std::string& value);
    // A new run: forgets the values in memory and reads the file again.
    void reloadForTests();
    void resetForTests();

private:
    struct Stored {
        SettingType type;
        std::string text;
    };
    struct Table {
        std::vector<std::string> order;
        std::unordered_map<std::string, Stored> values;
        void put(const std::string& key, SettingType type, std::string text);
        bool erase(const std::string& key);
    };
    Settings() = default;
    static Table readTable(const std::string& path);
    static bool writeTable(const Table& table, const std::string& path);
    void loadLocked();
    bool findLocked(const std::string& key, Stored& out);
    void setLocked(const std::string& key, SettingType type, std::string text);
    void store(const std::string& key, SettingType type, std::string text);  // a recorded set
    void preset(const std::string& key, SettingType type, std::string text);

    std::mutex mutex_;
    bool loaded_ = false;
    bool dirty_ = false;
    std::string path_;
    Table table_;
};

const char* settingTypeName(SettingType type);

}  // namespace engine
