#pragma once

namespace brisel {
namespace plugin {

// The conversion tracker, through an object of "org/vq/support/PartyTrackSupport".
// Nothing in the game calls it; its id and key come from KitConfig.
class PartyTrackSupport {
public:
    static constexpr const char* kClass = "org/vq/support/PartyTrackSupport";
    static constexpr const char* kLogTag = "PartyTrackSupportJni";

    static void start();
    static void sendEventWithID(int id);
};

}  // namespace plugin
}  // namespace brisel
