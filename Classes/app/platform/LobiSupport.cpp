/*
 * Reaches the community kit through a Java object instead of static methods.
 */
#include "app/platform/LobiSupport.h"

#include "app/platform/JavaCall.h"

namespace brisel {
namespace plugin {

void LobiSupport::initialize() {
    // Each call constructs a new object, so initialize() and showNakamapView() do not share one
    // that is kept here.
    JavaCall::bridge().callVoid(JavaCall::findOnNewInstance(kLogTag, kClass, "initialize", "()V"));
}

void LobiSupport::showNakamapView(const char* text) {
    JavaCall::bridge().callVoid(JavaCall::findOnNewInstance(kLogTag, kClass, "showNakamapView", "(Ljava/lang/String;)V"),
                                {engine::JavaValue::ofString(text ? text : "")});
}

}  // namespace plugin
}  // namespace brisel
