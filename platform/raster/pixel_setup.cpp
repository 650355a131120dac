// The pixel stage's set-up from the state record.
#include "platform/raster/pixel_setup.h"

#include "platform/raster/same_bytes.h"

#include <algorithm>
#include <iterator>

namespace plat::raster {

namespace {

// The 4 x 4 ordered-dither matrix: each of 16 thresholds once in every 4 x 4 block.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Offsets that Pack adds to a scaled channel before shifting it down, indexed by dither row and
// column.
struct OffsetTables {
    uint32_t ordered[4][4]; // (threshold + 1/2) / 16 of an output step
    uint32_t slack[4][4];   // under 1/256 of an 8-bit step: rounding noise never truncates down
    OffsetTables() {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // One output step is 1 << kColorBits, so threshold 0 gives 1/32 of a step and 15
                // gives 31/32. Staying below a whole step keeps a full channel from carrying into
                // the next one.
                ordered[y][x] = static_cast<uint32_t>(2 * kBayer[y][x] + 1) << (kColorBits - 5);
                // The same at every position, so undithered output shows no pattern.
                slack[y][x] = 255u << (kColorBits - 16);
            }
    }
};

// Built on the first call and kept until the program ends, because each PixelSetup holds a pointer
// into these tables.
const OffsetTables& Offsets() {
    static const OffsetTables tables;
    return tables;
}

int ChannelBits(ColorFormat format, int channel) {
    switch (format) {
    case ColorFormat::Rgb565:
        return channel == 1 ? 6 : 5;
    case ColorFormat::Rgb555:
        return 5;
    default:
        return 8;
    }
}

ColorArg Constant(D3DCOLOR color) {
    ColorArg arg;
    arg.kind = ColorArg::Kind::Constant;
    arg.constant[0] = Widen8((color >> 16) & 0xFF);
    arg.constant[1] = Widen8((color >> 8) & 0xFF);
    arg.constant[2] = Widen8(color & 0xFF);
    return arg;
}

// Compares with Widen8(255), which is exactly 1.0, so multiplying by such an argument changes
// nothing.
bool IsWhite(const ColorArg& arg) {
    return arg.kind == ColorArg::Kind::Constant &&
           std::all_of(arg.constant, arg.constant + 3, [](uint32_t c) { return c == Widen8(255); });
}

ColorArg Resolve(DWORD arg, bool hasTexture, D3DCOLOR factor) {
    ColorArg out;
    switch (arg) {
    case D3DTA_TEXTURE:
        // Without a texture the stage reads opaque white.
        if (!hasTexture)
            return Constant(0xFFFFFFFF);
        out.kind = ColorArg::Kind::Texture;
        return out;
    case D3DTA_TFACTOR:
        return Constant(factor);
    case D3DTA_SPECULAR:
        out.kind = ColorArg::Kind::Specular;
        return out;
    default: // D3DTA_DIFFUSE, D3DTA_CURRENT: stage 0 has only the diffuse colour before it
        return out;
    }
}

bool Uses(const ColorArg& arg, ColorArg::Kind kind) {
    return arg.kind == kind;
}

// Reduces the stage to the simplest equal operation. A default Combiner passes the diffuse colour
// through, and both a disabled stage and a plain selection of diffuse end up as one.
Combiner MakeCombiner(const DWORD* stage, bool hasTexture, D3DCOLOR factor) {
    Combiner c;
    ColorArg a = Resolve(stage[D3DTSS_COLORARG1], hasTexture, factor);
    ColorArg b = Resolve(stage[D3DTSS_COLORARG2], hasTexture, factor);
    switch (stage[D3DTSS_COLOROP]) {
    case D3DTOP_SELECTARG1:
        c.op = Combiner::Op::Select;
        c.a = a;
        break;
    case D3DTOP_SELECTARG2:
        c.op = Combiner::Op::Select;
        c.a = b;
        break;
    case D3DTOP_MODULATE:
        c.op = Combiner::Op::Modulate;
        c.a = a;
        c.b = b;
        // Modulating texture by diffuse with no texture bound gives white times diffuse, which
        // becomes a selection of diffuse and then the default Combiner.
        if (IsWhite(a)) {
            c.op = Combiner::Op::Select;
            c.a = b;
        } else if (IsWhite(b)) {
            c.op = Combiner::Op::Select;
        }
        break;
    default: // D3DTOP_DISABLE
        return c;
    }
    if (c.op == Combiner::Op::Select && c.a.kind == ColorArg::Kind::Diffuse)
        return Combiner{};
    // After a reduction to Select, c.b may still hold an argument that no longer counts, so b is
    // consulted only for Modulate.
    bool both = c.op == Combiner::Op::Modulate;
    c.usesTexture =
        Uses(c.a, ColorArg::Kind::Texture) || (both && Uses(c.b, ColorArg::Kind::Texture));
    c.usesSpecular =
        Uses(c.a, ColorArg::Kind::Specular) || (both && Uses(c.b, ColorArg::Kind::Specular));
    return c;
}

// The states PreparePixels reads; PixelInputs compares exactly these.
constexpr D3DRENDERSTATETYPE kPixelRenderStates[] = {
    D3DRENDERSTATE_ZENABLE,      D3DRENDERSTATE_ZWRITEENABLE,  D3DRENDERSTATE_ZFUNC,
    D3DRENDERSTATE_DITHERENABLE, D3DRENDERSTATE_TEXTUREFACTOR, D3DRENDERSTATE_SPECULARENABLE};
// Stage 0 states, in the order m_stageStates keeps them. A state newly read by PreparePixels must
// be added here, or a change to it would go unnoticed; the assertion in Capture checks only the
// count.
constexpr D3DTEXTURESTAGESTATETYPE kPixelStageStates[] = {
    D3DTSS_COLOROP,  D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ADDRESSU,
    D3DTSS_ADDRESSV, D3DTSS_MINFILTER, D3DTSS_MAGFILTER};

} // namespace

