/*
 * Forwards the offer wall's calls to static Java methods, with no state kept between them.
 */
#include "app/platform/OfferwallSupport.h"

#include "app/platform/JavaCall.h"

using engine::JavaValue;

namespace brisel {
namespace plugin {

void OfferwallSupport::initialize() {
    JavaCall::bridge().callVoid(JavaCall::findStatic(kLogTag, kClass, "initialize", "()V"));
}

void OfferwallSupport::launchOfferWallWithUserIdAndScenario(const std::string& userId, const std::string& scenario) {
    // The Java name is the shorter "launchOfferWall". Both parameters are Strings, so swapping the
    // user id and the scenario would still match the signature and go unnoticed by the lookup.
    JavaCall::bridge().callVoid(
        JavaCall::findStatic(kLogTag, kClass, "launchOfferWall", "(Ljava/lang/String;Ljava/lang/String;)V"),
        {JavaValue::ofString(userId), JavaValue::ofString(scenario)});
}

void OfferwallSupport::runInstallReport() {
    JavaCall::bridge().callVoid(JavaCall::findStatic(kLogTag, kClass, "runInstallReport", "()V"));
}

}  // namespace plugin
}  // namespace brisel
