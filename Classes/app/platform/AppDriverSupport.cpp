/*
 * Passes the reward-ad calls on to static Java methods. Every call looks its method up afresh by
 * name and signature, then sends its arguments as a list of Java values.
 */
#include "app/platform/AppDriverSupport.h"

#include "app/platform/JavaCall.h"
#include "app/platform/KitConfig.h"

using engine::JavaValue;

namespace brisel {
namespace plugin {

void AppDriverSupport::initialize() {
    JavaCall::bridge().callVoid(JavaCall::findStatic(kLogTag, kClass, "initialize", "(ILjava/lang/String;Z)V"),
                                {JavaValue::ofInt(KitConfig::appDriverSiteId()),
                                 JavaValue::ofString(KitConfig::appDriverSiteKey()), JavaValue::ofBool(false)});
}

void AppDriverSupport::setTestMode(bool flag) {
    JavaCall::bridge().callVoid(JavaCall::findStatic(kLogTag, kClass, "setTestMode", "(Z)V"),
                                {JavaValue::ofBool(flag)});
}

void AppDriverSupport::launchBrowserScheme(const std::string& text) {
    JavaCall::bridge().callVoid(JavaCall::findStatic(kLogTag, kClass, "launchBrowserScheme", "(Ljava/lang/String;)V"),
                                {JavaValue::ofString(text)});
}

void AppDriverSupport::viewReward(int id, const std::string& text) {
    JavaCall::bridge().callVoid(JavaCall::findStatic(kLogTag, kClass, "viewReward", "(ILjava/lang/String;)V"),
                                {JavaValue::ofInt(id), JavaValue::ofString(text)});
}

}  // namespace plugin
}  // namespace brisel
