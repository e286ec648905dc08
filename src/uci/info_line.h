#pragma once

#include <string>

#include "board/search_result.h"

namespace quarvel {

// "info depth D score cp S nodes N nps R time T pv m1 m2 ...\n" for a completed iteration.
std::string info_line_text(const SearchResult& result);

// The search's progress callback: the line above, written in one piece and flushed.
void print_info_line(const SearchResult& result);

}  // namespace quarvel
