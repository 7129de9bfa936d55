/*
 * Prepares reply texts for display by plain string replacement and repetition.
 */
#include "feature/FeatureText.h"

#include <algorithm>

#include "app/data/DataConverter.h"

std::string FeatureText::scriptLines(std::string text) {
    // The pair has to go first: replacing backslash-n before it would strand the backslash-r,
    // which would then become a second newline.
    DataConverter::replaceString(text, "\\r\\n", "\n");
    DataConverter::replaceString(text, "\\n", "\n");
    DataConverter::replaceString(text, "\\r", "\n");
    return text;
}

std::string FeatureText::stars(int count, int most) {
    std::string text;
    for (int i = 0; i < std::min(count, most); ++i) text += "\u2605";
    return text;
}
