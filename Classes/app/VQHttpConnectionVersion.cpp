/*
 * Assembles the version check: the token body comes first, then app, data, gacha and event
 * versions, sizes and user ids, each appended as a further form pair.
 */
#include "app/VQHttpConnectionVersion.h"

#include "app/GameSettings.h"
#include "app/ServerRequestDevice.h"

namespace {
// Only the two fb_ fields use this: a missing id is sent as "fb_id=null", while a missing uid
// stays empty.
std::string orNull(const std::string& value) { return value.empty() ? std::string("null") : value; }
}  // namespace

void VQHttpConnectionVersion::httpConnectStart() {
    namespace device = server_request_device;
    std::string body = tokenBody();
    body += "&ver_app=" + device::appVer();
    body += "&ver=" + downloadedVersion(GameSettings::DATA_VERSION);
    body += "&ver_gacha=" + downloadedVersion(GameSettings::GACHA_VERSION);
    body += "&ver_event=" + downloadedVersion(GameSettings::EVENT_VERSION);
    body += sizePair();
    body += "&uid=" + device::getUniqueID();
    body += "&fb_id=" + orNull(device::getFBuserID());
    body += "&fb_email=" + orNull(device::getFBemailAddr());
    startWith("ver/cf", "POST ver/cf", body);
}
