#include "config/engine_config.h"

namespace quarvel {

// Constant-initialised, so every reader finds the defaults even during static start-up.
constinit EngineConfig g_config{};

}  // namespace quarvel
