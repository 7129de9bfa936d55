/*
 * Answers developer switch and address queries from the settings store, but only for listed keys
 * and only when the build honours them. isOn() and address() pass honoured() to the ...When
 * variants, which do the key check and the read. The setters check the same key lists and flush
 * after each write. A test can force release answers through one shared atomic flag.
 */
#include "app/data/DebugSwitches.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "app/data/GameSettings.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/testing/EngineTestEnv.h"

namespace {

#ifdef VQ_DEV_TOOLS
constexpr bool kDevToolsBuild = true;
#else
constexpr bool kDevToolsBuild = false;
#endif

// Can only turn the switches off: honoured() also needs kDevToolsBuild, so clearing this flag
// enables nothing in a release build.
std::atomic<bool> simulatedRelease{false};

bool contains(const std::vector<const char*>& keys, const char* key) {
    // Compares text, not addresses, since equal literals in different source files need not share
    // a pointer. A null key matches nothing.
    return key && std::any_of(keys.begin(), keys.end(), [&](const char* k) { return std::strcmp(k, key) == 0; });
}

}  // namespace

const std::vector<const char*>& DebugSwitches::switchKeys() {
    // A new switch constant must be added here as well; otherwise isOn() logs it as unknown and
    // setOn() ignores it.
    static const std::vector<const char*> keys = {
        HIGH_SPEED,
        HIGH_FPS,
        BATTLE_MP_MAX,
        BATTLE_UNIT_DEAD_FAST,
        BATTLE_ENEMY_KILL_FAST,
        BATTLE_LAST_STAGE,
        BATTLE_ALWAYS_CRITICAL,
        BATTLE_ALWAYS_BUFF_EFFECT,
        BATTLE_ALWAYS_ABNORMAL_EFFECT,
        BATTLE_ENEMY_PARAMETERS,
        BATTLE_CHARACTER_ELAPSED_TURN,
        BATTLE_CHARACTER_WAIT,
        BATTLE_CHARACTER_TOUCH_RECT,
        BATTLE_CHARACTER_BUFF_AND_ST,
        BATTLE_SKIP,
        BATTLE_END_PARAMETERS,
        BATTLE_SYSTEM_PARAMETERS,
        TUTORIAL_SKIP,
    };
    return keys;
}

const std::vector<const char*>& DebugSwitches::addressKeys() {
    static const std::vector<const char*> keys = {LOCAL_IP, DOWNLOAD_URL};
    return keys;
}

bool DebugSwitches::isSwitchKey(const std::string& key) { return contains(switchKeys(), key.c_str()); }

bool DebugSwitches::honoured() { return kDevToolsBuild && !simulatedRelease.load(); }

bool DebugSwitches::isOn(const char* key) { return isOnWhen(honoured(), key); }

std::string DebugSwitches::address(const char* key) { return addressWhen(honoured(), key); }

bool DebugSwitches::isOnWhen(bool honouredBuild, const char* key) {
    // The key is checked before the build, so a mistyped key is logged in release builds too.
    if (!contains(switchKeys(), key)) {
        engine::Log::error("DebugSwitches", std::string("not a debug switch: ") + (key ? key : "(null)"));
        return false;
    }
    // When switches are not honoured the store is not even read, so a stored true has no effect.
    return honouredBuild && engine::Settings::shared().getBool(key, false);
}

std::string DebugSwitches::addressWhen(bool honouredBuild, const char* key) {
    if (!contains(addressKeys(), key)) {
        engine::Log::error("DebugSwitches", std::string("not a debug address: ") + (key ? key : "(null)"));
        return std::string();
    }
    return honouredBuild ? engine::Settings::shared().getString(key, "") : std::string();
}

void DebugSwitches::setOn(const char* key, bool on) {
    // Unknown keys are dropped without a log entry here, unlike in the readers.
    if (!contains(switchKeys(), key)) return;
    engine::Settings::shared().setBool(key, on);
    GameSettings::flush();
}

void DebugSwitches::setAddress(const char* key, const std::string& value) {
    if (!contains(addressKeys(), key)) return;
    engine::Settings::shared().setString(key, value);
    GameSettings::flush();
}

void DebugSwitches::simulateReleaseBuildForTests(bool release) {
    // The static makes the reset hook register once, on the first call, however often tests switch
    // modes.
    static const bool registered = [] {
        engine::registerTestReset("DebugSwitches", [] { simulatedRelease = false; });
        return true;
    }();
    (void)registered;
    simulatedRelease = release;
}
