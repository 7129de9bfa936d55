#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace devserver {

// Reads and parses a JSON file; false with a one-line reason on failure.
bool readJsonFile(const std::string& path, rapidjson::Document& doc, std::string& error);
bool parseJson(std::string_view text, rapidjson::Document& doc, std::string& error);

// Compact JSON text of a value, members in their stored order.
std::string toJsonText(const rapidjson::Value& value);

// Whole file as bytes; false when it cannot be read.
bool readTextFile(const std::string& path, std::string& out);

// Writes through a temporary file renamed over the old one, readable by the owner only
// (the state holds account keys).
bool writeTextFileAtomically(const std::string& path, std::string_view text);

}  // namespace devserver
