/*
 * Decides by key name whether a value may be shown and returns the mask when it may not; the value
 * itself is never examined.
 */
#include "app/data/SecretKeys.h"

#include <algorithm>
#include <cstring>

namespace {

// Compared ignoring case: replies are read case-insensitively, so "KEY" is the battle key too.
const char* const kSecretKeys[] = {
    "preRequestData", "userData",  "numKey",    "strKey",      "userId",    "key",
    "ldata",          "user_data", "num_key",   "str_key",     "member_id", "token",
    "fbToken",        "fb_token",  "mailAddr",  "mail_address", "gmailAddr", "accessToken",
    "access_token",
};

// Folds only A to Z, so the result does not depend on the locale. Underscores count, which is why
// "numKey" and "num_key" each need an entry in the table.
bool equalsIgnoringCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    // Whole names only: "keys" does not match "key".
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

bool SecretKeys::isSecretKey(const std::string& key) {
    return std::any_of(std::begin(kSecretKeys), std::end(kSecretKeys),
                       [&](const char* secret) { return equalsIgnoringCase(key, secret); });
}

std::string SecretKeys::shown(const std::string& key, const std::string& value) {
    return isSecretKey(key) ? mask() : value;
}
