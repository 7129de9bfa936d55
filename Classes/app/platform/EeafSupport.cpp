/*
 * Forwards the conversion kit's two calls to static Java methods, looked up anew each time.
 */
#include "app/platform/EeafSupport.h"

#include "app/platform/JavaCall.h"

using engine::JavaValue;

namespace brisel {
namespace plugin {

void EeafSupport::initialize(bool flag) {
    JavaCall::bridge().callVoid(JavaCall::findStatic(kLogTag, kClass, "initialize", "(Z)V"), {JavaValue::ofBool(flag)});
}

void EeafSupport::sendConversion(int id, const std::string& text) {
    // The value list must match the signature: an int first, then a String.
    JavaCall::bridge().callVoid(JavaCall::findStatic(kLogTag, kClass, "sendConversion", "(ILjava/lang/String;)V"),
                                {JavaValue::ofInt(id), JavaValue::ofString(text)});
}

}  // namespace plugin
}  // namespace brisel
