/*
 * Registers the device with a body built here rather than by tokenBody(), so its first pair has no
 * leading "&".
 */
#include "app/server/VQHttpConnectionPreMember.h"

#include "app/platform/PlatformSupport.h"

void VQHttpConnectionPreMember::httpConnectStart() {
    using brisel::plugin::PlatformSupport;
    startWith("entry/pre_entry", "POST entry/pre_entry",
              "ver_app=" + PlatformSupport::appVer() + "&uid=" + PlatformSupport::getUniqueID() +
                  "&email=" + PlatformSupport::getGmailAddr());
}
