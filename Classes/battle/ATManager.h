#pragma once

// SEAM: the active-time clock is built with the battle system; until then this holds only
// the step arithmetic the characters share with it. The clock's own class replaces this
// header and keeps these three members unchanged.
class ATManager {
public:
    // The agility the clock's own step comes from (step 0.05).
    static const float AGILITY_SYSTEM;

    // Battle seconds one wait step takes: |150 - agility| x 0.0005, with 0.1 for 0.
    static float calculateATProgressSpeed(float agility);
    // Whole steps in time (a float holding a whole number); 0 when time is 0 or less.
    static float calculateProgressWait(float time, float step);
};
