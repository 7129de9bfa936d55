#pragma once

#include <string>
#include <string_view>

namespace devserver {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks): every protocol reply
// is the encoding of one JSON text, and an account token is such a reply.
std::string encodeBase64(std::string_view bytes);

// Strict: false (out emptied) on a character outside the alphabet or a bad length.
bool decodeBase64(std::string_view text, std::string& out);

}  // namespace devserver
