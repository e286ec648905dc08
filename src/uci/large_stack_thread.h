#pragma once

#include <pthread.h>

#include <cstddef>

namespace quarvel {

// Starts `body(arg)` on a new thread whose stack holds `stackBytes`, whatever the
// shell's stack limit says. Returns 0, or the error number when no thread started.
int start_thread_with_stack(pthread_t& handle, std::size_t stackBytes, void* (*body)(void*), void* arg);

}  // namespace quarvel
