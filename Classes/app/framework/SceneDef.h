#pragma once

// Scene ids and transition types: every screen change names its scene by id.
namespace scene_def {

enum SceneId : int {
    INVALID_SCENE = 0,
    ATTENTION_SCENE = 1,
    TITLE_SCENE = 2,
    WEB_SCENE = 3,
    DOWNLOAD_SCENE = 4,
    MAINTENANCE_SCENE = 5,
    WEB_TAKING_OVER_SCENE = 6,  // the web hub in account hand-over mode
    BATTLE_SCENE = 7,
    BATTLE_TUTO_SCENE = 8,
    MENU_SCENE = 9,
    PLAYER_INFORMATION_SCENE = 10,
    HISTORY_SCENE = 11,
    GAME_INFORMATION_SCENE = 12,
    UNIT_DICTIONARY_SCENE = 13,
    CONFIG_SCENE = 14,
    SPECIAL_FAVOR_SCENE = 15,
    HELP_SCENE = 16,
    OPENING_SCENE = 17,
    BATTLE_RESULT_SCENE = 18,
    GACHA_SCENE = 19,
    SPEAK_SCENE = 20,
    EQUIP_REFINE_SCENE = 21,
    EQUIP_MAKE_SCENE = 22,
    UNIT_MIX_SCENE = 23,
    UNIT_EVOLUTION_SCENE = 24,
    BEGINNER_MISSION_SCENE = 25,
    EVENT_SUMMARY_SCENE = 26,
    DEBUG_SCENE = 27,
    DEBUG_CONFIG_SCENE = 28,
    TEST_SCENE = 29,
    TEST_LAYER_SCENE = 30,
    TEST_BATTLE_SCENE = 31,
    TEST_BATTLE_CHARACTER_SCENE = 32,
    TEST_BATTLE_BOSS_SCENE = 33,
    TEST_BATTLE_AT_SCENE = 34,
    TEST_BATTLE_BG_SCENE = 35,
    TEST_SOUND_SCENE = 36,
    TEST_FONT_SCENE = 37,
    SCROLL_SCENE = 38,
    TEST_CCBUILDER_SCENE = 39,
    TEST_LOADING_SCENE = 40,
    LOCAL_IP_SCENE = 41,
    DEBUG_DL_SCENE = 42,
    SCENE_ID_COUNT = 43,  // this and above are unknown
};

enum SceneTransitionType : int {
    INVALID_TRANSITION = 0,
    SLIDE_IN_TOP = 1,
    SLIDE_IN_BOTTOM = 2,
    SLIDE_IN_LEFT = 3,
    SLIDE_IN_RIGHT = 4,
    FADE_BLACK = 5,
    FADE_WHITE = 6,
    FLIP_UP_OVER = 7,     // around the horizontal axis
    FLIP_DOWN_OVER = 8,
    FLIP_LEFT_OVER = 9,   // around the vertical axis
    FLIP_RIGHT_OVER = 10,
    TURN_OFF_TILES = 11,
    TRANSITION_TYPE_COUNT = 12,
};

inline bool isKnownSceneId(int id) { return id > INVALID_SCENE && id < SCENE_ID_COUNT; }
// The developer menus and test scenes, which only a development build registers.
inline bool isDeveloperSceneId(int id) { return id >= DEBUG_SCENE && id <= DEBUG_DL_SCENE; }

}  // namespace scene_def
