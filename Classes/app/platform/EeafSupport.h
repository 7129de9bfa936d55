#pragma once

#include <string>

namespace brisel {
namespace plugin {

// The conversion kit: statics of "org/vq/support/EeafSupport". Nothing in the game calls it.
class EeafSupport {
public:
    static constexpr const char* kClass = "org/vq/support/EeafSupport";
    static constexpr const char* kLogTag = "EeafSupportJni";

    static void initialize(bool flag);
    static void sendConversion(int id, const std::string& text);
};

}  // namespace plugin
}  // namespace brisel
