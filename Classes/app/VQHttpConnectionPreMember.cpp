/*
 * Builds the registration body from device values; where the Java method is not found, the version
 * reads "00.00.00" and the others are empty.
 */
#include "app/VQHttpConnectionPreMember.h"

#include "app/ServerRequestDevice.h"

void VQHttpConnectionPreMember::httpConnectStart() {
    namespace device = server_request_device;
    startWith("entry/pre_entry", "POST entry/pre_entry",
              "ver_app=" + device::appVer() + "&uid=" + device::getUniqueID() + "&email=" + device::getGmailAddr());
}
