// The engine-process helper of the front-end tests, built into this binary too.
#include "uci/engine_process.cpp"
