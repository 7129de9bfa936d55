#pragma once

#include <string>

// The account token, account values, personal data and the per-battle key. Their values
// never go to the log, the screen or a debug dump; files that hold them are owner-only.
// The wire format still carries them as the server expects.
class SecretKeys {
public:
    // Settings keys, save and reply keys, and body parameters that carry a secret
    // ("preRequestData", "userData", "numKey", "strKey", "userId", "key", "ldata",
    // "user_data", "num_key", "str_key", "member_id", social tokens, mail address).
    static bool isSecretKey(const std::string& key);

    // The value as a dump may show it: the value itself, or a fixed mask for a secret key.
    static std::string shown(const std::string& key, const std::string& value);
    static const char* mask() { return "<hidden>"; }

    // Mode of files that hold a secret: read and write for the owner only.
    static constexpr unsigned kPrivateFileMode = 0600;
};
