#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/engine_config.h"

namespace quarvel {

// One keyed field of an EngineConfig: its key and where its values lie in that record.
struct ConfigField {
    std::string name;
    std::int32_t* values;
    std::int32_t count;
};

// The 222 keyed fields of `config`, in the fixed order the rescale walks them.
std::vector<ConfigField> all_fields(EngineConfig& config);

}  // namespace quarvel
