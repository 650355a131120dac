// ShuffleDitherMatrix: each sprite's own dissolve order, a random permutation of 0 to 15 drawn
// from the process-wide generator.
#include "sprites/sprite.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void qelSprite::ShuffleDitherMatrix() {
    int pool[16];
    for (int n = 0; n < 16; ++n)
        pool[n] = n;
    for (int i = 0; i < 16; ++i) {
        const int r = rand();
        // rand() reaches 32767, which would name the entry behind the last one without the
        // limit 15 - i.
        const int k = std::min(static_cast<int>((r * (1.0 / 32767)) * (16 - i)), 15 - i);
        // Cells fill row by row from the top, each row from left to right.
        m_ditherMatrix[i % 4][i / 4] = pool[k];
        std::memmove(pool + k, pool + k + 1, (15 - i - k) * sizeof(int));
    }
}
