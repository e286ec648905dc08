#include "uci/console_output.h"

#include <cstdio>

namespace quarvel {

// fwrite holds the stream's lock for the whole call, which keeps a line whole
// even when another thread writes at the same moment.
void write_stdout(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void write_stderr(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace quarvel
