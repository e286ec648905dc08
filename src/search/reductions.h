#pragma once

namespace quarvel {

// Depth taken off the null-move search below a node of depth d.
int null_move_reduction(int d);

// Late-move reduction of the n-th searched move (n counts the move itself) at depth d,
// by the formula lmr_dynamic_enabled selects (the logarithmic one is never negative).
int late_move_reduction(int d, int n);

// Natural logarithms of 0..255 and 0..MAX_PLY-1 (entry 0 is 0).
double ln_move(int n);
double ln_depth(int d);

}  // namespace quarvel
