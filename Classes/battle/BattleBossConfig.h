#pragma once

// The boss configuration belongs to the battle views; the characters read it from here.
#include "battle_view/BattleBossConfig.h"
