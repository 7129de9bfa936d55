/*
 * Gives the battle a sound and loading target that can be called at any time: the installed shell,
 * or one shared instance whose methods do nothing and whose file name lookup answers an empty
 * text.
 */
#include "battle/BattleShell.h"

namespace {
BattleShell* g_installed = nullptr;
}  // namespace

BattleShell& BattleShell::current() {
    static BattleShell defaults;
    return g_installed ? *g_installed : defaults;
}

void BattleShell::install(BattleShell* shell) { g_installed = shell; }

void BattleShell::pushEffect(float, const std::string&, bool, float) {}

void BattleShell::pushBgm(float, const std::string&, bool, float) {}

std::string BattleShell::getFilenameWithMappingNo(int) { return ""; }

void BattleShell::stopLoopEffect() {}

void BattleShell::stopEffect() {}

void BattleShell::stopBgm() {}

void BattleShell::updateSound(float) {}

void BattleShell::showLoading() {}
