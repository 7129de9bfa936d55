#pragma once

#include <string>

namespace brisel {
namespace plugin {

// Conversion and lifetime-value reports of a tracking kit this platform lacks: they do nothing.
class AppTizerSupport {
public:
    static void sendConversionWithStartPage(const std::string& page);
    static void sendLtv(int value);
    static void sendLtv(int value, const std::string& currency);
    static void track(const std::string& event);
    static void track(const std::string& event, const std::string& value);
};

}  // namespace plugin
}  // namespace brisel
