// The reference model, written from the rules as stated, one pixel at a time.
#include "tests/sprites/blits/reference_model.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Works out, one pixel at a time, the target image a blit should leave, and lists where another
// image departs from it. ModelOf copies a sprite's state into plain values, and ModelBlit walks
// the source rectangle with them. Type 1 sends each pixel to FadePixel; type 0, and pixels that
// ModelCovers accepts for other types, go to CoveredPixel. Both use ModelBlend for partial
// weights.
int Shift(DWORD mask) {
    int shift = 0;
    // The mask needs a set bit, or the loop never ends; 0x07E0 gives 5.
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

DWORD BlendChannel(WORD s, WORD d, int k, DWORD mask) {
    int shift = Shift(mask);
    DWORD cs = (s & mask) >> shift;
    DWORD cd = (d & mask) >> shift;
    // The weights add up to 31 but the divisor is 32, so even 31 over 31 gives 961 / 32 = 30.
    return ((cs * k + cd * (31 - k)) / 32) << shift;
}

int Trunc(double value) {
    return static_cast<int>(std::trunc(value));
}

// The edge ramp of the wipes.
bool Ramp(int t) {
    // Needs t from 0 to 127. Every 16 steps drop one more high bit of 255: t = 16 tests bit 0 of
    // 127 and passes, t = 17 tests bit 7 and fails.
    return ((255 >> (t / 16)) & (1 << ((128 - t) % 8))) != 0;
}
bool LowRule(int t) {
    return t < 0 || (t <= 127 && Ramp(t));
}
// The exact complement of LowRule for every t.
bool HighRule(int t) {
    return t >= 128 || (t >= 0 && !Ramp(t));
}

WORD CoveredPixel(const ModelSprite& sprite, WORD s, WORD d, int x, int y) {
    if (sprite.colorKeyed && s == sprite.key)
        return d;
    if (!sprite.mask)
        return s;
    int m = sprite.mask->At(x, y);
    if (m == 0)
        return d;
    // Full weight copies the source, since blending with k = 31 would still darken it.
    return m == 255 ? s : ModelBlend(s, d, m);
}

WORD FadePixel(const ModelSprite& sprite, WORD s, WORD d, int x, int y) {
    if (!sprite.mask) {
        // Without a mask, weights 0 and 255 are blended too, so alpha 0 still darkens the
        // destination.
        int w = std::clamp(Trunc(sprite.alpha * 255.0), 0, 255);
        return sprite.colorKeyed && s == sprite.key ? d : ModelBlend(s, d, w);
    }
    int w = std::clamp(Trunc(sprite.mask->At(x, y) * static_cast<double>(sprite.alpha)), 0, 255);
    if (w == 0 || (sprite.colorKeyed && s == sprite.key))
        return d;
    return w == 255 ? s : ModelBlend(s, d, w);
}

} // namespace

WORD ModelBlend(WORD source, WORD destination, int weight, const Layout& layout) {
    int k = weight >> 3;
    return static_cast<WORD>(BlendChannel(source, destination, k, layout.red) |
                             BlendChannel(source, destination, k, layout.green) |
                             BlendChannel(source, destination, k, layout.blue));
}

ModelSprite ModelOf(const qelSprite& sprite) {
    ModelSprite model;
    model.type = sprite.m_transition;
    model.alpha = sprite.m_alpha;
    model.colorKeyed = sprite.m_colorKeyed;
    model.key = static_cast<WORD>(sprite.m_surface->colorKey);
    // A null result, from no mask or one of another class, is modelled as unmasked.
    model.mask = dynamic_cast<const TestMask*>(sprite.m_mask);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            model.matrix[u][v] = sprite.m_ditherMatrix[u][v];
    model.width = sprite.m_surface->width;
    model.height = sprite.m_surface->height;
    return model;
}

