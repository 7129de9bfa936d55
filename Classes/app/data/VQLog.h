#pragma once

#include <string>

#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"

// Indented debug dumps of boxed values. They build text and print nothing; values under
// secret keys (SecretKeys) are masked.
class VQLog {
public:
    // One value, preceded by its key when the key is not empty.
    static std::string outputObject(const engine::RefObject* object, const std::string& key, int indent);
    static std::string outputDictionary(const engine::RefDict* dictionary, int indent);
    // Entries are keyed by their index.
    static std::string outputArray(const engine::RefArray* array, int indent);
    static std::string getIndentString(int levels);  // three spaces a level
};
