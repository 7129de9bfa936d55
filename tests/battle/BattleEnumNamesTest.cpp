/*
 * Checks that the battle enum name functions return the exact name of a known value and "unknown"
 * for others, by running one table of functions, inputs and expected texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleDataManager.h"
#include "battle/BattleEnumNames.h"

namespace {

// The function pointer lets one table cover the functions of both classes, since they share a
// signature.
struct NameCase {
    const char* (*name)(int);
    int value;
    const char* expected;
};

// The rows sit at the edges: the first value, the COUNT entry, which has a name too, the value
// just past it, negative numbers and the gap at 7. The smallest int is written as a subtraction
// because 2147483648 does not fit in an int.
const NameCase kNames[] = {
    {BattleEnumNames::getCommandTypeString, 0, "COMMAND_TYPE_INVALID"},
    {BattleEnumNames::getCommandTypeString, 6, "COMMAND_TYPE_STATUS_RECOVERY"},
    {BattleEnumNames::getCommandTypeString, 7, "unknown"},  // the unnamed type
    {BattleEnumNames::getCommandTypeString, 8, "COMMAND_TYPE_SPECIAL"},
    {BattleEnumNames::getCommandTypeString, 9, "COMMAND_TYPE_COUNT"},
    {BattleEnumNames::getCommandTypeString, 10, "unknown"},
    {BattleEnumNames::getCommandTypeString, -1, "unknown"},
    {BattleEnumNames::getCommandTargetTypeString, 0, "COMAND_TARGET_MINE"},
    {BattleEnumNames::getCommandTargetTypeString, 3, "COMMAND_TARGET_ALL"},
    {BattleEnumNames::getCommandTargetTypeString, 4, "unknown"},
    {BattleEnumNames::getCommandTargetTypeString, -5, "unknown"},
    {BattleEnumNames::getCommandKindString, 3, "COMMAND_KIND_COMMAND"},
    {BattleEnumNames::getCommandKindString, 4, "COMMAND_KIND_COUNT"},
    {BattleEnumNames::getCommandKindString, 5, "unknown"},
    {BattleEnumNames::getCommandKindString, -2147483647 - 1, "unknown"},
    // The data store answers the same names.
    {BattleDataManager::getCommandTypeString, 7, "unknown"},
    {BattleDataManager::getCommandTypeString, 1, "COMMAND_TYPE_ATTACK"},
    {BattleDataManager::getCommandTargetTypeString, 0, "COMAND_TARGET_MINE"},
    {BattleDataManager::getCommandKindString, 2, "COMMAND_KIND_ACTIVE_SKILL"},
};

TEST(BattleEnumNames, NamedValuesAnswerTheirNamesAndOthersUnknown) {
    for (const NameCase& c : kNames) {
        // Wrapping the result in a string compares the text; two char pointers would be compared
        // by address.
        EXPECT_EQ(std::string(c.name(c.value)), c.expected) << c.value;
    }
}

}  // namespace
