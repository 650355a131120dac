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
// What a draw takes is in draw_input.h, limits and precisions in raster_config.h; same_bytes.h
// compares the caches' inputs.
#pragma once

#include <d3d.h>

#include "platform/core/pixels.h"
#include "platform/raster/clip_vertex.h"
#include "platform/raster/draw_input.h"
#include "platform/raster/raster_config.h"
#include "platform/raster/repeat_draw.h"
#include "platform/raster/vector_math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat::raster {

bool SupportsColorFormat(const PixelBuffer& buffer);
bool SupportsDepthBuffer(const PixelBuffer& buffer);
bool SupportsTextureFormat(const PixelBuffer& texture);

class DrawCache;

class Pipeline {
public:
    Pipeline();
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // changes: the Changes since this pipeline's last Draw, kAllChanges when not known. A draw
    // that repeats this pipeline's last one exactly, on buffers nobody wrote since, is left
    // out: it would leave every pixel as it is. Then nothing is written and the result is
    // false. Inline, with the recognition of the repeat: a scene's objects that do not move
    // repeat their draws.
    bool Draw(const State& state, const Surfaces& surfaces, const Primitive& primitive,
              uint32_t changes = kAllChanges) {
        if (m_last.Repeats(surfaces, primitive, changes))
            return false;
        CarryOut(state, surfaces, primitive, changes);
        return true;
    }

private:
    // A draw that is no repeat.
    void CarryOut(const State& state, const Surfaces& surfaces, const Primitive& primitive,
                  uint32_t changes);

    std::unique_ptr<DrawCache> m_cache; // set-up kept from the draw before
    RepeatDraw m_last;                  // the draw before, to recognise its repeat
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
