// How many allocations the test program has made, to show what a piece of code allocates.
#pragma once

#include <cstddef>

size_t AllocationCount();
