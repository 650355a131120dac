// Transition types 12 to 17: horizontal blinds that fill each band from its bottom (12 to 14)
// or its top (15 to 17), decided once per row.
#include "sprites/sprite.h"

#include "sprites/pattern_area.h"
#include "sprites/progress.h"

int qelSprite::DrawBlinds(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height,
                          int width, int /*x0*/, int y0, int maskX, int maskY) {
    const int variant = (m_transition - 12) % 3;
    const int band = variant == 0 ? 30 : variant == 1 ? 20 : 10;
    const bool fromBottom = m_transition <= 14;
    const int level = ProgressLevel(m_alpha, band);
    PixelWriter writer(*this, maskX, maskY, BlendPixelRedBlueMask());
    // The bound is band - d, not band - 1 - d: the top two rows of a band filling from the
    // bottom stay undrawn until alpha reaches 1.
    DrawRows(PatternArea{{src, srcPitch, dst, dstPitch, width, height}, 0, y0}, writer, [&](int i) {
        const int d = FloorMod(static_cast<long long>(y0) + i, band);
        return fromBottom ? band - d < level : d < level;
    });
    return 1;
}
