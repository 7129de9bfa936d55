#pragma once

#include <string>

// Texts of the story and event replies.
class FeatureText {
public:
    // The line breaks a script writes as escapes: backslash-r-backslash-n, then
    // backslash-n, then backslash-r each become one newline.
    static std::string scriptLines(std::string text);
    // "★" repeated count times, at most `most`; empty for 0 or less.
    static std::string stars(int count, int most);
};
