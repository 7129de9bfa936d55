/*
 * Turns a tree of boxed values into readable text by mutual recursion. outputObject writes the
 * indent, the key and either a plain value or a pair of brackets; for a container it calls
 * outputDictionary or outputArray one level deeper, and they call it back for each entry. Every
 * call returns finished lines ending in a newline, so the pieces are simply joined.
 */
#include "app/data/VQLog.h"

#include "app/data/NumberText.h"
#include "app/data/SecretKeys.h"
#include "engine/core/Values.h"

using namespace engine;

std::string VQLog::getIndentString(int levels) {
    return levels > 0 ? std::string(static_cast<size_t>(levels) * 3, ' ') : std::string();
}

std::string VQLog::outputObject(const RefObject* object, const std::string& key, int indent) {
    std::string line = getIndentString(indent);
    if (!key.empty()) line += "\"" + key + "\" : ";
    // Tested before the value's type, so a dictionary or array under a secret key is masked whole
    // and its entries are not visited.
    if (!key.empty() && SecretKeys::isSecretKey(key)) return line + SecretKeys::mask() + "\n";
    if (auto d = dynamic_cast<const RefDict*>(object))
        return line + "{\n" + outputDictionary(d, indent + 1) + getIndentString(indent) + "}\n";
    if (auto a = dynamic_cast<const RefArray*>(object))
        return line + "[\n" + outputArray(a, indent + 1) + getIndentString(indent) + "]\n";
    if (auto s = dynamic_cast<const StringValue*>(object)) return line + "\"" + s->value() + "\"\n";
    if (auto i = dynamic_cast<const IntValue*>(object)) return line + NumberText::formatInteger(i->value()) + "\n";
    if (auto f = dynamic_cast<const FloatValue*>(object)) return line + NumberText::formatReal(f->value()) + "\n";
    if (auto v = dynamic_cast<const DoubleValue*>(object)) return line + NumberText::formatReal(v->value()) + "\n";
    if (auto b = dynamic_cast<const BoolValue*>(object)) return line + NumberText::formatBool(b->value()) + "\n";
    // A null object fails each cast above and ends here as "null"; a type with no case prints
    // "<object>".
    return line + (object ? "<object>" : "null") + "\n";
}

std::string VQLog::outputDictionary(const RefDict* dictionary, int indent) {
    std::string out;
    if (!dictionary) return out;
    for (const auto& entry : *dictionary) out += outputObject(entry.second, entry.first, indent);
    return out;
}

std::string VQLog::outputArray(const RefArray* array, int indent) {
    std::string out;
    if (!array) return out;
    for (size_t i = 0; i < array->count(); ++i)
        out += outputObject(array->at(i), NumberText::formatInteger(static_cast<int64_t>(i)), indent);
    return out;
}
