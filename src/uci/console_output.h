#pragma once

#include <string>

namespace quarvel {

// From here on standard output holds the protocol only: the protocol writer keeps
// its own duplicate of descriptor 1, and descriptor 1 itself is pointed at standard
// error, so text that libraries print there (the tablebase library's warnings)
// cannot pass for a protocol line. Called once, before anything is written.
void protect_protocol_output();

// Protocol text for the interface: written in one piece, then flushed, so that
// lines from the command thread and the search thread never mix.
void write_stdout(const std::string& text);

// Protocol text that the next write_stdout flushes (long replies written line by line).
void write_stdout_unflushed(const std::string& text);

// Diagnostics: one piece on standard error, which is unbuffered.
void write_stderr(const std::string& text);

}  // namespace quarvel
