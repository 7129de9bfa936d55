#include "feature/FeatureText.h"

#include "app/data/DataConverter.h"

std::string FeatureText::scriptLines(std::string text) {
    DataConverter::replaceString(text, "\\r\\n", "\n");
    DataConverter::replaceString(text, "\\n", "\n");
    DataConverter::replaceString(text, "\\r", "\n");
    return text;
}
