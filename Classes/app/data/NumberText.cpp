/*
 * Parses and formats numbers independently of the process locale. The parsers skip leading space,
 * take one sign and the longest numeric prefix, and saturate instead of overflowing; text without
 * a number gives 0. Most formatting uses to_chars, which ignores locales, while formatPrintf()
 * switches the calling thread to the C locale around snprintf. A format given by the caller is
 * checked or expanded by hand, so it cannot make snprintf read arguments that were not passed.
 */
#include "app/data/NumberText.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <locale.h>

namespace {

// Plain comparisons avoid the ctype functions, which depend on the locale and are undefined for
// negative char values.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A literal from_chars cannot hold: too large saturates, too small is zero. Its magnitude
// is the place of its first significant digit plus its exponent.
double outOfRange(const char* first, const char* last) {
    // "1e400" counts one digit before the point plus 400, so 401 saturates to DBL_MAX;
    // "0.001e-400" counts -2 for the zeros after the point, so -402 gives 0.
    long magnitude = 0;
    bool seenPoint = false, seenSignificant = false;
    const char* p = first;
    for (; p < last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            seenPoint = true;
        } else if (!seenSignificant && *p == '0') {
            if (seenPoint) --magnitude;
        } else {
            seenSignificant = true;
            if (!seenPoint) ++magnitude;
        }
    }
    if (p < last) {
        const long exponent = std::strtol(std::string(p + 1, last).c_str(), nullptr, 10);
        // Clamping the exponent keeps the sum from overflowing, as strtol can return values up to
        // LONG_MAX.
        magnitude += exponent > 100000 ? 100000 : exponent < -100000 ? -100000 : exponent;
    }
    return magnitude > 0 ? DBL_MAX : 0.0;
}

// One conversion of a double: flags, width and precision given as digits, then f, e, g or a.
bool isOneRealConversion(const char* format) {
    // A '*' width or precision is refused because it is neither flag nor digit, and snprintf would
    // fetch an extra int argument for it.
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        if (*++p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (isDigit(*p)) ++p;
        if (*p == '.') {
            ++p;
            while (isDigit(*p)) ++p;
        }
        if (*p == 'l') ++p;  // "%lf" is "%f"
        if (!*p || !std::strchr("fFeEgGaA", *p)) return false;
        ++conversions;
    }
    // Two conversions would read a second double that is never passed, and none would drop the
    // value.
    return conversions == 1;
}

locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

int64_t NumberText::leadingInteger(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate toward the sign so INT64_MIN is reachable without overflow.
    int64_t value = 0;
    for (; i < n && isDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        if (negative) {
            // Checked before multiplying, since signed overflow is undefined. At
            // -922337203685477580 a further 8 still fits and gives INT64_MIN exactly, while a 9
            // returns early with the same value.
            if (value < (INT64_MIN + digit) / 10) return INT64_MIN;
            value = value * 10 - digit;
        } else {
            if (value > (INT64_MAX - digit) / 10) return INT64_MAX;
            value = value * 10 + digit;
        }
    }
    return value;
}

double NumberText::leadingReal(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && isSpace(text[i])) ++i;
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading '+'.
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t start = i;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers but "." alone is not.
    size_t digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    // An exponent counts only when digits follow it: "2e" is the number 2.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead with a separate index, so i moves past the exponent only once a digit is
        // confirmed.
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j])) ++j;
            i = j;
        }
    }
    double value = 0.0;
    const char* first = text.data() + start;
    const char* last = text.data() + i;
    // from_chars refuses a leading '.', so give it a zero to stand on.
    std::string withZero;
    if (*first == '.') {
        withZero = "0" + std::string(first, last);
        // first and last now point into withZero, which therefore has to live until outOfRange()
        // has run.
        first = withZero.data();
        last = first + withZero.size();
    }
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars leaves value untouched on a range error, so without this step a huge number would
    // read as 0.
    if (result.ec == std::errc::result_out_of_range) value = outOfRange(first, last);
    return negative ? -value : value;
}

std::string NumberText::formatInteger(int64_t value) {
    // INT64_MIN needs 20 characters; to_chars adds no terminator, so the result is cut at
    // result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string NumberText::formatReal(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[400];  // DBL_MAX in fixed notation with six decimals fits
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string NumberText::formatNumber(double value) {
    // The 9.2e18 limit lies below 2^63, which keeps the cast in range. So 3.0 gives "3", 2.5 gives
    // "2.500000", and larger whole values go to formatReal().
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.2e18)
        return formatInteger(static_cast<int64_t>(value));
    return formatReal(value);
}

std::string NumberText::formatPrintf(const char* format, double value) {
    if (!format || !isOneRealConversion(format) || !cLocale()) return std::string();
    // This thread only, for the length of the call: the process locale stays as it is.
    const locale_t previous = uselocale(cLocale());
    std::string out(64, '\0');
    int n = std::snprintf(&out[0], out.size(), format, value);
    // snprintf returns the full length without the terminator, so a result equal to the buffer
    // size was already cut and needs a second pass with one byte more.
    if (n >= 0 && static_cast<size_t>(n) >= out.size()) {
        out.assign(static_cast<size_t>(n) + 1, '\0');
        n = std::snprintf(&out[0], out.size(), format, value);
    }
    // Has to run before returning, or this thread would stay in the C locale.
    uselocale(previous);
    // Drops the terminator and unused tail; an snprintf error leaves empty text.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

int NumberText::saturateToInt(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int64_t NumberText::truncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    // The literal rounds up to 2^63 as a double, which int64_t cannot hold, so equality must
    // saturate too.
    if (value >= 9223372036854775807.0) return INT64_MAX;
    if (value <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(value);
}

// Fills each "%d" in turn: "%d/%d" with only 3 gives "3/%d", and surplus values are ignored.
std::string NumberText::formatIntegers(const std::string& format, std::initializer_list<int64_t> values) {
    std::string out;
    const int64_t* next = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // A '%' at the very end has no partner character and is copied as it stands.
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
        } else if (format[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (format[i + 1] == 'd' && next != values.end()) {
            out += formatInteger(*next++);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}
