#pragma once

#include <string>
#include <vector>

namespace engine {

// UTF-8 helpers shared by the labels.
class TextLines {
public:
    // Code points of the text; each malformed byte counts as one U+FFFD.
    static std::vector<unsigned> codepoints(const std::string& text);
    // Lines of the text: "\r\n", "\n" and "\r" each end a line. "" is one empty line,
    // and a trailing break opens a last empty line.
    static std::vector<std::string> split(const std::string& text);
};

}  // namespace engine
