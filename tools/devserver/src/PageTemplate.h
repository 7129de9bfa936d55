#pragma once

#include <map>
#include <string>
#include <string_view>

namespace devserver {

// The few template forms the data's pages use:
//   {{name}}                 the variable's text, HTML-escaped (unknown: empty)
//   {{#flag}} ... {{/flag}}  kept when the flag is true
//   {{^flag}} ... {{/flag}}  kept when the flag is false or unknown
// Sections nest. An unclosed section or a stray close is kept as written.
class PageTemplate {
public:
    using Flags = std::map<std::string, bool>;
    using Vars = std::map<std::string, std::string>;

    static std::string render(std::string_view text, const Flags& flags, const Vars& vars);
};

}  // namespace devserver
