#pragma once

// Names of the command enumerations for debug dumps; "unknown" for a value without one
// (negative values included). The data store answers these as its getCommand*String.
struct BattleEnumNames {
    static const char* getCommandTypeString(int type);
    static const char* getCommandTargetTypeString(int target);
    static const char* getCommandKindString(int kind);
};
