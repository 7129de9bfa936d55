#pragma once

// The tutorial battle scene (scene id 8).
class BattleTutoScene {
public:
    // The tutorial step: 0 when the scene starts, advanced by the step overlay and read by
    // every tutorial class.
    static int _step;
};
