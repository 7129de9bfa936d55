/*
 * Gives typed access to the settings store through one table of keys, types and defaults. Each
 * getter and setter first asks entryOfType() whether the key exists with the matching type; a
 * mismatch is logged and the store is left alone. Getters pass the table's default to the store,
 * converting it from text where needed. Setters change the store, and flush() is the step that
 * writes it to disk.
 */
#include "app/data/GameSettings.h"

#include <sys/stat.h>

#include <cstring>

#include "app/data/NumberText.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace {

using Type = GameSettings::Type;

// Being built on first use, the table is ready even for a caller that runs during static
// initialisation. It is not changed afterwards, so pointers to its entries stay valid.
const std::vector<GameSettings::Key>& table() {
    // Defaults are text whatever the type, and each getter parses its own. A new key constant
    // needs a row here, or every read and write of it is refused.
    static const std::vector<GameSettings::Key> keys = {
        {GameSettings::CALLBACK_URL, Type::STRING, "", false},
        {GameSettings::PRE_REQUEST_DATA, Type::STRING, "", true},
        {GameSettings::USER_DATA, Type::STRING, "", true},
        {GameSettings::NUM_KEY, Type::STRING, "", true},
        {GameSettings::STR_KEY, Type::STRING, "", true},
        {GameSettings::USER_ID, Type::STRING, "", true},
        {GameSettings::DATA_VERSION, Type::STRING, "0.0.0", false},
        {GameSettings::GACHA_VERSION, Type::STRING, "0.0.0", false},
        {GameSettings::EVENT_VERSION, Type::STRING, "0.0.0", false},
        {GameSettings::DATA_DL_FINISH_COUNT, Type::INTEGER, "0", false},
        {GameSettings::DATA_DL_LIST_HASH, Type::STRING, "", false},
        {GameSettings::BATTLE_CONTINUE_COUNT, Type::INTEGER, "0", false},
        {GameSettings::MAILER_OPEN_COUNT, Type::INTEGER, "0", false},
        {GameSettings::BGM_VOLUME, Type::FLOAT, "1.0", false},
        {GameSettings::SE_VOLUME, Type::FLOAT, "1.0", false},
        {GameSettings::EEAF_NEW_FLG, Type::BOOLEAN, "false", false},
        {GameSettings::MAKED_BATTLE_DATA, Type::BOOLEAN, "false", false},
        {GameSettings::TUTO_BATTLE_FLG, Type::BOOLEAN, "false", false},
        {GameSettings::TUTO_CLEAR_FLG, Type::BOOLEAN, "false", false},
        {GameSettings::PUSH1, Type::BOOLEAN, "false", false},
    };
    return keys;
}

// The key's entry when it has the type asked for; logs and answers null otherwise.
const GameSettings::Key* entryOfType(const char* key, Type type) {
    // The null test must come first, because find() takes a std::string and building one from a
    // null pointer is undefined.
    const GameSettings::Key* entry = key ? GameSettings::find(key) : nullptr;
    if (!entry || entry->type != type) {
        // Logs the key name only, never a stored value, as some entries are secret.
        engine::Log::error("GameSettings", std::string("not a setting of this type: ") + (key ? key : "(null)"));
        return nullptr;
    }
    return entry;
}

}  // namespace

const std::vector<GameSettings::Key>& GameSettings::keys() { return table(); }

// A linear, case-sensitive search; the returned pointer belongs to the table and must not be
// freed.
const GameSettings::Key* GameSettings::find(const std::string& name) {
    for (const Key& key : table())
        if (name == key.name) return &key;
    return nullptr;
}

std::string GameSettings::getString(const char* key) {
    const Key* entry = entryOfType(key, Type::STRING);
    // A refused key gives empty text, which can differ from the table default: asking for a
    // version under the wrong type does not give "0.0.0".
    return entry ? engine::Settings::shared().getString(key, entry->defaultText) : std::string();
}

int GameSettings::getInteger(const char* key) {
    const Key* entry = entryOfType(key, Type::INTEGER);
    // The default text is parsed at each call, so "0" becomes 0 when nothing is stored.
    return entry ? engine::Settings::shared().getInt(key, NumberText::leadingInt(entry->defaultText)) : 0;
}

float GameSettings::getFloat(const char* key) {
    const Key* entry = entryOfType(key, Type::FLOAT);
    // The volume keys default to "1.0", so an unset volume reads as 1, whereas a wrong key reads
    // as 0.
    return entry ? engine::Settings::shared().getFloat(
                       key, static_cast<float>(NumberText::leadingReal(entry->defaultText)))
                 : 0.0f;
}

bool GameSettings::getBool(const char* key) {
    const Key* entry = entryOfType(key, Type::BOOLEAN);
    // Only the exact text "true" makes a default true; any other default text counts as false.
    return entry ? engine::Settings::shared().getBool(key, std::strcmp(entry->defaultText, "true") == 0) : false;
}

void GameSettings::setString(const char* key, const std::string& value) {
    // A key of another type is logged and not written, so one key cannot end up stored under two
    // types.
    if (entryOfType(key, Type::STRING)) engine::Settings::shared().setString(key, value);
}

void GameSettings::setInteger(const char* key, int value) {
    if (entryOfType(key, Type::INTEGER)) engine::Settings::shared().setInt(key, value);
}

void GameSettings::setFloat(const char* key, float value) {
    if (entryOfType(key, Type::FLOAT)) engine::Settings::shared().setFloat(key, value);
}

void GameSettings::setBool(const char* key, bool value) {
    if (entryOfType(key, Type::BOOLEAN)) engine::Settings::shared().setBool(key, value);
}

bool GameSettings::flush() {
    // The engine's store creates its file owner-only: it holds the account token.
    return engine::Settings::shared().flush();
}
