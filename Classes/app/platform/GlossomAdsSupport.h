#pragma once

#include <string>

namespace brisel {
namespace plugin {

// The video-ad kit: statics of "org/vq/support/GlossomAdsSupport". Nothing in the game
// calls it; its site id and key come from KitConfig.
class GlossomAdsSupport {
public:
    static constexpr const char* kClass = "org/vq/support/GlossomAdsSupport";
    static constexpr const char* kLogTag = "GlossomAdsSupportJni";

    static void initialize();
    static void viewReward(int id, const std::string& text);
};

}  // namespace plugin
}  // namespace brisel
