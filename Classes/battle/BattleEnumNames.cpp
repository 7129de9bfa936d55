/*
 * Turns a command's integer type, target or kind into a constant string by using the value as an
 * index into one of three tables, all read through the same checked lookup.
 */
#include "battle/BattleEnumNames.h"

#include <cstddef>

namespace {

const char* const kUnknown = "unknown";

// The index is the enumeration value, so the order must follow CommandType. The null at 7 keeps
// COMMAND_TYPE_SPECIAL at 8.
const char* const kTypeNames[] = {
    "COMMAND_TYPE_INVALID", "COMMAND_TYPE_ATTACK", "COMMAND_TYPE_RECOVERY",
    "COMMAND_TYPE_BUFF", "COMMAND_TYPE_DEBUFF", "COMMAND_TYPE_STATUS",
    "COMMAND_TYPE_STATUS_RECOVERY", nullptr, "COMMAND_TYPE_SPECIAL", "COMMAND_TYPE_COUNT",
};
const char* const kTargetNames[] = {
    "COMAND_TARGET_MINE", "COMMAND_TARGET_ALONE", "COMMAND_TARGET_MULTI", "COMMAND_TARGET_ALL",
};
const char* const kKindNames[] = {
    "COMMAND_KIND_INVALID", "COMMAND_KIND_LEADER_SKILL", "COMMAND_KIND_ACTIVE_SKILL",
    "COMMAND_KIND_COMMAND", "COMMAND_KIND_COUNT",
};

template <size_t N>
const char* nameAt(const char* const (&names)[N], int value) {
    // The bounds tests come before names[value] is read. N is taken from the array itself, so a
    // longer table needs no change here.
    if (value < 0 || static_cast<size_t>(value) >= N || !names[value]) return kUnknown;
    return names[value];
}

}  // namespace

const char* BattleEnumNames::getCommandTypeString(int type) { return nameAt(kTypeNames, type); }

const char* BattleEnumNames::getCommandTargetTypeString(int target) { return nameAt(kTargetNames, target); }

const char* BattleEnumNames::getCommandKindString(int kind) { return nameAt(kKindNames, kind); }
