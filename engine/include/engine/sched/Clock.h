#pragma once

namespace engine {

// Every clock read of the game goes through here. Real time by default; tests and
// the battle simulator switch to the manual clock, which moves only when told to.
class Clock {
public:
    static double nowSeconds();  // wall clock, seconds since the epoch
    static double monotonic();   // seconds since an arbitrary start, never goes back

    static void useManual(bool manual);
    static bool isManual();
    // Manual clock: both readings are set together.
    static void set(double seconds);
    static void advance(double seconds);

    // Manual, at a fixed wall time of 1,700,000,000 s and monotonic 0.
    static void resetForTests();
};

}  // namespace engine
