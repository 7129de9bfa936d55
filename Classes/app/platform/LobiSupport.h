#pragma once

namespace brisel {
namespace plugin {

// The community kit, through an object of "org/vq/support/LobiSupport". Nothing in the game calls it.
class LobiSupport {
public:
    static constexpr const char* kClass = "org/vq/support/LobiSupport";
    static constexpr const char* kLogTag = "LobiSupportJni";

    static void initialize();
    static void showNakamapView(const char* text);  // null passes ""
};

}  // namespace plugin
}  // namespace brisel
