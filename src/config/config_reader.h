#pragma once

#include <string>

#include "config/engine_config.h"

namespace quarvel {

// Looked up in the working directory. Built at run time from its parts.
inline const std::string DEFAULT_CONFIG_FILE = std::string("Quarvel") + "047" + ".cfg";

// Reads key/value entries from `path` into `config`, reporting on standard error.
// False only when the file cannot be opened (then nothing is written or changed).
bool load_config(const std::string& path, EngineConfig& config);

// Brings every centipawn-valued field to the scale where the pawn is worth 100.
void rescale_to_pawn_100(EngineConfig& config);

}  // namespace quarvel
