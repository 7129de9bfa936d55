#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Guard.h"
#include "engine/text/BitmapFont.h"

namespace engine {

// Parsed bitmap fonts by resolved full path. Labels keep their own reference, so a
// purge only forgets the parsed files; the next label reads them again.
class FontCache {
public:
    static FontCache& shared();

    // The font of a ".fnt" name (resolved through Files); null, logged, when the file
    // is missing or does not parse. Not autoreleased: the cache owns it.
    BitmapFont* font(const std::string& name);
    size_t count() const { return fonts_.size(); }

    // Recorded as "font" / "purge".
    void purge();

    void resetForTests();

private:
    FontCache() = default;
    std::unordered_map<std::string, RefPtr<BitmapFont>> fonts_;
};

}  // namespace engine
