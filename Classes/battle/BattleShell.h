#pragma once

#include <string>

// SEAM: the shell services the battle system uses that are not built yet: the timed sound
// request queue and the progress indicator. The defaults do nothing; the shell's
// AudioManager and Loading take their place when they land, and tests install a fake.
class BattleShell {
public:
    // The installed shell, or the defaults. Never null.
    static BattleShell& current();
    // Not owned; null goes back to the defaults.
    static void install(BattleShell* shell);

    virtual ~BattleShell() = default;

    // --- Sound queue (delays and durations in seconds; a positive duration loops)
    virtual void pushEffect(float delay, const std::string& path, bool loop, float duration);
    virtual void pushBgm(float delay, const std::string& path, bool loop, float duration);
    virtual std::string getFilenameWithMappingNo(int number);
    virtual void stopLoopEffect();
    virtual void stopEffect();
    virtual void stopBgm();
    // Advances the queue by one frame.
    virtual void updateSound(float dt);

    // --- Progress indicator (switches touch dispatch off)
    virtual void showLoading();
};
