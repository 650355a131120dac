// Four 32-bit (eight 16-bit, two 64-bit) lanes of the fast paths: the SSE2 instructions where
// the processor has them, the same results in plain C++ elsewhere or when QEL_PORTABLE_LANES
// is defined. The operations keep the instructions' names and operand orders, so that a
// reader with the instruction set's manual finds each one.
//
// Types: Bits (integer lanes of any width), Floats (four floats), Doubles (two doubles).
#pragma once

#include "platform/core/lanes_portable.h"

#if defined(__SSE2__) && !defined(QEL_PORTABLE_LANES)
#include "platform/core/lanes_sse2.h"
#endif

namespace plat::lanes {

#if defined(__SSE2__) && !defined(QEL_PORTABLE_LANES)
using namespace sse2;
#else
using namespace portable;
#endif

} // namespace plat::lanes
