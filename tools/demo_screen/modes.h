// The transition modes by number, with names that tell them apart.
#pragma once

constexpr int kLastMode = 31;

// The name of mode 0 (none, the plain blit) to 31: the family and what sets the mode apart in
// it (cell size, direction, the side a band or brick fills from); null outside.
const char* ModeName(int mode);
