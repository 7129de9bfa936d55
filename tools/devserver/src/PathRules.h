#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// A request path as the server matches it: no leading, trailing or doubled "/"
// ("/mypage//index/" and "mypage/index" are the same page).
std::string normalisePath(std::string_view path);

std::vector<std::string> splitSegments(std::string_view normalisedPath);

// A segment that may name a data file: letters, digits, ".", "_" and "-", not "." or "..".
bool isSafeSegment(std::string_view segment);

// "%XX" escapes decoded; "+" stays "+", so a Base64 value survives either way a client
// sends it. A "%" without two hexadecimal digits is kept.
std::string decodePercentEscapes(std::string_view text);

// True when path is prefix itself or continues it after a "/".
bool pathHasPrefix(std::string_view path, std::string_view prefix);

}  // namespace devserver
