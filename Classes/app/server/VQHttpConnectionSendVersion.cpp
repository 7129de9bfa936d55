/*
 * Reports which data the device holds after a download: it picks the three versions, replaces
 * certain data versions by an earlier one, and appends them all to the token body.
 */
#include "app/server/VQHttpConnectionSendVersion.h"

#include "app/data/GameSettings.h"
#include "app/platform/PlatformSupport.h"
#include "app/data/VQFileUtils.h"

void VQHttpConnectionSendVersion::httpConnectStart() {
    std::string data = "0.0.0", gacha = "0.0.0", event = "0.0.0";
    if (VQFileUtils::isDownloadFilesExist()) {
        // The data version alone decides for all three: once it is set, an empty gacha or event
        // version is sent empty, not read from the settings.
        if (dataVersion_.empty()) {
            data = GameSettings::getString(GameSettings::DATA_VERSION);
            gacha = GameSettings::getString(GameSettings::GACHA_VERSION);
            event = GameSettings::getString(GameSettings::EVENT_VERSION);
        } else {
            data = dataVersion_;
            gacha = gachaVersion_;
            event = eventVersion_;
        }
    }
    // The server knows these data versions only under their predecessor.
    if (data.find("01.30.") != std::string::npos || data.find("01.40.") != std::string::npos) data = "01.19.01";

    std::string body = tokenBody();
    body += "&ver_app=" + brisel::plugin::PlatformSupport::appVer();
    body += "&ver=" + data + "&ver_gacha=" + gacha + "&ver_event=" + event;
    body += sizePair();
    startWith("ver/vdu", "POST ver/vdu", body);
}
