#pragma once

#include <string>

namespace brisel {
namespace plugin {

// The reward-ad kit: statics of "org/vq/support/AppDriverSupport". Nothing in the game
// calls it; its site id and key come from KitConfig.
class AppDriverSupport {
public:
    static constexpr const char* kClass = "org/vq/support/AppDriverSupport";
    static constexpr const char* kLogTag = "AppDriverSupportJni";

    static void initialize();
    static void setTestMode(bool flag);
    static void launchBrowserScheme(const std::string& text);
    static void viewReward(int id, const std::string& text);
};

}  // namespace plugin
}  // namespace brisel