// The same buffer object can change size or format, so the pointer alone is not enough. Two null
// buffers match, and pixel contents are not compared.
bool PixelInputs::Shape::Matches(const PixelBuffer* other) const {
    if (other != buffer)
        return false;
    return !other ||
           (other->width == width && other->height == height && SameBytes(other->format, format));
}

// For null the old size and format remain, which does no harm because Matches returns before
// reading them.
void PixelInputs::Shape::Capture(const PixelBuffer* other) {
    buffer = other;
    if (other) {
        width = other->width;
        height = other->height;
        format = other->format;
    }
}

// Until the first Capture nothing matches, since the stored values mean nothing yet.
bool PixelInputs::Matches(const State& state, const Targets& targets) const {
    if (!m_captured)
        return false;
    for (int i = 0; i < kRenderStates; ++i)
        if (state.renderState[kPixelRenderStates[i]] != m_renderStates[i])
            return false;
    for (int i = 0; i < kStageStates; ++i)
        if (state.textureStage[0][kPixelStageStates[i]] != m_stageStates[i])
            return false;
    return SameBytes(state.viewport, m_viewport) && m_color.Matches(targets.ColorPixels()) &&
           m_depth.Matches(targets.DepthPixels()) && m_texture.Matches(targets.TexturePixels());
}

void PixelInputs::Capture(const State& state, const Targets& targets) {
    static_assert(std::size(kPixelRenderStates) == kRenderStates);
    static_assert(std::size(kPixelStageStates) == kStageStates);
    m_captured = true;
    for (int i = 0; i < kRenderStates; ++i)
        m_renderStates[i] = state.renderState[kPixelRenderStates[i]];
    for (int i = 0; i < kStageStates; ++i)
        m_stageStates[i] = state.textureStage[0][kPixelStageStates[i]];
    m_viewport = state.viewport;
    m_color.Capture(targets.ColorPixels());
    m_depth.Capture(targets.DepthPixels());
    m_texture.Capture(targets.TexturePixels());
}

