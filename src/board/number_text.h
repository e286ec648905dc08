#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quarvel {

// A base-10 integer at the start of a command word: an optional sign, then digits;
// whatever follows the digits is ignored ("500ms" reads 500). Empty when no digit
// starts the word or when the value lies outside [minValue, maxValue].
std::optional<std::int64_t> parse_leading_integer(std::string_view word, std::int64_t minValue,
                                                  std::int64_t maxValue);

// The same reading, but a value outside [minValue, maxValue] becomes the nearest
// bound; empty only when no digit starts the word.
std::optional<std::int64_t> parse_saturating_integer(std::string_view word, std::int64_t minValue,
                                                     std::int64_t maxValue);

// Reads like atoi (leading white space, an optional sign, digits; no digit gives 0),
// but a value outside [minValue, maxValue] becomes the nearest bound instead of
// being undefined.
std::int64_t saturating_atoi(std::string_view text, std::int64_t minValue, std::int64_t maxValue);

}  // namespace quarvel
