// Transition types 9 to 11: the checkerboard, one colour of an 8 x 8 board after the other.
#include "sprites/sprite.h"

#include "sprites/pattern_area.h"
#include "sprites/progress.h"

int qelSprite::DrawCheckerboard(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height,
                                int width, int x0, int y0, int maskX, int maskY) {
    const int cellSize = m_transition == 9 ? 20 : m_transition == 10 ? 10 : 5;
    const int level = ProgressLevel(m_alpha, 64);
    // The cells of one colour row by row, then those of the other.
    int order[8][8];
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u)
            order[v][u] = ((u + v) % 2 == 0 ? 0 : 32) + 4 * v + u / 2;
    }
    PixelWriter writer(*this, maskX, maskY, BlendPixelRedBlueMask());
    DrawOrderedCells(PatternArea{{src, srcPitch, dst, dstPitch, width, height}, x0, y0}, writer,
                     cellSize, order, level);
    return 1;
}
