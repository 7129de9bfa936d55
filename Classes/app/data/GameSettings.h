#pragma once

#include <string>
#include <vector>

// Every value the game keeps between runs in the engine's settings store (the battle
// files aside), with its type and the default a read gives. Reads and writes name the
// key; the table supplies the default, so no caller can disagree about it. The debug
// switches are not here: they are read only through DebugSwitches.
class GameSettings {
public:
    enum class Type { STRING, INTEGER, FLOAT, BOOLEAN };
    struct Key {
        const char* name;
        Type type;
        const char* defaultText;  // "" / "0" / "1.0" / "false"
        bool secret;              // never logged or shown; the store file is owner-only
    };

    static constexpr const char* CALLBACK_URL = "CALLBACK_URL";
    static constexpr const char* PRE_REQUEST_DATA = "preRequestData";  // the account token
    static constexpr const char* USER_DATA = "userData";
    static constexpr const char* NUM_KEY = "numKey";
    static constexpr const char* STR_KEY = "strKey";
    static constexpr const char* USER_ID = "userId";
    static constexpr const char* DATA_VERSION = "dataVersion";
    static constexpr const char* GACHA_VERSION = "gachaVersion";
    static constexpr const char* EVENT_VERSION = "eventVersion";
    static constexpr const char* DATA_DL_FINISH_COUNT = "dataDlFinishCount";
    // The archive list the finish count belongs to (16 hex digits of its FNV-1a 64 hash).
    static constexpr const char* DATA_DL_LIST_HASH = "dataDlListHash";
    static constexpr const char* BATTLE_CONTINUE_COUNT = "battleContinueCount";
    static constexpr const char* MAILER_OPEN_COUNT = "mailerOpenCount";
    static constexpr const char* BGM_VOLUME = "bgmVolume";
    static constexpr const char* SE_VOLUME = "seVolume";
    static constexpr const char* EEAF_NEW_FLG = "eeafNewFlg";
    static constexpr const char* MAKED_BATTLE_DATA = "makedBattleData";
    static constexpr const char* TUTO_BATTLE_FLG = "tutoBattleFLg";
    static constexpr const char* TUTO_CLEAR_FLG = "tutoClearFlg";
    static constexpr const char* PUSH1 = "push1";

    static const std::vector<Key>& keys();
    // Null for a name that is not in the table.
    static const Key* find(const std::string& name);

    // The stored value, or the table's default when nothing (or no readable text) is
    // stored. Reading a key under the wrong type, or a key not in the table, is a
    // programming error: logged once per call, answered with the zero value.
    static std::string getString(const char* key);
    static int getInteger(const char* key);
    static float getFloat(const char* key);
    static bool getBool(const char* key);

    static void setString(const char* key, const std::string& value);
    static void setInteger(const char* key, int value);
    static void setFloat(const char* key, float value);
    static void setBool(const char* key, bool value);
    // Puts every value set so far on disk, owner-only; false when the write failed.
    static bool flush();
};
