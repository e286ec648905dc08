/*
 * Creates a POSIX thread whose stack size is set explicitly through a thread attribute object.
 */
#include "uci/large_stack_thread.h"

namespace quarvel {

int start_thread_with_stack(pthread_t& handle, std::size_t stackBytes, void* (*body)(void*), void* arg) {
    pthread_attr_t attributes;
    int error = pthread_attr_init(&attributes);
    if (error != 0) return error;
    error = pthread_attr_setstacksize(&attributes, stackBytes);
    if (error == 0) error = pthread_create(&handle, &attributes, body, arg);
    // The attributes are destroyed on every path past init. A thread already created does not
    // depend on them.
    pthread_attr_destroy(&attributes);
    return error;
}

}  // namespace quarvel
