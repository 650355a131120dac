// Transition types 5 to 8: soft-edged wipes, the drawn region sweeping across the image with a
// 128-pixel dithered edge in front of it.
#include "sprites/sprite.h"

#include "display/display.h"
#include "sprites/pattern_area.h"
#include "sprites/progress.h"

#include <algorithm>

namespace {

constexpr int kRampLength = 128;

// Behind the edge (t < 0) everything is covered, in front of it the ramp decides, densest next
// to the covered region, and beyond it nothing is.
bool LowRuleCovers(const BYTE* ramp, long long t) {
    return t < 0 || (t < kRampLength && ramp[t] != 0);
}

// The exact complement of the low rule.
bool HighRuleCovers(const BYTE* ramp, long long t) {
    return t >= kRampLength || (t >= 0 && ramp[t] == 0);
}

// The span of one direction: the sprite's size, at most the display's.
int Span(const SurfaceEntry* entry, bool horizontal) {
    int span = entry ? (horizontal ? entry->width : entry->height) : 0;
    if (g_currentDisplay)
        span = std::min(span, horizontal ? g_currentDisplay->m_width : g_currentDisplay->m_height);
    return span;
}

int Offset(int origin, int edge) {
    return static_cast<int>(std::clamp(static_cast<long long>(origin) + edge,
                                       static_cast<long long>(-0x7FFFFFFF), 0x7FFFFFFFLL));
}

} // namespace

int qelSprite::DrawWipe(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height,
                        int width, int x0, int y0, int maskX, int maskY) {
    // The ramp thins in eight steps of 16 entries from full to one in eight.
    BYTE ramp[kRampLength];
    for (int t = 0; t < kRampLength; ++t)
        ramp[t] = static_cast<BYTE>((255 >> (t / 16)) & (1 << ((128 - t) % 8)));

    const double reach = -128.0 - Span(m_surface, m_transition == 5 || m_transition == 6);
    const double alpha = m_alpha;
    // P falls from 127 at alpha 0 to -span - 1 at alpha 1; Q rises the other way.
    const int p = TruncLevel(alpha * reach + 127);
    const int q = TruncLevel((1.0 - alpha) * reach + 127);
    switch (m_transition) {
    case 5:
        return WipeColumnsLow(ramp, src, srcPitch, dst, dstPitch, height, width, Offset(x0, p),
                              maskX, maskY);
    case 6:
        return WipeColumnsHigh(ramp, src, srcPitch, dst, dstPitch, height, width, Offset(x0, q),
                               maskX, maskY);
    case 7:
        return WipeRowsHigh(ramp, src, srcPitch, dst, dstPitch, height, width, Offset(y0, q), maskX,
                            maskY);
    case 8:
        return WipeRowsLow(ramp, src, srcPitch, dst, dstPitch, height, width, Offset(y0, p), maskX,
                           maskY);
    default:
        return 1;
    }
}

int qelSprite::WipeColumnsLow(const BYTE* ramp, const WORD* src, int srcPitch, WORD* dst,
                              int dstPitch, int height, int width, int offset, int maskX,
                              int maskY) {
    PixelWriter writer(*this, maskX, maskY, BlendPixelRedBlueMask());
    DrawColumns(PatternArea{{src, srcPitch, dst, dstPitch, width, height}, 0, 0}, writer,
                [&](int j) { return LowRuleCovers(ramp, static_cast<long long>(offset) + j); });
    return 1;
}

int qelSprite::WipeColumnsHigh(const BYTE* ramp, const WORD* src, int srcPitch, WORD* dst,
                               int dstPitch, int height, int width, int offset, int maskX,
                               int maskY) {
    PixelWriter writer(*this, maskX, maskY, BlendPixelRedBlueMask());
    DrawColumns(PatternArea{{src, srcPitch, dst, dstPitch, width, height}, 0, 0}, writer,
                [&](int j) { return HighRuleCovers(ramp, static_cast<long long>(offset) + j); });
    return 1;
}

int qelSprite::WipeRowsLow(const BYTE* ramp, const WORD* src, int srcPitch, WORD* dst, int dstPitch,
                           int height, int width, int offset, int maskX, int maskY) {
    PixelWriter writer(*this, maskX, maskY, BlendPixelRedBlueMask());
    DrawRows(PatternArea{{src, srcPitch, dst, dstPitch, width, height}, 0, 0}, writer,
             [&](int i) { return LowRuleCovers(ramp, static_cast<long long>(offset) + i); });
    return 1;
}

int qelSprite::WipeRowsHigh(const BYTE* ramp, const WORD* src, int srcPitch, WORD* dst,
                            int dstPitch, int height, int width, int offset, int maskX, int maskY) {
    PixelWriter writer(*this, maskX, maskY, BlendPixelRedBlueMask());
    DrawRows(PatternArea{{src, srcPitch, dst, dstPitch, width, height}, 0, 0}, writer,
             [&](int i) { return HighRuleCovers(ramp, static_cast<long long>(offset) + i); });
    return 1;
}
