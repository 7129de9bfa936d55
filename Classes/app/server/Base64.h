#pragma once

#include <cstddef>
#include <string>

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) over byte buffers.

// 4 x ceil(n / 3): what base64_encode writes for n bytes, without the terminator.
size_t base64_enc_len(size_t n);

// Encodes n bytes of src into dst, pads with "=", writes a terminating NUL and answers
// the characters written (without the NUL). dst holds base64_enc_len(n) + 1 bytes.
size_t base64_encode(char* dst, const unsigned char* src, size_t n);

// n x 6 / 8 minus the "=" at the end of the text, never below 0.
size_t base64_dec_len(const char* text, size_t n);

// Decodes at most n characters of text into dst, stopping at the first "=" and ignoring
// trailing ASCII white space; never writes past cap bytes (a terminating NUL included).
// Answers the bytes written without the NUL, or -1 when the text holds a character outside
// the alphabet or dst is too small: the callers treat either as an unusable reply.
long base64_decode(const char* text, size_t n, unsigned char* dst, size_t cap);

// Conveniences over the two above.
std::string base64EncodeText(const std::string& bytes);
// False (and out emptied) when the text does not decode.
bool base64DecodeText(const std::string& text, std::string& out);
