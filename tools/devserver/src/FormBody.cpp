/*
 * Turns a body into an ordered list of pairs in one pass; lookups scan that list from the front,
 * so a repeated key stays in pairs() but answers with its earliest value.
 */
#include "FormBody.h"

namespace devserver {

FormBody FormBody::parse(std::string_view body) {
    FormBody form;
    size_t start = 0;
    // After a trailing "&", start equals the size; that last pass finds an empty piece, adds
    // nothing and stops.
    while (start <= body.size() && !body.empty()) {
        size_t amp = body.find('&', start);
        std::string_view piece = body.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        if (!piece.empty()) {
            size_t eq = piece.find('=');
            // A piece without "=" becomes a key with empty text, so has() finds it although
            // value() looks the same as for an absent key.
            if (eq == std::string_view::npos)
                form.pairs_.emplace_back(std::string(piece), std::string());
            else
                form.pairs_.emplace_back(std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1)));
        }
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return form;
}

std::string FormBody::value(std::string_view key) const {
    for (const auto& [k, v] : pairs_)
        if (k == key) return v;
    return std::string();
}

bool FormBody::has(std::string_view key) const {
    for (const auto& pair : pairs_)
        if (pair.first == key) return true;
    return false;
}

}  // namespace devserver
