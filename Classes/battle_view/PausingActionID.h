#pragma once

// What the battle's pause overlay reports to the root layer.
enum PausingActionID {
    PAUSING_ACTION_RESUME = 1,
    PAUSING_ACTION_LEAVE = 2,    // back to the title
    PAUSING_ACTION_BACK = 3,     // one page back, handled inside the overlay; never reported
    PAUSING_ACTION_GIVE_UP = 4,  // game over with the give-up result
};
