/*
 * Finds Java methods through the shared bridge and logs each failed lookup, handing back an
 * invalid method instead of stopping the caller.
 */
#include "app/platform/JavaCall.h"

#include <string>

#include "engine/platform/Log.h"

using engine::JavaMethod;

namespace {

void debugLine(const char* tag, const std::string& text) { engine::Log::write(engine::LogPriority::DEBUG, tag, text); }

// Passes the method through unchanged, valid or not, so a lookup can be wrapped in place.
JavaMethod checked(const char* tag, JavaMethod method) {
    if (!method.valid()) debugLine(tag, std::string("Failed to get method id of ") + method.name);
    return method;
}

}  // namespace

JavaMethod JavaCall::findStatic(const char* tag, const char* className, const char* name, const char* signature) {
    return checked(tag, bridge().findStaticMethod(className, name, signature));
}

JavaMethod JavaCall::findOnNewInstance(const char* tag, const char* className, const char* name,
                                       const char* signature) {
    if (!bridge().vm()) {
        debugLine(tag, "Failed to get the environment using GetEnv()");
        return JavaMethod{0, "", className, name, signature};
    }
    JavaMethod constructor = checked(tag, bridge().findStaticMethod(className, "<init>", "()V"));
    // The failed constructor lookup is already logged, under "<init>" and not the wanted name, so
    // the invalid method is returned without a second line.
    if (!constructor.valid()) return JavaMethod{0, "", className, name, signature};
    // The constructor must run before the instance lookup, which needs an object of this class to
    // exist.
    bridge().callVoid(constructor);
    return checked(tag, bridge().findInstanceMethod(className, name, signature));
}
