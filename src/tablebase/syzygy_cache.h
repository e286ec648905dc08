#pragma once

#include <string>

namespace quarvel {

// Brings the cache folder under the system temporary folder up to date with
// the compiled-in tables and returns its path; empty when the folder cannot
// be had (or is not safely ours). Writes one report line to stderr otherwise.
std::string extract_embedded_to_cache();

}  // namespace quarvel
