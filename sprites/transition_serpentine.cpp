// Transition types 18 to 23: the cells of an 8 x 8 tile in a path that snakes down from the
// top right (even types) or the top left (odd types).
#include "sprites/sprite.h"

#include "sprites/pattern_area.h"
#include "sprites/progress.h"

int qelSprite::DrawSerpentine(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height,
                              int width, int x0, int y0, int maskX, int maskY) {
    const int cellSize = m_transition <= 19 ? 20 : m_transition <= 21 ? 10 : 5;
    const bool startsRight = m_transition % 2 == 0;
    const int level = ProgressLevel(m_alpha, 64);
    int order[8][8];
    for (int v = 0; v < 8; ++v) {
        const bool leftward = (v % 2 == 0) == startsRight;
        for (int u = 0; u < 8; ++u)
            order[v][u] = 8 * v + (leftward ? 7 - u : u);
    }
    PixelWriter writer(*this, maskX, maskY, BlendPixelRedBlueMask());
    DrawOrderedCells(PatternArea{{src, srcPitch, dst, dstPitch, width, height}, x0, y0}, writer,
                     cellSize, order, level);
    return 1;
}