// Needs a colour buffer, which is read without a null test. On false there is no pixel to draw and
// s is only partly filled, so it must not be used.
bool PreparePixels(const State& state, const Targets& targets, PixelSetup& s) {
    const DWORD* rs = state.renderState;
    const DWORD* stage = state.textureStage[0];
    PixelBuffer* color = targets.ColorPixels();
    PixelBuffer* depth = targets.DepthPixels();
    s.color = color;
    s.format = ColorFormatOf(color->format);

    // Sums are made in 64 bits so that a large origin plus width cannot wrap. An x of 600 and a
    // width of 100 on a 640-pixel buffer end at 640.
    int64_t x0 = state.viewport.dwX, y0 = state.viewport.dwY;
    int64_t x1 = std::min<int64_t>(x0 + state.viewport.dwWidth, color->width);
    int64_t y1 = std::min<int64_t>(y0 + state.viewport.dwHeight, color->height);

    // A null depth means no depth test. The other depth fields are set only alongside a buffer, so
    // they have meaning only when this is not null.
    s.depth = nullptr;
    if (rs[D3DRENDERSTATE_ZENABLE] != D3DZB_FALSE && depth &&
        DescribeDepth(depth->format, s.depthLayout)) {
        s.depth = depth;
        s.depthWrite = rs[D3DRENDERSTATE_ZWRITEENABLE] != 0;
        // D3DCMP_NEVER .. D3DCMP_ALWAYS are 1 .. 8, and one less is exactly the set of
        // relations (nearer 1, equal 2, farther 4) that pass.
        DWORD func = rs[D3DRENDERSTATE_ZFUNC];
        // D3DCMP_LESSEQUAL is 4 and becomes 3, nearer plus equal. A value outside the range
        // becomes 0, which passes nothing.
        s.depthPass = func >= D3DCMP_NEVER && func <= D3DCMP_ALWAYS ? func - 1 : 0;
        // The depth buffer may be smaller than the colour buffer, and the scissor has to stay
        // inside both.
        x1 = std::min<int64_t>(x1, depth->width);
        y1 = std::min<int64_t>(y1, depth->height);
    }
    if (x0 >= x1 || y0 >= y1)
        return false;
    s.scissor = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                 static_cast<int>(y1)};

    // Dithering applies to 16-bit targets; 8-bit channels are written exactly.
    bool dither = rs[D3DRENDERSTATE_DITHERENABLE] != 0 && s.format != ColorFormat::Xrgb8888;
    s.dither = dither ? Offsets().ordered : Offsets().slack;
    // Without dither a channel is scaled to 8 bits and its low bits are cut off: 200 in a 5-bit
    // channel gives 25. With dither it is scaled to the channel's own range, 24.31 here, and the
    // offset lifts 5 of the 16 positions to 25 and leaves the others at 24.
    for (int i = 0; i < 3; ++i) {
        int bits = ChannelBits(s.format, i);
        s.scale[i] = dither ? (1u << bits) - 1 : 255u;
        s.shift[i] = dither ? kColorBits : kColorBits + 8 - bits;
    }

    s.combiner = MakeCombiner(stage, targets.texture != nullptr, rs[D3DRENDERSTATE_TEXTUREFACTOR]);
    s.addSpecular = rs[D3DRENDERSTATE_SPECULARENABLE] != 0;
    // Specular is needed when it is added at the end or when the combiner takes it as an argument.
    s.interpolateSpecular = s.addSpecular || s.combiner.usesSpecular;
    // Resolve yields a texture argument only when a texture is present, so TexturePixels is not
    // null here. Otherwise the sampler and filter fields are left as they were.
    if (s.combiner.usesTexture) {
        s.sampler.Bind(*targets.TexturePixels(), stage[D3DTSS_ADDRESSU], stage[D3DTSS_ADDRESSV]);
        s.minifyLinear = stage[D3DTSS_MINFILTER] != D3DTFN_POINT;
        s.magnifyLinear = stage[D3DTSS_MAGFILTER] != D3DTFG_POINT;
    }
    // Takes the set-up itself as input, so it comes after the other fields are filled.
    s.smallTriangles = SmallTrianglesFor(s);
    return true;
}

} // namespace plat::raster
