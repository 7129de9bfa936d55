#pragma once

#include <functional>
#include <string>

namespace brisel {
namespace plugin {

// Social posting, which this platform does not offer: every operation does nothing and
// no callback is ever called. The web hub's "twitter" command reaches login().
class TwitterSupport {
public:
    static void initialize();
    static void login();
    static void request(const std::string& text);
    static void error(const std::string& message);
    static void displayAlertWithMessage(const std::string& message);
    static void obtainAccessToAccountsWithBlock(const std::function<void(bool granted)>& block);
    static void openSetting();
    static void selectAccount();
};

}  // namespace plugin
}  // namespace brisel
