/*
 * Measures text through a replaceable function, falling back to a rough estimate when none is
 * installed. The installed function is one process-wide value, so a change affects later
 * measurements everywhere until the test reset clears it.
 */
#include "engine/text/FontMetrics.h"

#include <algorithm>

#include "engine/testing/EngineTestEnv.h"
#include "engine/text/TextLines.h"

namespace engine {

namespace {
FontMetrics::Measure& installed() {
    static FontMetrics::Measure* m = [] {
        registerTestReset("FontMetrics", [] { FontMetrics::resetForTests(); });
        return new FontMetrics::Measure();
    }();
    return *m;
}
}  // namespace

Size FontMetrics::measure(const std::string& text, const std::string& font, float size) {
    const Measure& m = installed();
    return m ? m(text, font, size) : defaultMeasure(text, font, size);
}

// Ignores the font: the longest line sets the width and the line count sets the height. At size
// 10, "ab\nabcd" has two lines of at most 4 code points, giving 24 by 25.
Size FontMetrics::defaultMeasure(const std::string& text, const std::string&, float size) {
    if (text.empty()) return Size();
    std::vector<std::string> lines = TextLines::split(text);
    size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, TextLines::codepoints(line).size());
    return Size(0.6f * size * float(longest), 1.25f * size * float(lines.size()));
}

void FontMetrics::setMeasure(Measure measure) { installed() = std::move(measure); }

void FontMetrics::resetForTests() { installed() = Measure(); }

}  // namespace engine
