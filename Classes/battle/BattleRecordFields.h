#pragma once

#include <string>

namespace engine {
class RefArray;
class RefDict;
class RefObject;
}  // namespace engine
class SaveData;

// The value forms every battle record shares: saves hold text ("%d", "%f", "true"/"false",
// always in the "C" locale, through the shell's converter), server and restored data hold
// typed boxes read with the converter's fixed rules. Null dictionaries read as empty.
struct BattleRecordFields {
    // Reading a typed dictionary.
    static bool has(const engine::RefDict* d, const char* key);
    static int intOf(const engine::RefDict* d, const char* key);
    static float floatOf(const engine::RefDict* d, const char* key);
    static double doubleOf(const engine::RefDict* d, const char* key);
    static bool boolOf(const engine::RefDict* d, const char* key);
    static std::string textOf(const engine::RefDict* d, const char* key);
    static engine::RefDict* dictOf(const engine::RefDict* d, const char* key);
    static engine::RefArray* arrayOf(const engine::RefDict* d, const char* key);
    static int intOfValue(const engine::RefObject* value);
    static int intOfText(const std::string& text);
    // Any number box or numeric text, for files that are not server data.
    static float anyNumberOf(const engine::RefObject* value);

    // Writing a save: the record for a file in the battle save directory, holding d itself
    // (built for it alone).
    static SaveData* makeSave(const char* fileName, engine::RefDict* d);
    static void putInt(engine::RefDict* d, const char* key, int value);
    static void putFloat(engine::RefDict* d, const char* key, float value);
    static void putDouble(engine::RefDict* d, const char* key, double value);
    static void putBool(engine::RefDict* d, const char* key, bool value);
    static void putText(engine::RefDict* d, const char* key, const std::string& value);

    // Typing a saved value into a restored dictionary; a missing key types as 0 / false.
    static void typeInt(engine::RefDict* out, const engine::RefDict* saved, const char* key);
    static void typeFloat(engine::RefDict* out, const engine::RefDict* saved, const char* key);
    static void typeDouble(engine::RefDict* out, const engine::RefDict* saved, const char* key);
    static void typeBool(engine::RefDict* out, const engine::RefDict* saved, const char* key);
    // The same, only when the saved dictionary has the key.
    static void typeIntIfPresent(engine::RefDict* out, const engine::RefDict* saved, const char* key);
    static void typeFloatIfPresent(engine::RefDict* out, const engine::RefDict* saved, const char* key);
    static void typeDoubleIfPresent(engine::RefDict* out, const engine::RefDict* saved, const char* key);
    static void typeBoolIfPresent(engine::RefDict* out, const engine::RefDict* saved, const char* key);
    // Takes the value object over unchanged when present.
    static void copyIfPresent(engine::RefDict* out, const engine::RefDict* saved, const char* key);
    // Takes a text (a string box) over when present and a text.
    static void copyTextIfPresent(engine::RefDict* out, const engine::RefDict* saved, const char* key);
};
