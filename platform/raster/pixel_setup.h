// The pixel stage of one draw, worked out once from the state record: where pixels go, the
// depth test, the stage 0 colour operation, specular, and how colours become pixel bits.
#pragma once

#include "platform/core/pixels.h"
#include "platform/raster/formats.h"
#include "platform/raster/raster.h"
#include "platform/raster/small_triangle.h"
#include "platform/raster/texture_sampler.h"

#include <cstdint>

namespace plat::raster {

// The pixels a draw may touch: the viewport within every buffer; x1 and y1 exclusive.
struct Scissor {
    int x0, y0, x1, y1;
};

// One input of the stage 0 colour operation.
struct ColorArg {
    enum class Kind : uint8_t { Diffuse, Texture, Constant, Specular } kind = Kind::Diffuse;
    uint32_t constant[3] = {}; // Constant: r, g, b in 1 << kColorBits units
};

// The stage 0 colour operation with every case that does not need the texture or a product
// reduced to passing the diffuse colour on.
struct Combiner {
    enum class Op : uint8_t { Diffuse, Select, Modulate } op = Op::Diffuse;
    ColorArg a, b; // Select takes a
    bool usesTexture = false;
    bool usesSpecular = false;
};

struct PixelSetup {
    PixelBuffer* color = nullptr;
    ColorFormat format = ColorFormat::Unsupported;
    PixelBuffer* depth = nullptr; // null: no depth test
    DepthLayout depthLayout;
    bool depthWrite = false;
    // Bit 0 lets a nearer pixel pass, bit 1 an equal one, bit 2 a farther one.
    uint32_t depthPass = 0;
    // A channel value c (1 << kColorBits = 1.0) becomes (c * scale + offset) >> shift, where
    // offset comes from dither[y & 3][x & 3]: ordered dithering, or rounding slack.
    const uint32_t (*dither)[4] = nullptr;
    uint32_t scale[3] = {};
    int shift[3] = {};
    bool addSpecular = false;
    bool interpolateSpecular = false;
    Combiner combiner;
    TextureSampler sampler;
    bool minifyLinear = false;
    bool magnifyLinear = false;
    Scissor scissor{};
    SmallTriangleFunction smallTriangles = nullptr; // null: every triangle takes the rows
    // The tiles to mark where triangles write, or null: the targets' while their fill is known
    // (SetDrawn). The depth buffer's map, when of the colour buffer's size as it nearly always
    // is, takes the same marks at once (depthAlong), else marks of its own (depthApart).
    DrawnTiles* colorDrawn = nullptr;
    DrawnTiles* depthAlong = nullptr;
    DrawnTiles* depthApart = nullptr;

    // The pixels of the last constant colour the rasterizer drew, at each dither position:
    // the triangles of a draw, and the draws of one material, share one colour.
    struct ConstantPixels {
        // The colour's channels as given, bit for bit, and a word that stays non-zero until
        // the first colour.
        uint32_t color[4] = {0, 0, 0, ~0u};
        uint32_t pixel[4][4] = {}; // [y & 3][x & 3]
        // Each row over and over as 16-bit words, for eight pixels from any dither phase.
        uint16_t words[4][16] = {};
    };
    mutable ConstantPixels constantPixels;
};

// The maps of the tiles drawn in the targets, either null where their fill is not known.
inline void SetDrawn(PixelSetup& s, DrawnTiles* color, DrawnTiles* depth) {
    const bool along = color && depth && color->SameSize(*depth);
    s.colorDrawn = color;
    s.depthAlong = along ? depth : nullptr;
    s.depthApart = along ? nullptr : depth;
}

// Marks a triangle's box (inside the scissor) as drawn in the maps that the targets' known
// fills keep. Inline, with the marks, for the small triangles.
[[gnu::always_inline]] inline void MarkDrawn(const PixelSetup& s, const PixelBox& box) {
    if (s.colorDrawn)
        s.colorDrawn->Mark(box.left, box.top, box.right, box.bottom, s.depthAlong);
    if (s.depthApart)
        s.depthApart->Mark(box.left, box.top, box.right, box.bottom);
}

// Fills setup for a draw; false when nothing can be drawn.
bool PreparePixels(const State& state, const Targets& targets, PixelSetup& setup);

// Everything PreparePixels reads, kept to tell whether its last result still holds.
class PixelInputs {
public:
    bool Matches(const State& state, const Targets& targets) const;
    void Capture(const State& state, const Targets& targets);

private:
    // A buffer as the set-up sees it: where its record is, its size and its format.
    struct Shape {
        const PixelBuffer* buffer = nullptr;
        int width = 0, height = 0;
        DDPIXELFORMAT format{};
        bool Matches(const PixelBuffer* other) const;
        void Capture(const PixelBuffer* other);
    };

    static constexpr int kRenderStates = 6;
    static constexpr int kStageStates = 7;
    bool m_captured = false;
    DWORD m_renderStates[kRenderStates] = {};
    DWORD m_stageStates[kStageStates] = {};
    D3DVIEWPORT7 m_viewport{};
    Shape m_color, m_depth, m_texture;
};

} // namespace plat::raster
