// The transition modes by number, with the names of their families.
#pragma once

constexpr int kLastMode = 31;

// The family of mode 0 (none, the plain blit) to 31; null outside.
const char* ModeFamily(int mode);
