#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// Number and boolean text for saves, settings and replies, independent of the process
// locale: a device set to German must still write "1.500000" and read it back.
class NumberText {
public:
    // The leading decimal integer after optional spaces and sign; 0 when there is none.
    // No hex, no exponent; saturates at the int64 range.
    static int64_t leadingInteger(const std::string& text);
    static int leadingInt(const std::string& text) { return saturateToInt(leadingInteger(text)); }

    // The leading decimal number ("12", "-3.5", ".5", "1e3") after optional spaces and sign;
    // 0 when there is none. "inf", "nan" and hex are not numbers; overflow saturates at the
    // largest finite double.
    static double leadingReal(const std::string& text);

    // "%d" and "%f" (six decimals) as the C locale prints them.
    static std::string formatInteger(int64_t value);
    static std::string formatReal(double value);
    // An integral value prints without a fraction, anything else as formatReal.
    static std::string formatNumber(double value);
    // A caller's printf format for one real ("%.1f", "%08.3f") printed in the C locale. A
    // format that is not exactly one f, e, g or a conversion (with "%%" allowed) prints "".
    static std::string formatPrintf(const char* format, double value);

    // A text format with integers from outside (a localised text): each "%d" takes the next
    // value in order and "%%" prints "%"; any other conversion, and a "%d" past the values,
    // prints literally, so a format never reads what it was not given.
    static std::string formatIntegers(const std::string& format, std::initializer_list<int64_t> values);

    static const char* formatBool(bool value) { return value ? "true" : "false"; }

    static int saturateToInt(int64_t value);
    // Truncates toward zero, saturating at the int64 range; NaN gives 0.
    static int64_t truncateToInt64(double value);
};
