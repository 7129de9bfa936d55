#pragma once

// What the pause overlay reports to the battle root layer.
enum PausingActionID {
    PAUSING_ACTION_RESUME = 1,
    PAUSING_ACTION_GOTO_TITLE = 2,
    PAUSING_ACTION_BACK = 3,  // handled inside the overlay; never reported
    PAUSING_ACTION_GIVEUP = 4,
};
