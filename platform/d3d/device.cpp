// The device's life, its interface, scenes, Clear and the draw calls.
#include "platform/d3d/device.h"

#include "platform/core/calls.h"

#include <algorithm>
#include <optional>

namespace plat::d3d {

namespace {

// Whether every index lies below vertexCount: a running maximum, which the compiler widens,
// rather than a branch per index.
bool IndicesBelow(const WORD* indices, DWORD count, DWORD vertexCount) {
    // The maximum starts at 0, so an empty list needs its own test: with no vertices either, 0 < 0
    // would refuse it. Indices 0, 2, 5 give 5, which passes for 6 vertices and fails for 5.
    WORD highest = 0;
    for (DWORD i = 0; i < count; ++i)
        highest = std::max(highest, indices[i]);
    return count == 0 || highest < vertexCount;
}

} // namespace

// The initializers build on each other in the order the members are declared: the surface, its
// memory, then the state, which sizes the viewport from the pixels. A Z-buffer attached by now
// only decides the default of D3DRENDERSTATE_ZENABLE; m_depth stays null until Usable looks it up.
Device::Device(IDirect3D7* parent, IDirectDrawSurface7* target)
    : m_parent(parent), m_target(target), m_targetSurface(*ddraw::OwnSurface(target)),
      m_color(ddraw::SurfaceMemoryOf(m_targetSurface)),
      m_state(m_color.Pixels(), ddraw::AttachedZBuffer(target) != nullptr) {
    m_parent->AddRef();
    m_target->AddRef();
}

// Textures still set hold one reference each, so they are given back here along with those to the
// target and the parent.
Device::~Device() {
    for (const Texture& texture : m_textures)
        if (texture.surface)
            texture.surface->Release();
    m_target->Release();
    m_parent->Release();
}

HRESULT Device::QueryInterface(REFIID riid, LPVOID* object) {
    // As in the other methods here, a true result from Enter ends the call with a failure code
    // before any state is touched.
    if (Enter("IDirect3DDevice7::QueryInterface", "%p", static_cast<void*>(this)))
        return E_NOINTERFACE;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(riid, IID_IDirect3DDevice7))
        return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirect3DDevice7*>(this);
    return S_OK;
}

