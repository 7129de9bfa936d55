/*
 * Asks the server for a version check, sending the stored versions and the device's identifiers
 * behind the token in one body.
 */
#include "app/server/VQHttpConnectionVersion.h"

#include "app/data/GameSettings.h"
#include "app/platform/PlatformSupport.h"

namespace {
// An empty value would leave nothing after the "=" in the body, so the word null stands in for it.
std::string orNull(const std::string& value) { return value.empty() ? std::string("null") : value; }
}  // namespace

void VQHttpConnectionVersion::httpConnectStart() {
    using brisel::plugin::PlatformSupport;
    std::string body = tokenBody();
    body += "&ver_app=" + PlatformSupport::appVer();
    body += "&ver=" + downloadedVersion(GameSettings::DATA_VERSION);
    body += "&ver_gacha=" + downloadedVersion(GameSettings::GACHA_VERSION);
    body += "&ver_event=" + downloadedVersion(GameSettings::EVENT_VERSION);
    body += sizePair();
    body += "&uid=" + PlatformSupport::getUniqueID();
    body += "&fb_id=" + orNull(PlatformSupport::getFBuserID());
    body += "&fb_email=" + orNull(PlatformSupport::getFBemailAddr());
    startWith("ver/cf", "POST ver/cf", body);
}
