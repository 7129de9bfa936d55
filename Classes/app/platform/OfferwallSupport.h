#pragma once

#include <string>

namespace brisel {
namespace plugin {

// The offer wall: statics of "org/vq/support/OfferwallSupport". Nothing in the game calls it.
class OfferwallSupport {
public:
    static constexpr const char* kClass = "org/vq/support/OfferwallSupport";
    static constexpr const char* kLogTag = "OfferwallSupportJni";

    static void initialize();
    static void launchOfferWallWithUserIdAndScenario(const std::string& userId, const std::string& scenario);
    static void runInstallReport();
};

}  // namespace plugin
}  // namespace brisel
