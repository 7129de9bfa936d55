/*
 * Sends the tracker's start and its events to Java, each through an object made for that call.
 */
#include "app/platform/PartyTrackSupport.h"

#include "app/platform/JavaCall.h"
#include "app/platform/KitConfig.h"

using engine::JavaValue;

namespace brisel {
namespace plugin {

void PartyTrackSupport::start() {
    // The app id is sent as a number and the key as text, in the signature's order; an id that
    // does not parse is sent as 0.
    JavaCall::bridge().callVoid(JavaCall::findOnNewInstance(kLogTag, kClass, "start", "(ILjava/lang/String;)V"),
                                {JavaValue::ofInt(KitConfig::partyTrackAppId()),
                                 JavaValue::ofString(KitConfig::partyTrackAppKey())});
}

void PartyTrackSupport::sendEventWithID(int id) {
    JavaCall::bridge().callVoid(JavaCall::findOnNewInstance(kLogTag, kClass, "sendEventWithID", "(I)V"),
                                {JavaValue::ofInt(id)});
}

}  // namespace plugin
}  // namespace brisel
