#pragma once

namespace quarvel::testing {

// Number of operator new calls so far in this test binary.
long allocation_count();

}  // namespace quarvel::testing
