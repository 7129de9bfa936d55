/*
 * Serves user-visible texts from a key-to-text map held by one process-wide object. The first
 * getString fills the map through loadLocalizeFile, and later calls only look it up. The table
 * counts as loaded once it has an entry, and both loading and retrying hang on that test.
 */
#include "app/data/StringTranslator.h"

#include "app/data/DataConverter.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Values.h"
#include "engine/platform/Plist.h"
#include "engine/testing/EngineTestEnv.h"

StringTranslator* StringTranslator::sharedInstance() {
    static StringTranslator* instance = [] {
        auto* translator = new StringTranslator();
        engine::registerTestReset("StringTranslator", [translator] { translator->resetForTests(); });
        return translator;
    }();
    return instance;
}

std::string StringTranslator::getString(const std::string& key) {
    if (table_.empty()) loadLocalizeFile(localizeFileName());
    // Returning before the lookup keeps the table empty after a failed load. operator[] would
    // insert the key, and the next call would then no longer try the file.
    if (table_.empty()) return std::string();
    return table_[key];
}

void StringTranslator::loadLocalizeFile(const std::string& path) {
    if (!table_.empty()) return;
    // Texts are copied into table_, so nothing from the plist is needed once this pool ends.
    engine::PoolScope pool;
    engine::RefDict* dict = engine::Plist::dictFromFile(path);
    if (!dict) return;
    for (const auto& entry : *dict) {
        auto* value = dynamic_cast<engine::StringValue*>(entry.second);
        if (!value) continue;
        std::string text = value->value();
        // "\r\n" first, so it gives one line break and not two.
        DataConverter::replaceString(text, "\\r\\n", "\n");
        DataConverter::replaceString(text, "\\n", "\n");
        DataConverter::replaceString(text, "\\r", "\n");
        table_[entry.first] = std::move(text);
    }
}

std::string StringTranslator::outputLog() const {
    std::string out;
    for (const auto& entry : table_) out += entry.first + " : " + entry.second + "\n";
    return out;
}

void StringTranslator::resetForTests() { table_.clear(); }
