#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

// A request body of key=value pairs joined by "&", as the game sends it: nothing is
// percent-encoded, so nothing is decoded; a pair splits at its first "=" (Base64 values
// keep their padding).
class FormBody {
public:
    using Pair = std::pair<std::string, std::string>;

    static FormBody parse(std::string_view body);

    const std::vector<Pair>& pairs() const { return pairs_; }
    // The first value of key; empty when absent.
    std::string value(std::string_view key) const;
    bool has(std::string_view key) const;

private:
    std::vector<Pair> pairs_;
};

}  // namespace devserver
