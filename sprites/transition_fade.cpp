// Transition type 1: the uniform fade, every pixel blended with a weight from the alpha.
#include "sprites/sprite.h"

#include "sprites/pattern_area.h"
#include "sprites/progress.h"

namespace {

// Weights outside 0 to 255 (an alpha outside 0 to 1) count as the nearest end of the range.
int FadeWeight(double weight) {
    return std::clamp(TruncLevel(weight), 0, 255);
}

} // namespace

int qelSprite::DrawFade(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height,
                        int width, int maskX, int maskY) {
    PixelWriter writer(*this, maskX, maskY, BlendPixelRedBlueMask());
    PatternArea area{{src, srcPitch, dst, dstPitch, width, height}, 0, 0};
    if (!writer.HasMask()) {
        // Every weight blends, 0 and 255 included.
        const int weight = FadeWeight(static_cast<double>(m_alpha) * 255);
        ForEachRow(area, writer, [&](int, const WORD* s, WORD* d) {
            for (int j = 0; j < width; ++j) {
                if (!writer.IsKey(s[j]))
                    d[j] = writer.Blend(s[j], d[j], weight);
            }
        });
        return 1;
    }
    // Each mask byte m gives the weight trunc(m x alpha); a table spares the per-pixel product.
    int weights[256];
    for (int m = 0; m < 256; ++m)
        weights[m] = FadeWeight(m * static_cast<double>(m_alpha));
    ForEachRow(area, writer, [&](int, const WORD* s, WORD* d) {
        for (int j = 0; j < width; ++j) {
            const int weight = weights[writer.MaskByte(j)];
            if (weight == 0 || writer.IsKey(s[j]))
                continue;
            d[j] = weight == 255 ? s[j] : writer.Blend(s[j], d[j], weight);
        }
    });
    return 1;
}
