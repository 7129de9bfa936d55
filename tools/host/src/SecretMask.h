#pragma once

#include <string>

namespace host {

// Masks what the host must never print: the values of secret keys anywhere in a query or
// form text ("ldata=", "key=", "user_data=" ...) and the hand-over code after
// "native://handover/", "xxx/hand/" and "xxx/hand2/", plain or percent-encoded inside
// another URL's query. Every line the host writes, on stdout and stderr, goes through it,
// so a URL is safe to print whole.
class SecretMask {
public:
    static std::string masked(const std::string& text);
    static constexpr const char* kMask = "<masked>";
};

}  // namespace host
