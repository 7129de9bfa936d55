#pragma once

// The activity's social-network dialogs. Each call turns touch dispatch back on, except
// the share dialog, which keeps it off until hideShareDialog() (or the activity's
// callCppMethod) closes it. As with Loading, the switch is set before the lookup.
class Facebook {
public:
    static void showLoginDialog();   // "callLoginDialog"
    static void hideLoginDialog();   // "closeLoginDialog"
    static void showLogoutDialog();  // "callLogoutDialog"
    static void hideLogoutDialog();  // "closeLogoutDialog"
    static void showShareDialog();   // touch off; "callShareDialog"
    static void hideShareDialog();   // "exitShareDialog"
    static void takeScreenshot();    // "buildPhoto"

    static constexpr const char* kLogTag = "FacebookJni";
};
