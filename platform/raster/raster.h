// The software fixed-function pipeline behind Direct3D: whole state records in, pixels out.
// The Direct3D front-end validates every argument and keeps the state; this layer trusts
// its input record but never writes outside the buffers it is given.
//
// The stages of a draw, in order, and the files of each (pipeline.cpp runs them):
//   skip      repeat_draw       a draw that repeats the last one on unwritten buffers
//   set-up    draw_cache        set-up kept from draw to draw while its inputs hold
//             pixel_setup       the pixel stage from the state record; formats, depth_test
//   vertices  vertex_stage      transform to clip space; lighting, vertex_format, vector_math
//   triangles triangle_stage    culling, clipping (clipper, clip_vertex), projection and
//                               snapping to screen_vertex
//   pixels    rasterizer        set-up and scan conversion with the top-left rule; planes,
//                               triangle_bounds, pixel_pack, texture_sampler; small_triangle
//                               for the particles' few-pixel triangles
//   clears    clear             colour and depth, and what is known of their fills
// Limits and precisions are in raster_config.h; same_bytes.h compares the caches' inputs.
#pragma once

#include <d3d.h>

#include "platform/core/pixels.h"
#include "platform/core/surface_write.h"
#include "platform/raster/clip_vertex.h"
#include "platform/raster/raster_config.h"
#include "platform/raster/vector_math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat::raster {

// Everything a draw depends on, as the front-end keeps it.
struct State {
    DWORD renderState[kRenderStateSlots];                           // by D3DRENDERSTATETYPE
    DWORD textureStage[kMaxTextureStages][kTextureStageStateSlots]; // by D3DTEXTURESTAGESTATETYPE
    D3DMATRIX world;
    D3DMATRIX view;
    D3DMATRIX projection;
    D3DVIEWPORT7 viewport; // inside the colour buffer
    D3DMATERIAL7 material;
    D3DLIGHT7 lights[kMaxActiveLights]; // the enabled lights, valid ones only
    int lightCount;
};

// The memory a draw reads and writes: a colour buffer that SupportsColorFormat accepts, a
// depth buffer that SupportsDepthBuffer accepts or none, the stage 0 texture or none. The
// writes are the caller's, open for the whole draw or clear; what they know of the pixels
// the pipeline keeps up to date.
struct Targets {
    SurfaceWrite* color = nullptr;
    SurfaceWrite* depth = nullptr;
    SurfaceMemory* texture = nullptr;

    PixelBuffer* ColorPixels() const { return color ? &color->Pixels() : nullptr; }
    PixelBuffer* DepthPixels() const { return depth ? &depth->Pixels() : nullptr; }
    const PixelBuffer* TexturePixels() const { return texture ? &texture->Pixels() : nullptr; }
};

// The surfaces of a draw before it begins: the pipeline opens the writes of Targets only for a
// draw it carries out, so that a left-out repeat costs no write.
struct Surfaces {
    SurfaceMemory* color = nullptr;
    SurfaceMemory* depth = nullptr;
    SurfaceMemory* texture = nullptr;
};

// A triangle list. vertexFormat passes VertexFormatValid; indices (when present) are below
// vertexCount; vertices hold vertexCount records of that format.
struct Primitive {
    DWORD vertexFormat = 0;
    const void* vertices = nullptr;
    DWORD vertexCount = 0;
    const WORD* indices = nullptr; // null: the vertices in order
    DWORD indexCount = 0;
};

bool SupportsColorFormat(const PixelBuffer& buffer);
bool SupportsDepthBuffer(const PixelBuffer& buffer);
bool SupportsTextureFormat(const PixelBuffer& texture);

// Vertex formats of untransformed vertices: a position, then optionally a normal, a diffuse
// and a specular colour and up to kMaxTextureCoordinates pairs of texture coordinates.
// Inline: every draw checks its format.
inline bool VertexFormatValid(DWORD vertexFormat) {
    constexpr DWORD kKnownBits = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_DIFFUSE |
                                 D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK;
    return (vertexFormat & ~kKnownBits) == 0 &&
           (vertexFormat & D3DFVF_POSITION_MASK) == D3DFVF_XYZ &&
           (vertexFormat & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT <=
               static_cast<DWORD>(kMaxTextureCoordinates);
}

// What may have changed since the pipeline's last draw. The pipeline keeps set-up from draw
// to draw and checks it against its inputs; a caller that tracks its own changes (the
// device) names the groups it changed and spares the checks of the others. The primitive is
// always taken as new.
enum Changes : uint32_t {
    kNoChanges = 0,
    kPixelStateChanged = 1u << 0, // render states, texture stage states, viewport
    kLightingChanged = 1u << 1,   // render states, material, lights, view
    kTargetsChanged = 1u << 2,    // which buffers, or their size or format
    kTransformChanged = 1u << 3,  // the world or the projection
    kAllChanges = kPixelStateChanged | kLightingChanged | kTargetsChanged | kTransformChanged,
};

class DrawCache;
class RepeatDraw;

class Pipeline {
public:
    Pipeline();
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // changes: the Changes since this pipeline's last Draw, kAllChanges when not known. A draw
    // that repeats this pipeline's last one exactly, on buffers nobody wrote since, is left
    // out: it would leave every pixel as it is. Then nothing is written and the result is
    // false.
    bool Draw(const State& state, const Surfaces& surfaces, const Primitive& primitive,
              uint32_t changes = kAllChanges);

private:
    std::unique_ptr<DrawCache> m_cache; // set-up kept from the draw before
    std::unique_ptr<RepeatDraw> m_last; // the draw before, to recognise its repeat
    std::vector<ClipVertex> m_vertices; // the transformed vertices of the current call
    std::vector<Float4> m_linear;       // their positions before the matrices' last row
};

// Fills the rectangles (all of the viewport when count is 0) clipped to the viewport and the
// buffers: the colour with the D3DCOLOR when flags has D3DCLEAR_TARGET, the depth buffer's
// depth bits with z (0 to 1) for D3DCLEAR_ZBUFFER and its stencil bits with stencil for
// D3DCLEAR_STENCIL. The targets' known fills are brought up to date.
void Clear(const Targets& targets, const D3DVIEWPORT7& viewport, DWORD count, const D3DRECT* rects,
           DWORD flags, D3DCOLOR color, float z, DWORD stencil);

} // namespace plat::raster
