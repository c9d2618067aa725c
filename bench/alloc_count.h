// Counts the heap allocations made through operator new in the benchmark
// binary, so benchmarks can report how many a spawn or a frame costs.
#pragma once

#include <cstdint>

namespace alloc_count {

// Allocations through any form of operator new since the program started.
uint64_t Total();

}  // namespace alloc_count
