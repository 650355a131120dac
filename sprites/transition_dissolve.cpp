// Transition types 2 to 4: the ordered random dissolve through the sprite's own 4 x 4 order.
#include "sprites/sprite.h"

#include "sprites/pattern_area.h"
#include "sprites/progress.h"

int qelSprite::DrawDissolve(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height,
                            int width, int x0, int y0, int maskX, int maskY) {
    const int cellSize = m_transition == 2 ? 4 : m_transition == 3 ? 2 : 1;
    // The cells holding 0 are drawn from alpha 0 on, all of them from 15/16 on.
    const int level = ProgressLevel(m_alpha, 16);
    int order[4][4];
    for (int v = 0; v < 4; ++v) {
        for (int u = 0; u < 4; ++u)
            order[v][u] = m_ditherMatrix[u][v];
    }
    PixelWriter writer(*this, maskX, maskY, BlendPixelRedBlueMask());
    DrawOrderedCells(PatternArea{{src, srcPitch, dst, dstPitch, width, height}, x0, y0}, writer,
                     cellSize, order, level);
    return 1;
}