bool ModelCovers(const ModelSprite& sprite, int x, int y) {
    const int type = sprite.type;
    const double a = sprite.alpha;
    if (type >= 2 && type <= 4) {
        int c = type == 2 ? 4 : type == 3 ? 2 : 1;
        return sprite.matrix[(x / c) % 4][(y / c) % 4] <= Trunc(a * 16);
    }
    if (type >= 5 && type <= 8) {
        bool horizontal = type <= 6;
        int span = horizontal ? std::min(sprite.width, sprite.displayWidth)
                              : std::min(sprite.height, sprite.displayHeight);
        // At alpha 0, p is 127 and the first line already fails the ramp, so nothing is drawn; at
        // alpha 1 it is -1 - span, which puts the whole span below 0. The high wipes run the same
        // range backwards through q.
        int p = Trunc(a * (-128 - span) + 127);
        int q = Trunc((1 - a) * (-128 - span) + 127);
        switch (type) {
        case 5:
            return LowRule(x + p);
        case 6:
            return HighRule(x + q);
        case 7:
            return HighRule(y + q);
        default:
            return LowRule(y + p);
        }
    }
    if ((type >= 9 && type <= 11) || (type >= 18 && type <= 23)) {
        int c = type == 9 || type == 18 || type == 19    ? 20
                : type == 10 || type == 20 || type == 21 ? 10
                                                         : 5;
        int u = (x / c) % 8;
        int v = (y / c) % 8;
        int order;
        if (type <= 11) {
            // Cells with u + v even take orders 0 to 31, four to a row, and the others follow from
            // 32: u = 3, v = 1 gives 5, u = 2, v = 1 gives 37.
            order = (u + v) % 2 == 0 ? 4 * v + u / 2 : 32 + 4 * v + u / 2;
        } else {
            bool fromRight = type % 2 == 0;
            // The rows are filled in a serpentine. Even types start row 0 at the right, so u = 7
            // has order 0, and row 1 then runs from the left.
            int k = (v % 2 == 0) == fromRight ? 7 - u : u;
            order = 8 * v + k;
        }
        return order <= Trunc(a * 64);
    }
    if (type >= 12 && type <= 17) {
        int band = (type == 12 || type == 15) ? 30 : (type == 13 || type == 16) ? 20 : 10;
        int level = Trunc(a * band);
        int d = y % band;
        // The first three types fill each band from the bottom. The strict test on band - d, which
        // is at least 1, means level 1 still draws nothing there, while d < level draws one row.
        return type <= 14 ? band - d < level : d < level;
    }
    if (type >= 24 && type <= 31) {
        int s = type <= 27 ? 80 : 40;
        int h = s / 2;
        int n = (type - 24) % 4;
        int level = Trunc(a * s);
        // One half of each brick is shifted by h along the filling direction. For type 24 at alpha
        // 0.5, level is 40: at y = 10, x = 10 gives d = 50 and stays uncovered, x = 50 gives d =
        // 10 and is covered.
        int d = n < 2 ? (y + (x % s < h ? h : 0)) % s : (x + (y % s < h ? h : 0)) % s;
        return n % 2 == 0 ? d < level : s - d < level;
    }
    return false;
}

Image ModelBlit(const Image& target, const Image& source, const ModelSprite& sprite,
                const RECT& destRect, const RECT& srcRect) {
    Image result = target;
    for (int i = 0; i < srcRect.bottom - srcRect.top; ++i) {
        for (int j = 0; j < srcRect.right - srcRect.left; ++j) {
            int x = srcRect.left + j;
            int y = srcRect.top + i;
            WORD s = source.At(x, y);
            // Only the corner of destRect counts. The pattern is looked up by x and y in the
            // source, so it moves with the image.
            WORD& d = result.At(destRect.left + j, destRect.top + i);
            if (sprite.type == 1)
                d = FadePixel(sprite, s, d, x, y);
            else if (sprite.type == 0 || ModelCovers(sprite, x, y))
                d = CoveredPixel(sprite, s, d, x, y);
        }
    }
    return result;
}

std::string Differences(const Image& expected, const Image& actual) {
    std::ostringstream out;
    if (expected.width != actual.width || expected.height != actual.height)
        return "size differs";
    int shown = 0;
    int total = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            if (expected.At(x, y) == actual.At(x, y))
                continue;
            // Only eight pixels are listed, but the count goes on.
            if (shown++ < 8)
                out << " (" << x << "," << y << ") expected 0x" << std::hex << expected.At(x, y)
                    << " actual 0x" << actual.At(x, y) << std::dec;
            ++total;
        }
    }
    out << " — " << total << " pixels differ";
    return out.str();
}
