// Transition types 24 to 31: staggered bricks, tall (variants 0 and 1) or wide (2 and 3),
// filling from one side.
#include "sprites/sprite.h"

#include "sprites/pattern_area.h"
#include "sprites/progress.h"

int qelSprite::DrawBricks(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height,
                          int width, int x0, int y0, int maskX, int maskY) {
    const int size = m_transition <= 27 ? 80 : 40;
    const int half = size / 2;
    const int variant = (m_transition - 24) & 3;
    const int level = ProgressLevel(m_alpha, size);
    // Like the blinds, the far side's bound is size - d: one line fewer at each level.
    const bool fromFar = variant == 1 || variant == 3;
    auto covered = [&](int d) { return fromFar ? size - d < level : d < level; };
    PixelWriter writer(*this, maskX, maskY, BlendPixelRedBlueMask());
    PatternArea area{{src, srcPitch, dst, dstPitch, width, height}, x0, y0};
    if (variant < 2) {
        // Two columns of bricks half wide; the left one (x mod size below half) is shifted down.
        DrawCells(area, writer, half, 2, [&](long long y, bool* cover) {
            cover[0] = covered(FloorMod(y + half, size));
            cover[1] = covered(FloorMod(y, size));
        });
    } else {
        // Rows of bricks half tall; the upper one (y mod size below half) is shifted right.
        DrawCells(area, writer, 1, size, [&](long long y, bool* cover) {
            const int shift = FloorMod(y, size) < half ? half : 0;
            for (int x = 0; x < size; ++x)
                cover[x] = covered((x + shift) % size);
        });
    }
    return 1;
}
