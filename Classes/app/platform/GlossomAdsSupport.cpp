/*
 * Passes the video-ad calls on to static Java methods, each looked up when it is called.
 */
#include "app/platform/GlossomAdsSupport.h"

#include "app/platform/JavaCall.h"
#include "app/platform/KitConfig.h"

using engine::JavaValue;

namespace brisel {
namespace plugin {

void GlossomAdsSupport::initialize() {
    // Unlike the reward-ad kit's numeric site id, this one is sent as text and is not parsed, so a
    // value such as "007" keeps its zeros.
    JavaCall::bridge().callVoid(
        JavaCall::findStatic(kLogTag, kClass, "initialize", "(Ljava/lang/String;Ljava/lang/String;Z)V"),
        {JavaValue::ofString(KitConfig::glossomAdsSiteId()), JavaValue::ofString(KitConfig::glossomAdsSiteKey()),
         JavaValue::ofBool(false)});
}

void GlossomAdsSupport::viewReward(int id, const std::string& text) {
    JavaCall::bridge().callVoid(JavaCall::findStatic(kLogTag, kClass, "viewReward", "(ILjava/lang/String;)V"),
                                {JavaValue::ofInt(id), JavaValue::ofString(text)});
}

}  // namespace plugin
}  // namespace brisel
