#pragma once

#include <string>
#include <vector>

// The one reader of the developer switches: the "def_" settings and the two developer
// addresses. Only a build with VQ_DEV_TOOLS honours them; any other build answers false
// and "" whatever the settings file holds, so an edited settings file cannot skip battles,
// force criticals or point the game at another host.
class DebugSwitches {
public:
    // Boolean switches, default false.
    static constexpr const char* HIGH_SPEED = "def_high_speed";
    static constexpr const char* HIGH_FPS = "def_high_fps";
    static constexpr const char* BATTLE_MP_MAX = "def_battle_mp_max";
    static constexpr const char* BATTLE_UNIT_DEAD_FAST = "def_battle_unit_dead_fast";
    static constexpr const char* BATTLE_ENEMY_KILL_FAST = "def_battle_enemy_kill_fast";
    static constexpr const char* BATTLE_LAST_STAGE = "def_battle_last_stage";
    static constexpr const char* BATTLE_ALWAYS_CRITICAL = "def_battle_always_critical";
    static constexpr const char* BATTLE_ALWAYS_BUFF_EFFECT = "def_battle_always_buff_effect";
    static constexpr const char* BATTLE_ALWAYS_ABNORMAL_EFFECT = "def_battle_always_abnormal_effect";
    static constexpr const char* BATTLE_ENEMY_PARAMETERS = "def_battle_enemy_parameters";
    static constexpr const char* BATTLE_CHARACTER_ELAPSED_TURN = "def_battle_character_elapsed_turn";
    static constexpr const char* BATTLE_CHARACTER_WAIT = "def_battle_character_wait";
    static constexpr const char* BATTLE_CHARACTER_TOUCH_RECT = "def_battle_character_touch_rect";
    static constexpr const char* BATTLE_CHARACTER_BUFF_AND_ST = "def_battle_character_buff_and_st";
    static constexpr const char* BATTLE_SKIP = "def_battle_skip";
    static constexpr const char* BATTLE_END_PARAMETERS = "def_battle_end_parameters";
    static constexpr const char* BATTLE_SYSTEM_PARAMETERS = "def_battle_system_parameters";
    static constexpr const char* TUTORIAL_SKIP = "def_tutorial_skip";

    // Address switches, default "".
    static constexpr const char* LOCAL_IP = "localIp";
    static constexpr const char* DOWNLOAD_URL = "downloadUrl";

    // True when this build honours the switches (VQ_DEV_TOOLS) and no test has asked for
    // release behaviour.
    static bool honoured();

    // The stored switch; false in a build that does not honour switches. A key that is not
    // one of the switches above is a programming error: logged, answers false.
    static bool isOn(const char* key);
    // The stored address; "" in a build that does not honour switches.
    static std::string address(const char* key);

    // The same answers for a given build configuration, so both can be tested in one binary.
    static bool isOnWhen(bool honoured, const char* key);
    static std::string addressWhen(bool honoured, const char* key);

    // Written by the debug settings screen; flushed at once.
    static void setOn(const char* key, bool on);
    static void setAddress(const char* key, const std::string& value);

    static const std::vector<const char*>& switchKeys();   // the 18 "def_" keys
    static const std::vector<const char*>& addressKeys();  // "localIp", "downloadUrl"
    static bool isSwitchKey(const std::string& key);

    // Makes this process answer as a release build does; reset between tests.
    static void simulateReleaseBuildForTests(bool release);
};
