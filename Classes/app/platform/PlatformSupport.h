#pragma once

#include <string>
#include <vector>

namespace brisel {
namespace plugin {

// Device services: statics of "org/vq/support/PlatformSupport" (the surface and push
// calls are statics of the activity). A missing method does nothing and answers the
// default named here; lookup failures are logged under kLogTag. The mail address and the
// social-network id and token are account data: callers never log them.
class PlatformSupport {
public:
    static constexpr const char* kClass = "org/vq/support/PlatformSupport";
    static constexpr const char* kLogTag = "PlatformSupportJni";

    // --- Device and account
    static std::string appVer();             // "00.00.00" when missing
    static std::string modelName();          // "" when missing, as every text below
    static std::string getUniqueID();
    static std::string getGmailAddr();
    static std::string getFBemailAddr();
    static std::string getFBuserID();
    static std::string getFBcurrentToken();
    static int getFontCountMax();            // 0 when missing
    // The names for indices 0 to getFontCountMax() - 1, skipping an index whose lookup fails.
    static std::vector<std::string> fontNameList();
    static int isStableNetwork();            // 0 when missing
    static std::string fontNameDefault() { return "MotoyaLMaru"; }
    static int getFps() { return 30; }

    // --- Outside the game
    static void openStore(const std::string& appId);  // "market://details?id=" + id
    static void browser(const std::string& url);
    // The platform gets count + 1.
    static void openMailer(const std::string& address, int count, const std::string& subject,
                           const std::string& body);
    static void vibrate(int milliseconds);  // passed as decimal text

    // --- The activity
    static void surfaceVisible();
    static void surfaceInvisible();
    static void tokenRegister();
    // The same registration through an object of the support class; unused by the game.
    static void tokenRegisterOnInstance();
};

}  // namespace plugin
}  // namespace brisel
