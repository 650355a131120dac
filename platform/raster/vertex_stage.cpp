// Transform and lighting of one draw's vertices.
#include "platform/raster/vertex_stage.h"

#include "platform/raster/clipper.h"

#include <cstddef>
#include <cstring>
#include <iterator>

namespace plat::raster {

namespace {

// A value of a vertex's bytes, wherever it sits.
template <class T> T Read(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Rgb ReadColor(const uint8_t* p) {
    const D3DCOLOR c = Read<D3DCOLOR>(p);
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f,
            static_cast<float>((c >> 8) & 0xFF) / 255.0f, static_cast<float>(c & 0xFF) / 255.0f};
}

void Store(const Rgb& c, float out[3]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
}

// Where the vertex's colours sit in a ClipVertex: one copy fills both.
constexpr size_t kColorsOffset = offsetof(ClipVertex, diffuse);
static_assert(offsetof(ClipVertex, specular) == kColorsOffset + sizeof(ClipVertex::diffuse) &&
              sizeof(LitVertexMemo::colors) == 2 * sizeof(ClipVertex::diffuse));

// True, with the colours written to v, when the memo holds the words lighting reads from this
// vertex; words is the format's lightingWords, fixed while the memo holds.
template <int words> bool Recall(const LitVertexMemo& memo, const uint8_t* in, ClipVertex& v) {
    if (!memo.valid)
        return false;
    uint32_t difference = 0;
#pragma GCC unroll 5
    for (int i = 0; i < words; ++i)
        difference |= Read<uint32_t>(in + kPositionBytes + i * sizeof(uint32_t)) ^ memo.key[i];
    if (difference != 0)
        return false;
    std::memcpy(reinterpret_cast<unsigned char*>(&v) + kColorsOffset, memo.colors,
                sizeof memo.colors);
    return true;
}

// The colours of one vertex, its own or lit, kept in memo (when not null) for the vertices
// after it. Out of line, as the few vertices that need it are not worth the registers it
// would take from TransformFormat's loop.
[[gnu::noinline]] void Shade(const VertexSetup& s, const Lighting* lighting, LitVertexMemo* memo,
                             const uint8_t* in, ClipVertex& v) {
    const VertexLayout& layout = s.layout;
    const Rgb white{1.0f, 1.0f, 1.0f}, black{0.0f, 0.0f, 0.0f};
    Rgb diffuse = layout.diffuse >= 0 ? ReadColor(in + layout.diffuse) : white;
    Rgb specular = layout.specular >= 0 ? ReadColor(in + layout.specular) : black;
    if (lighting) {
        Vec3 n{0.0f, 0.0f, 0.0f};
        if (layout.normal >= 0) {
            n = TransformDirection(Read<Vec3>(in + layout.normal), s.normalMatrix);
            if (s.normalizeNormals)
                n = Normalize(n);
        }
        const Vec3 p = Read<Vec3>(in);
        const Float4 q = TransformPoint(Float4{p.x, p.y, p.z, 0.0f}, s.worldView);
        const Rgb vertexDiffuse = diffuse, vertexSpecular = specular;
        lighting->Light({q[0], q[1], q[2]}, n, vertexDiffuse, vertexSpecular, diffuse, specular);
    }
    Store(diffuse, v.diffuse);
    Store(specular, v.specular);
    if (!memo)
        return;
    std::memcpy(memo->key, in + kPositionBytes, layout.lightingWords * sizeof(uint32_t));
    std::memcpy(memo->colors, reinterpret_cast<const unsigned char*>(&v) + kColorsOffset,
                sizeof memo->colors);
    memo->valid = true;
}

// TransformVertices for a format with words lighting words, which the lit-vertex memo
// compares.
// The clip position from its linear part.
void SetPosition(const VertexSetup& s, Float4 linear, ClipVertex& v) {
    const Float4 c = linear + s.worldViewProjection.row[3];
    v.x = c[0];
    v.y = c[1];
    v.z = c[2];
    v.w = c[3];
    v.outcode = Outcode(c, s.guard);
}

template <int words>
void TransformFormat(const VertexSetup& s, const Lighting* lighting, LitVertexMemo* memo,
                     const uint8_t* in, DWORD count, ClipVertex* __restrict out,
                     Float4* __restrict linear) {
    const DWORD stride = s.layout.stride;
    const Matrix4& m = s.worldViewProjection;
    // Without texture coordinates a vertex reads its position's first two words and keeps
    // none of their bits: (0, 0).
    const bool hasTexCoords = s.texCoordOffset >= 0;
    const size_t texCoordOffset = hasTexCoords ? static_cast<size_t>(s.texCoordOffset) : 0;
    const uint64_t texCoordMask = hasTexCoords ? ~uint64_t{0} : 0;
    for (ClipVertex* v = out; v != out + count; ++v, ++linear, in += stride) {
        // With lighting words after it, the position and the first of them make 16 bytes
        // inside the vertex, read at once.
        Float4 p;
        if constexpr (words > 0)
            std::memcpy(&p, in, sizeof p);
        else
            p = Float4{Read<float>(in), Read<float>(in + 4), Read<float>(in + 8), 0.0f};
        *linear = LinearPart(p, m);
        SetPosition(s, *linear, *v);
        uint64_t uvBits;
        std::memcpy(&uvBits, in + texCoordOffset, sizeof uvBits);
        uvBits &= texCoordMask;
        float uv[2];
        std::memcpy(uv, &uvBits, sizeof uv);
        v->u = uv[0];
        v->v = uv[1];
        if (!memo || !Recall<words>(*memo, in, *v))
            Shade(s, lighting, memo, in, *v);
    }
}

} // namespace

void PrepareVertices(const State& state, DWORD vertexFormat, VertexSetup& s) {
    s.texCoordOffset = -1;
    s.layout = DecodeVertexFormat(vertexFormat);
    // The low word of the index picks the set; the high word holds generation flags, which
    // the pipeline does not offer.
    int set = static_cast<int>(state.textureStage[0][D3DTSS_TEXCOORDINDEX] & 0xFFFF);
    if (set < s.layout.texCoordSets)
        s.texCoordOffset = s.layout.texCoords + set * 2 * static_cast<int>(sizeof(float));
    s.lighting = state.renderState[D3DRENDERSTATE_LIGHTING] != 0;
    s.normalizeNormals = state.renderState[D3DRENDERSTATE_NORMALIZENORMALS] != 0;
    const float guardX =
        1.0f + 2.0f * kGuardBandPixels / static_cast<float>(state.viewport.dwWidth);
    const float guardY =
        1.0f + 2.0f * kGuardBandPixels / static_cast<float>(state.viewport.dwHeight);
    s.guard = Float4{guardX, guardX, guardY, guardY};
}

void TransformVertices(const VertexSetup& s, const Lighting* lighting, LitVertexMemo* memo,
                       const void* vertices, DWORD count, ClipVertex* out, Float4* linear) {
    using Transformer = void (*)(const VertexSetup&, const Lighting*, LitVertexMemo*,
                                 const uint8_t*, DWORD, ClipVertex*, Float4*);
    static constexpr Transformer kTransformers[] = {TransformFormat<0>, TransformFormat<1>,
                                                    TransformFormat<2>, TransformFormat<3>,
                                                    TransformFormat<4>, TransformFormat<5>};
    static_assert(std::size(kTransformers) == LitVertexMemo::kKeyWords + 1);
    kTransformers[s.layout.lightingWords](s, lighting, memo, static_cast<const uint8_t*>(vertices),
                                          count, out, linear);
}

void MoveVertices(const VertexSetup& s, const Float4* linear, DWORD count, ClipVertex* out) {
    for (DWORD i = 0; i < count; ++i)
        SetPosition(s, linear[i], out[i]);
}

} // namespace plat::raster
