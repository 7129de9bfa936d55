#pragma once

#include <string>

#include "engine/bridge/JavaBridge.h"

// Device values the request bodies carry, read from the platform support class until the
// platform bridge lands; the same methods and defaults.
namespace server_request_device {

inline std::string callSupportString(const char* name, const char* fallback) {
    engine::JavaBridge& bridge = engine::JavaBridge::shared();
    engine::JavaMethod method = bridge.findStaticMethod("org/vq/support/PlatformSupport", name, "()Ljava/lang/String;");
    return method.valid() ? bridge.callString(method) : std::string(fallback);
}

inline std::string appVer() { return callSupportString("getAppVer", "00.00.00"); }
inline std::string getUniqueID() { return callSupportString("getUniqueID", ""); }
inline std::string getGmailAddr() { return callSupportString("getGmailAddr", ""); }
inline std::string getFBuserID() { return callSupportString("getFBUserID", ""); }
inline std::string getFBemailAddr() { return callSupportString("getFBEmailAddr", ""); }

}  // namespace server_request_device
