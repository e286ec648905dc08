/*
 * Reads a signed base-10 integer from text with 64-bit overflow detection. scan_integer scans once
 * and reports whether digits were found and whether the value fit. The three public readers differ
 * only in what they do with an out-of-range result, rejecting or clamping it, and in whether
 * leading white space is skipped.
 */
#include "board/number_text.h"

#include <algorithm>
#include <limits>

namespace quarvel {

namespace {

struct ScannedInteger {
    bool hasDigits;
    bool exact;  // false when the digits overflow 64 bits; value is then the bound
    std::int64_t value;
};

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

ScannedInteger scan_integer(std::string_view text, std::size_t i) {
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !is_digit(text[i])) return {false, true, 0};

    // The magnitude stays exact up to 2^63; anything larger is kept as 2^63 + 1.
    constexpr std::uint64_t LIMIT = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // A digit is accepted exactly only while magnitude * 10 + digit stays at most 2^63, tested
        // by division so nothing wraps; once the magnitude is 2^63 + 1 it stays there.
        magnitude = magnitude > (LIMIT - digit) / 10 ? LIMIT + 1 : magnitude * 10 + digit;
    }

    if (negative) {
        // Only a magnitude of exactly 2^63 fits when negative, so -9223372036854775808 reads
        // exactly as the int64 minimum.
        if (magnitude >= LIMIT)
            return {true, magnitude == LIMIT, std::numeric_limits<std::int64_t>::min()};
        return {true, true, -static_cast<std::int64_t>(magnitude)};
    }
    if (magnitude >= LIMIT) return {true, false, std::numeric_limits<std::int64_t>::max()};
    return {true, true, static_cast<std::int64_t>(magnitude)};
}

}  // namespace

std::optional<std::int64_t> parse_leading_integer(std::string_view word, std::int64_t minValue,
                                                  std::int64_t maxValue) {
    const ScannedInteger scanned = scan_integer(word, 0);
    // Rejects both overflow and range misses, so 99999999999999999999 fails even when maxValue is
    // the int64 maximum.
    if (!scanned.hasDigits || !scanned.exact) return std::nullopt;
    if (scanned.value < minValue || scanned.value > maxValue) return std::nullopt;
    return scanned.value;
}

std::optional<std::int64_t> parse_saturating_integer(std::string_view word, std::int64_t minValue,
                                                     std::int64_t maxValue) {
    const ScannedInteger scanned = scan_integer(word, 0);
    if (!scanned.hasDigits) return std::nullopt;
    return std::clamp(scanned.value, minValue, maxValue);
}

std::int64_t saturating_atoi(std::string_view text, std::int64_t minValue, std::int64_t maxValue) {
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i])) ++i;
    // Leading white space is skipped only here; the parse functions find no digit in it.
    return parse_saturating_integer(text.substr(i), minValue, maxValue).value_or(0);
}

}  // namespace quarvel
