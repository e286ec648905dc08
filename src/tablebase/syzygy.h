#pragma once

#include <string>

namespace quarvel {

// Loads the tables of a folder list (';' or ':' between folders); when the
// list is empty or yields no table, brings the cache folder under the system
// temporary folder up to date with the compiled-in 3- and 4-piece files and
// loads that. True when this call loaded a non-empty set. Reports on stderr.
bool syzygy_init(const std::string& paths);

// The folder list as handed to the probing library: ':' between folders,
// empty names (leading, trailing or doubled separators) dropped.
std::string library_folder_list(const std::string& paths);

// Largest piece count of the loaded tables, 0 when none.
unsigned syzygy_max_pieces();

}  // namespace quarvel
