#pragma once

#include <map>
#include <string>

#include "engine/core/RefObject.h"

// The key-to-text table of every user-visible text, read once from
// "localize/strings_jp.plist" (the downloaded copy shadows the packaged one). A later
// download does not change it until the process restarts. Main thread.
class StringTranslator : public engine::RefObject {
public:
    static StringTranslator* sharedInstance();
    static const char* localizeFileName() { return "localize/strings_jp.plist"; }

    // Loads the table first when it is empty (so a missing file is tried again on every
    // call); a key the table lacks gives "" and is kept with "".
    std::string getString(const std::string& key);
    // Only while the table is empty: fills it from the plist dictionary at the path,
    // taking string values only and turning "\r\n", "\n" and "\r" escapes into newlines.
    void loadLocalizeFile(const std::string& path);
    // Builds a dump of the table; prints nothing.
    std::string outputLog() const;

    size_t count() const { return table_.size(); }

    void resetForTests();

private:
    std::map<std::string, std::string> table_;
};
