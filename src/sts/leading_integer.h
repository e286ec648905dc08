#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quarvel {

// Leading white space, an optional sign, then decimal digits; whatever follows is
// ignored ("12abc" reads 12). Empty when no digit comes; values beyond 64 bits
// saturate, so a caller can still tell that they lie outside its own range.
std::optional<std::int64_t> leading_integer(std::string_view text);

}  // namespace quarvel
