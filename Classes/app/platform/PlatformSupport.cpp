/*
 * Answers device and account questions and starts outside actions by calling Java. The small
 * helpers choose the target class, the support class or the activity, and the public methods add
 * the name, signature and values. Nothing is cached, so each call asks Java again.
 */
#include "app/platform/PlatformSupport.h"

#include "app/platform/JavaCall.h"
#include "engine/bridge/JavaValue.h"

using engine::JavaValue;

namespace brisel {
namespace plugin {

namespace {

const char* kStringAnswer = "()Ljava/lang/String;";
const char* kOneString = "(Ljava/lang/String;)V";

engine::JavaMethod support(const char* name, const char* signature) {
    return JavaCall::findStatic(PlatformSupport::kLogTag, PlatformSupport::kClass, name, signature);
}

// Fits only activity methods without arguments or result, because the signature is fixed.
engine::JavaMethod activity(const char* name) {
    return JavaCall::findStatic(PlatformSupport::kLogTag, JavaCall::kActivityClass, name, "()V");
}

std::string text(const char* name) { return JavaCall::bridge().callString(support(name, kStringAnswer)); }

void launchUrl(const std::string& url) {
    JavaCall::bridge().callVoid(support("launchUrl", kOneString), {JavaValue::ofString(url)});
}

}  // namespace

std::string PlatformSupport::appVer() {
    // Validity is checked here because the version has a default of its own, unlike the getters
    // that go through text().
    engine::JavaMethod m = support("getAppVer", kStringAnswer);
    return m.valid() ? JavaCall::bridge().callString(m) : "00.00.00";
}

std::string PlatformSupport::modelName() { return text("getModelName"); }
std::string PlatformSupport::getUniqueID() { return text("getUniqueID"); }
std::string PlatformSupport::getGmailAddr() { return text("getGmailAddr"); }
// The Java name is spelled "getFBEmailAddr", with a capital E. Lookups are case-sensitive, so
// these strings must not be matched to the C++ names.
std::string PlatformSupport::getFBemailAddr() { return text("getFBEmailAddr"); }
std::string PlatformSupport::getFBuserID() { return text("getFBUserID"); }
std::string PlatformSupport::getFBcurrentToken() { return text("getFBcurrentToken"); }

int PlatformSupport::getFontCountMax() { return JavaCall::bridge().callInt(support("getFontCountMax", "()I")); }

std::vector<std::string> PlatformSupport::fontNameList() {
    std::vector<std::string> names;
    const int count = getFontCountMax();
    for (int i = 0; i < count; ++i) {
        engine::JavaMethod m = support("getFontNameWithIndex", "(I)Ljava/lang/String;");
        // A skipped index leaves no gap, so a position in the result need not equal the font's
        // index. A count of 0 gives an empty list.
        if (!m.valid()) continue;
        names.push_back(JavaCall::bridge().callString(m, {JavaValue::ofInt(i)}));
    }
    return names;
}

int PlatformSupport::isStableNetwork() { return JavaCall::bridge().callInt(support("isStableNetwork", "()I")); }

void PlatformSupport::openStore(const std::string& appId) { launchUrl("market://details?id=" + appId); }

void PlatformSupport::browser(const std::string& url) { launchUrl(url); }

void PlatformSupport::openMailer(const std::string& address, int count, const std::string& subject,
                                 const std::string& body) {
    JavaCall::bridge().callVoid(
        support("openMailer", "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V"),
        {JavaValue::ofString(address), JavaValue::ofInt(count + 1), JavaValue::ofString(subject),
         JavaValue::ofString(body)});
}

void PlatformSupport::vibrate(int milliseconds) {
    // The Java method takes a String, so 500 is sent as "500"; an int value would not fit the
    // signature.
    JavaCall::bridge().callVoid(support("vibrate", kOneString), {JavaValue::ofString(std::to_string(milliseconds))});
}

void PlatformSupport::surfaceVisible() { JavaCall::bridge().callVoid(activity("glSurfaceViewVisible")); }
void PlatformSupport::surfaceInvisible() { JavaCall::bridge().callVoid(activity("glSurfaceViewInvisible")); }
// Here the activity's static "sGcmRegister" is called, while tokenRegisterOnInstance() calls
// "tokenRegister" on a new support object.
void PlatformSupport::tokenRegister() { JavaCall::bridge().callVoid(activity("sGcmRegister")); }

void PlatformSupport::tokenRegisterOnInstance() {
    JavaCall::bridge().callVoid(JavaCall::findOnNewInstance(kLogTag, kClass, "tokenRegister", "()V"));
}

}  // namespace plugin
}  // namespace brisel
