/*
 * Gives the social-network calls empty bodies, so callers can be built unchanged.
 */
#include "app/platform/TwitterSupport.h"

namespace brisel {
namespace plugin {

void TwitterSupport::initialize() {}
void TwitterSupport::login() {}
void TwitterSupport::request(const std::string&) {}
void TwitterSupport::error(const std::string&) {}
void TwitterSupport::displayAlertWithMessage(const std::string&) {}
// The callback is not invoked, so a caller must not wait for its answer.
void TwitterSupport::obtainAccessToAccountsWithBlock(const std::function<void(bool)>&) {}
void TwitterSupport::openSetting() {}
void TwitterSupport::selectAccount() {}

}  // namespace plugin
}  // namespace brisel
