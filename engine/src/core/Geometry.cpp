/*
 * Vector and rectangle arithmetic, and conversion of points, sizes and rectangles to and from
 * text. Parsing picks the numbers out of the text and ignores braces and other punctuation, so
 * "{1,2}" and "1 2" read alike. Writing gives nested braces with up to six significant digits,
 * independent of the locale.
 */
#include "engine/core/Geometry.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

// Unsigned angle in radians, from 0 to pi, the same for either order of arguments. A zero-length
// vector has no direction and gives 0 instead of a division by zero.
float angleBetween(const Vec2& a, const Vec2& b) {
    const float la = a.length(), lb = b.length();
    if (la == 0 || lb == 0) return 0;
    const float cosine = (a.x * b.x + a.y * b.y) / (la * lb);
    // Rounding can push the cosine of parallel vectors just past 1 or -1, where acos returns NaN,
    // hence the clamp.
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine)));
}

bool Rect::containsPoint(const Vec2& p) const {
    // All four edges belong to the rectangle: one spanning 0 to 10 contains x = 10.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersects(const Rect& o) const {
    // Disjoint only if there is a real gap on one axis, so rectangles that merely share an edge
    // intersect.
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
             o.getMaxY() < getMinY());
}

namespace {
// Numbers in order of appearance; locale-independent.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> out;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
            // Takes the whole run of number characters, which yields at most one number, so
            // numbers need a separator such as a comma or space.
            size_t j = i;
            while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == '-' || text[j] == '+' ||
                                       text[j] == '.' || text[j] == 'e' || text[j] == 'E'))
                ++j;
            std::string part = text.substr(i, j - i);
            // Manual C-locale parse: integer part, fraction, exponent.
            double sign = 1, value = 0, scale = 1;
            size_t k = 0;
            if (k < part.size() && (part[k] == '-' || part[k] == '+')) sign = part[k++] == '-' ? -1 : 1;
            bool digits = false;
            while (k < part.size() && part[k] >= '0' && part[k] <= '9') {
                value = value * 10 + (part[k++] - '0');
                digits = true;
            }
            if (k < part.size() && part[k] == '.') {
                ++k;
                while (k < part.size() && part[k] >= '0' && part[k] <= '9') {
                    scale /= 10;
                    // For "1.25", value goes from 1 to 1.2 (2 * 0.1) and then to 1.25 (5 * 0.01).
                    value += (part[k++] - '0') * scale;
                    digits = true;
                }
            }
            if (k < part.size() && (part[k] == 'e' || part[k] == 'E')) {
                ++k;
                int esign = 1, ev = 0;
                if (k < part.size() && (part[k] == '-' || part[k] == '+')) esign = part[k++] == '-' ? -1 : 1;
                while (k < part.size() && part[k] >= '0' && part[k] <= '9') ev = ev * 10 + (part[k++] - '0');
                // For "-1.5e2", value 1.5 becomes 150 here, and the sign is applied at the end to
                // give -150.
                value *= std::pow(10.0, esign * ev);
            }
            // A run without digits, such as a lone "-" or ".", adds nothing rather than a 0.
            if (digits) out.push_back(static_cast<float>(sign * value));
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

// As "%g" in the C locale (the conversion is specified as printf's), without the locale
// lookup and the stream machinery: sprites describe themselves with these on every draw.
char* appendNumber(char* out, char* end, float v) {
    // Six significant digits: 1234567 is written as "1.23457e+06". No terminating zero is written,
    // so callers work with the returned end.
    return std::to_chars(out, end, static_cast<double>(v), std::chars_format::general, 6).ptr;
}

// "{a,b}" into out; the end of what was written.
char* appendPair(char* out, char* end, float a, float b) {
    *out++ = '{';
    out = appendNumber(out, end, a);
    *out++ = ',';
    out = appendNumber(out, end, b);
    *out++ = '}';
    return out;
}

// Room for "{{a,b},{c,d}}" with four numbers of "%g" (at most 13 characters each).
constexpr size_t kPairRoom = 64;
}  // namespace

Vec2 parseVec2(const std::string& text) {
    // Numbers beyond the second are ignored; with fewer than two the result is the default vector,
    // not a half-filled one.
    auto n = numbersIn(text);
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2();
}

Size parseSize(const std::string& text) {
    auto n = numbersIn(text);
    return n.size() >= 2 ? Size(n[0], n[1]) : Size();
}

Rect parseRect(const std::string& text) {
    // All four numbers are needed; three or fewer give the default rectangle.
    auto n = numbersIn(text);
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

std::string toString(const Vec2& v) {
    char buf[kPairRoom];
    return std::string(buf, appendPair(buf, buf + sizeof buf, v.x, v.y));
}

std::string toString(const Size& s) {
    char buf[kPairRoom];
    return std::string(buf, appendPair(buf, buf + sizeof buf, s.width, s.height));
}

std::string toString(const Rect& r) {
    // At most 4 * 13 characters for the numbers and 9 for braces and commas, 61 in all, well
    // within the 128 here.
    char buf[2 * kPairRoom];
    char* const end = buf + sizeof buf;
    char* out = buf;
    *out++ = '{';
    out = appendPair(out, end, r.origin.x, r.origin.y);
    *out++ = ',';
    out = appendPair(out, end, r.size.width, r.size.height);
    *out++ = '}';
    return std::string(buf, out);
}

}  // namespace engine
