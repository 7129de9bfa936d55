#pragma once

#include <string>
#include <vector>

namespace host {

// What the host's activity answers to the game's platform calls, read from a small
// "key = value" file ("#" starts a comment). Keys not named here are refused, so a typo
// does not silently keep a default.
struct HostConfig {
    std::string appVersion = "1.0.0";         // app_version
    std::string modelName = "HostPhone";      // model_name
    std::string deviceId = "host-device-0001"; // device_id
    std::string gmailAddress;                 // gmail_address
    std::string fbEmailAddress;               // fb_email_address
    std::string fbUserId;                     // fb_user_id
    std::string fbToken = "null";             // fb_token: "null" while no account is signed in
    int stableNetwork = 1;                    // stable_network: 1 stable, 0 not
    std::vector<std::string> fonts{"MotoyaLMaru"};  // fonts: comma separated

    // False with *error naming the line when the text has a line that is not "key = value"
    // of a known key.
    bool parse(const std::string& text, std::string* error);
    bool load(const std::string& path, std::string* error);
};

}  // namespace host
