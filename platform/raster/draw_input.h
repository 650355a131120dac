// What a draw takes: the state record, the surfaces and the primitive, and the changes the
// caller names since the draw before.
#pragma once

#include <d3d.h>

#include "platform/core/pixels.h"
#include "platform/core/surface_write.h"
#include "platform/raster/raster_config.h"

#include <cstdint>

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
// writes are open for the whole draw or clear (the pipeline opens a draw's from its Surfaces,
// the caller a clear's); what they know of the pixels the pipeline keeps up to date.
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

} // namespace plat::raster
