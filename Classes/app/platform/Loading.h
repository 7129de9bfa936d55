#pragma once

// The activity's progress indicator. While it shows, the engine's touch dispatch is off so
// that no touch reaches the game. The switch is set before the method lookup, so it
// changes even when the activity lacks the method.
class Loading {
public:
    static void show();          // touch off; "progressShow"
    static void showProgress();  // touch off; the small indicator, "miniProgressShow"
    // False when the method is missing.
    static bool isShow();
    static void dismiss();       // touch on; "progressFinish"

    static constexpr const char* kLogTag = "LoadingJni";
};
