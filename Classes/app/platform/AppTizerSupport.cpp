/*
 * Accepts the tracking reports and drops them, so callers need no platform check of their own;
 * nothing is stored or sent.
 */
#include "app/platform/AppTizerSupport.h"

namespace brisel {
namespace plugin {

void AppTizerSupport::sendConversionWithStartPage(const std::string&) {}
void AppTizerSupport::sendLtv(int) {}
void AppTizerSupport::sendLtv(int, const std::string&) {}
void AppTizerSupport::track(const std::string&) {}
void AppTizerSupport::track(const std::string&, const std::string&) {}

}  // namespace plugin
}  // namespace brisel
