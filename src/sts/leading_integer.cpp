/*
 * Parses a leading decimal integer by hand, so that values too large for 64 bits saturate instead
 * of failing.
 */
#include "sts/leading_integer.h"

#include <cctype>
#include <limits>

namespace quarvel {

std::optional<std::int64_t> leading_integer(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    // LIMIT is one past the largest int64 value, which is the magnitude of the smallest one, so
    // "-9223372036854775808" reads exactly.
    constexpr std::uint64_t LIMIT = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + 1;
    std::uint64_t magnitude = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const std::uint64_t digit = static_cast<std::uint64_t>(text[i] - '0');
        // The check keeps magnitude*10+digit at or below LIMIT. Once the value clamps to LIMIT it
        // stays there, so extra digits never wrap.
        magnitude = magnitude > (LIMIT - digit) / 10 ? LIMIT : magnitude * 10 + digit;
    }
    if (negative) return magnitude >= LIMIT ? std::numeric_limits<std::int64_t>::min()
                                            : -static_cast<std::int64_t>(magnitude);
    // A positive magnitude of LIMIT is one too large for int64, so it maps to the maximum.
    return magnitude >= LIMIT ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(magnitude);
}

}  // namespace quarvel
