#pragma once

// Small integer enumerations shared by the battle records, the rules and the views.
// They are stored as plain ints in records and saved as decimal text.

// A command's "type".
enum CommandType {
    COMMAND_TYPE_INVALID = 0,
    COMMAND_TYPE_ATTACK = 1,
    COMMAND_TYPE_RECOVERY = 2,
    COMMAND_TYPE_BUFF = 3,
    COMMAND_TYPE_DEBUFF = 4,
    COMMAND_TYPE_STATUS = 5,
    COMMAND_TYPE_STATUS_RECOVERY = 6,
    // 7 has no name: no targets and no results.
    COMMAND_TYPE_SPECIAL = 8,
    COMMAND_TYPE_COUNT = 9,
};

// A command's "target"; the first name is spelt with one M.
enum CommandTargetType {
    COMAND_TARGET_MINE = 0,
    COMMAND_TARGET_ALONE = 1,
    COMMAND_TARGET_MULTI = 2,
    COMMAND_TARGET_ALL = 3,
};

// A command's "kind".
enum CommandKind {
    COMMAND_KIND_INVALID = 0,
    COMMAND_KIND_LEADER_SKILL = 1,
    COMMAND_KIND_ACTIVE_SKILL = 2,
    COMMAND_KIND_COMMAND = 3,
    COMMAND_KIND_COUNT = 4,
};

// Elemental attribute 1-6 of a character; a command's 0 means its executor's own.
enum AttributeType {
    ATTRIBUTE_TYPE_NONE = 0,
    ATTRIBUTE_TYPE_MIN = 1,
    ATTRIBUTE_TYPE_MAX = 6,
};

// The stat a buff or debuff changes.
enum BuffEffectType {
    BUFF_EFFECT_TYPE_NONE = 0,
    BUFF_EFFECT_TYPE_ATTACK = 1,
    BUFF_EFFECT_TYPE_DEFENSE = 2,
    BUFF_EFFECT_TYPE_RECOVERY = 3,
    BUFF_EFFECT_TYPE_SPEED = 4,
};

// Ailments; paralysis, sleep and petrify stop the bearer's active time.
enum AbnormalEffectType {
    ABNORMAL_EFFECT_TYPE_NONE = 0,
    ABNORMAL_EFFECT_TYPE_POISON = 1,
    ABNORMAL_EFFECT_TYPE_PARALYSIS = 2,
    ABNORMAL_EFFECT_TYPE_SLEEP = 3,
    ABNORMAL_EFFECT_TYPE_PETRIFY = 4,
    ABNORMAL_EFFECT_TYPE_REGENERATION = 5,
};
