#pragma once

#include <cstdio>
#include <string>

namespace engine {
namespace actionText {

// Numbers as actions report their target values: shortest form, "0.5", "720".
inline std::string number(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}

}  // namespace actionText
}  // namespace engine
