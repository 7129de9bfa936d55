/*
 * Reads "key = value" text into the configuration fields line by line, stopping at the first line
 * it cannot accept. load reads a whole file and leaves the work to parse, then puts the path in
 * front of parse's message. Fields whose keys do not appear keep the values they had.
 */
#include "HostConfig.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host {

namespace {

std::string trimmed(const std::string& text) {
    const char* space = " \t\r";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return std::string();
    // Cannot fail here, since a character other than a space was already found.
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> commaList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        item = trimmed(item);
        // Empty items are dropped: "A, ,B" gives A and B.
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

bool parseInt(const std::string& text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused. Empty text also ends on the terminator and needs its own test.
    if (text.empty() || *end != '\0') return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

bool HostConfig::parse(const std::string& text, std::string* error) {
    std::stringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The cut is made before the split, so a "#" ends the line even inside a value.
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        line = trimmed(line);
        if (line.empty()) continue;
        // The first "=" splits the line, so "fb_token = a=b" gives the value "a=b".
        size_t eq = line.find('=');
        auto fail = [&](const std::string& why) {
            if (error) *error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (eq == std::string::npos) return fail("not key = value");
        const std::string key = trimmed(line.substr(0, eq));
        const std::string value = trimmed(line.substr(eq + 1));
        // Values are stored as they are read: after a failure the lines before the bad one have
        // already taken effect, and a repeated key keeps its last value.
        if (key == "app_version") appVersion = value;
        else if (key == "model_name") modelName = value;
        else if (key == "device_id") deviceId = value;
        else if (key == "gmail_address") gmailAddress = value;
        else if (key == "fb_email_address") fbEmailAddress = value;
        else if (key == "fb_user_id") fbUserId = value;
        else if (key == "fb_token") fbToken = value;
        else if (key == "fonts") fonts = commaList(value);
        else if (key == "stable_network") {
            if (!parseInt(value, stableNetwork)) return fail("stable_network is a whole number");
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    return true;
}

bool HostConfig::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // A local message lets the path be added and keeps error optional.
    std::string why;
    if (parse(text.str(), &why)) return true;
    if (error) *error = path + " " + why;
    return false;
}

}  // namespace host