HRESULT Device::BeginScene() {
    if (Enter("IDirect3DDevice7::BeginScene"))
        return D3DERR_SCENE_BEGIN_FAILED;
    // Scenes do not nest: a second BeginScene fails and leaves the first one open. Draw insists on
    // an open scene, Clear does not.
    if (m_inScene)
        return D3DERR_SCENE_IN_SCENE;
    m_inScene = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (Enter("IDirect3DDevice7::EndScene"))
        return D3DERR_SCENE_END_FAILED;
    if (!m_inScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    m_inScene = false;
    return D3D_OK;
}

inline HRESULT Device::Usable() {
    // Asked on each call, since a surface can be lost at any time, while the depth lookup below
    // stops once it has succeeded.
    if (ddraw::SurfaceIsLost(m_targetSurface))
        return DDERR_SURFACELOST;
    // A Z-buffer may be attached after the device was made, so the search repeats until one is
    // found. Finding none is no error: m_depth stays null, and the caller decides whether it needs
    // one.
    if (!m_depth) {
        if (IDirectDrawSurface7* z = ddraw::AttachedZBuffer(m_target)) {
            const PixelBuffer* depth = ddraw::SurfacePixels(z);
            if (!depth || !raster::SupportsDepthBuffer(*depth))
                return DDERR_INVALIDPIXELFORMAT;
            m_depth = ddraw::SurfaceMemoryOf(z);
            m_targetsChanged = true;
        }
    }
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                      DWORD stencil) {
    if (Enter("IDirect3DDevice7::Clear", "count=%u flags=0x%X color=0x%08X z=%g stencil=%u", count,
              flags, color, static_cast<double>(z), stencil))
        return DDERR_GENERIC;
    constexpr DWORD kKnown = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    if ((count && !rects) || !flags || (flags & ~kKnown))
        return DDERR_INVALIDPARAMS;
    if (HRESULT hr = Usable(); hr != D3D_OK)
        return hr;
    // Stencil bits live in the Z-buffer, so clearing either of them needs that buffer and begins a
    // write on it.
    const bool depth = flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    if (depth && !m_depth)
        return D3DERR_ZBUFFER_NOTPRESENT;
    if ((flags & D3DCLEAR_STENCIL) && !(m_depth->Pixels().format.dwFlags & DDPF_STENCILBUFFER))
        return DDERR_INVALIDPARAMS;
    // A write begins only for a buffer that is cleared, because even an unused SurfaceWrite renews
    // the write count. Both end when the method returns, after raster::Clear, and only then does
    // an owner that listens hear of them.
    std::optional<SurfaceWrite> colorWrite, depthWrite;
    if (flags & D3DCLEAR_TARGET) {
        const D3DVIEWPORT7& v = m_state.Viewport();
        const PixelBuffer& pixels = m_color.Pixels();
        // The clear is whole only without rectangles and with a viewport over the full target. On
        // a 640x480 target a viewport 320 wide leaves half of each row untouched, so the old
        // pixels must be brought back first.
        colorWrite.emplace(m_color, count == 0 && v.dwX == 0 && v.dwY == 0 &&
                                        static_cast<int>(v.dwWidth) == pixels.width &&
                                        static_cast<int>(v.dwHeight) == pixels.height);
    }
    if (depth)
        depthWrite.emplace(*m_depth);
    raster::Targets targets{colorWrite ? &*colorWrite : nullptr,
                            depthWrite ? &*depthWrite : nullptr};
    raster::Clear(targets, m_state.Viewport(), count, rects, flags, color, z, stencil);
    return D3D_OK;
}

// Inlined into both draw calls, each with its own constant indexed.
[[gnu::always_inline]] inline HRESULT Device::Draw(D3DPRIMITIVETYPE type,
                                                   const raster::Primitive& p, bool indexed) {
    // The guesses are fed before any check, so they follow the arrays of refused draws too.
    m_nextVertices.Next(p.vertices);
    m_nextIndices.Next(p.indices);
    if (!m_inScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    if (type != D3DPT_TRIANGLELIST)
        return D3DERR_INVALIDPRIMITIVETYPE;
    if (!raster::VertexFormatValid(p.vertexFormat))
        return D3DERR_INVALIDVERTEXTYPE;
    // The triangles come from the indices if there are any to use, else from the vertices in
    // order: 36 make 12 triangles, 37 are refused.
    DWORD count = indexed ? p.indexCount : p.vertexCount;
    if (p.vertexCount > raster::kMaxVertices || count % 3 != 0 ||
        count / 3 > raster::kMaxPrimitives || (p.vertexCount && !p.vertices) ||
        (indexed && p.indexCount && !p.indices))
        return DDERR_INVALIDPARAMS;
    // Comes after the size and null tests, since it reads the whole index array.
    if (indexed && !IndicesBelow(p.indices, p.indexCount, p.vertexCount))
        return DDERR_INVALIDPARAMS;
    // An empty draw succeeds before Usable is asked, so it does not report a lost target.
    if (count == 0)
        return D3D_OK;
    if (HRESULT hr = Usable(); hr != D3D_OK)
        return hr;
    const raster::Surfaces surfaces{&m_color, m_depth, m_textures[0].memory};
    // The flag falls only when the pipeline returns true; otherwise the next draw passes
    // kTargetsChanged again.
    if (m_pipeline.Draw(m_state.Record(), surfaces, p,
                        m_state.TakeChanges() |
                            (m_targetsChanged ? raster::kTargetsChanged : raster::kNoChanges)))
        m_targetsChanged = false;
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                              DWORD vertexCount, DWORD flags) {
    if (Enter("IDirect3DDevice7::DrawPrimitive", "type=%d fvf=0x%X count=%u flags=0x%X",
              static_cast<int>(type), vertexFormat, vertexCount, flags))
        return DDERR_GENERIC;
    // The index fields keep their defaults, and flags goes no further than the trace.
    raster::Primitive p;
    p.vertexFormat = vertexFormat;
    p.vertices = vertices;
    p.vertexCount = vertexCount;
    return Draw(type, p, false);
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                                     DWORD vertexCount, LPWORD indices, DWORD indexCount,
                                     DWORD flags) {
    if (Enter("IDirect3DDevice7::DrawIndexedPrimitive",
              "type=%d fvf=0x%X vertices=%u indices=%u flags=0x%X", static_cast<int>(type),
              vertexFormat, vertexCount, indexCount, flags))
        return DDERR_GENERIC;
    raster::Primitive p;
    p.vertexFormat = vertexFormat;
    p.vertices = vertices;
    p.vertexCount = vertexCount;
    p.indices = indices;
    p.indexCount = indexCount;
    return Draw(type, p, true);
}

} // namespace plat::d3d
