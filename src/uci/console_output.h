#pragma once

#include <string>

namespace quarvel {

// Protocol text for the interface: written in one piece, then flushed, so that
// lines from the command thread and the search thread never mix.
void write_stdout(const std::string& text);

// Diagnostics: one piece on standard error, which is unbuffered.
void write_stderr(const std::string& text);

}  // namespace quarvel
