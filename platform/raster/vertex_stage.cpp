// Transform and lighting of one draw's vertices.
#include "platform/raster/vertex_stage.h"

#include "platform/raster/clipper.h"

#include <algorithm>
#include <cstring>

namespace plat::raster {

namespace {

Vec3 ReadVec3(const uint8_t* p) {
    Vec3 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Rgb ReadColor(const uint8_t* p) {
    D3DCOLOR c;
    std::memcpy(&c, p, sizeof c);
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f,
            static_cast<float>((c >> 8) & 0xFF) / 255.0f, static_cast<float>(c & 0xFF) / 255.0f};
}

void Store(const Rgb& c, float out[3]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
}

// The memo's key for a vertex: the words lighting reads from it, zero where the format has
// none (the format is fixed while the memo holds).
void MemoKey(const VertexLayout& layout, const uint8_t* in, uint32_t key[]) {
    for (int i = 0; i < LitVertexMemo::kKeyWords; ++i)
        key[i] = 0;
    if (layout.normal >= 0)
        std::memcpy(key, in + layout.normal, 3 * sizeof(float));
    if (layout.diffuse >= 0)
        std::memcpy(key + 3, in + layout.diffuse, sizeof(D3DCOLOR));
    if (layout.specular >= 0)
        std::memcpy(key + 4, in + layout.specular, sizeof(D3DCOLOR));
}

// True, with the colours written to v, when the memo holds this vertex's key; otherwise
// takes the key in for Remember.
bool Recall(LitVertexMemo& memo, const VertexLayout& layout, const uint8_t* in, ClipVertex& v) {
    uint32_t key[LitVertexMemo::kKeyWords];
    MemoKey(layout, in, key);
    const uint32_t difference = (key[0] ^ memo.key[0]) | (key[1] ^ memo.key[1]) |
                                (key[2] ^ memo.key[2]) | (key[3] ^ memo.key[3]) |
                                (key[4] ^ memo.key[4]);
    if (memo.valid && difference == 0) {
        std::copy(memo.colors, memo.colors + 3, v.diffuse);
        std::copy(memo.colors + 3, memo.colors + 6, v.specular);
        return true;
    }
    std::copy(key, key + LitVertexMemo::kKeyWords, memo.key);
    memo.valid = false;
    return false;
}

void Remember(LitVertexMemo& memo, const ClipVertex& v) {
    std::copy(v.diffuse, v.diffuse + 3, memo.colors);
    std::copy(v.specular, v.specular + 3, memo.colors + 3);
    memo.valid = true;
}

} // namespace

VertexSetup PrepareVertices(const State& state, DWORD vertexFormat) {
    VertexSetup s;
    s.layout = DecodeVertexFormat(vertexFormat);
    // The low word of the index picks the set; the high word holds generation flags, which
    // the pipeline does not offer.
    int set = static_cast<int>(state.textureStage[0][D3DTSS_TEXCOORDINDEX] & 0xFFFF);
    if (set < s.layout.texCoordSets)
        s.texCoordOffset = s.layout.texCoords + set * 2 * static_cast<int>(sizeof(float));
    s.lighting = state.renderState[D3DRENDERSTATE_LIGHTING] != 0;
    s.normalizeNormals = state.renderState[D3DRENDERSTATE_NORMALIZENORMALS] != 0;
    s.guardX = 1.0f + 2.0f * kGuardBandPixels / static_cast<float>(state.viewport.dwWidth);
    s.guardY = 1.0f + 2.0f * kGuardBandPixels / static_cast<float>(state.viewport.dwHeight);
    return s;
}

void SetMatrices(const State& state, VertexSetup& s) {
    s.worldView = Multiply(state.world, state.view);
    s.worldViewProjection = Multiply(s.worldView, state.projection);
}

void TransformVertices(const VertexSetup& s, const Lighting* lighting, LitVertexMemo* memo,
                       const void* vertices, DWORD count, ClipVertex* out) {
    const VertexLayout& layout = s.layout;
    const D3DMATRIX& m = s.worldViewProjection;
    const uint8_t* in = static_cast<const uint8_t*>(vertices);
    const Rgb white{1.0f, 1.0f, 1.0f}, black{0.0f, 0.0f, 0.0f};
    for (DWORD i = 0; i < count; ++i, in += layout.stride) {
        ClipVertex& v = out[i];
        Vec3 p = ReadVec3(in);
        v.x = p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41;
        v.y = p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42;
        v.z = p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43;
        v.w = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
        v.outcode = Outcode(v, s.guardX, s.guardY);

        if (!memo || !Recall(*memo, layout, in, v)) {
            Rgb diffuse = layout.diffuse >= 0 ? ReadColor(in + layout.diffuse) : white;
            Rgb specular = layout.specular >= 0 ? ReadColor(in + layout.specular) : black;
            if (lighting) {
                Vec3 n{0.0f, 0.0f, 0.0f};
                if (layout.normal >= 0) {
                    n = TransformDirection(ReadVec3(in + layout.normal), s.normalMatrix);
                    if (s.normalizeNormals)
                        n = Normalize(n);
                }
                Rgb vertexDiffuse = diffuse, vertexSpecular = specular;
                lighting->Light(TransformPoint(p, s.worldView), n, vertexDiffuse, vertexSpecular,
                                diffuse, specular);
            }
            Store(diffuse, v.diffuse);
            Store(specular, v.specular);
            if (memo)
                Remember(*memo, v);
        }

        float uv[2] = {0.0f, 0.0f};
        if (s.texCoordOffset >= 0)
            std::memcpy(uv, in + s.texCoordOffset, sizeof uv);
        v.u = uv[0];
        v.v = uv[1];
    }
}

} // namespace plat::raster
