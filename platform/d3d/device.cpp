// The device's life, its interface, scenes, Clear and the draw calls.
#include "platform/d3d/device.h"

#include "platform/core/calls.h"

#include <algorithm>

namespace plat::d3d {

namespace {

// Whether every index lies below vertexCount: a running maximum, which the compiler widens,
// rather than a branch per index.
bool IndicesBelow(const WORD* indices, DWORD count, DWORD vertexCount) {
    WORD highest = 0;
    for (DWORD i = 0; i < count; ++i)
        highest = std::max(highest, indices[i]);
    return count == 0 || highest < vertexCount;
}

// What this device knows a surface holds, forgotten when another writer wrote it since.
KnownFill* CurrentFill(KnownFill& fill, ddraw::WriteCount& writes) {
    if (fill.writes != writes.Look())
        fill.known = false;
    return &fill;
}

} // namespace

Device::Device(IDirect3D7* parent, IDirectDrawSurface7* target)
    : m_parent(parent), m_target(target), m_targetSurface(*ddraw::OwnSurface(target)),
      m_targetWrites(ddraw::SurfaceWrites(m_targetSurface)),
      m_targetFill(ddraw::SurfaceFill(m_targetSurface)), m_color(ddraw::SurfacePixels(target)),
      m_state(*m_color, ddraw::AttachedZBuffer(target) != nullptr) {
    m_parent->AddRef();
    m_target->AddRef();
}

Device::~Device() {
    for (const Texture& texture : m_textures)
        if (texture.surface)
            texture.surface->Release();
    m_target->Release();
    m_parent->Release();
}

HRESULT Device::QueryInterface(REFIID riid, LPVOID* object) {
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

inline HRESULT Device::Buffers(raster::Targets& out) {
    if (ddraw::SurfaceIsLost(m_targetSurface))
        return DDERR_SURFACELOST;
    if (!m_depth) {
        if (IDirectDrawSurface7* z = ddraw::AttachedZBuffer(m_target)) {
            PixelBuffer* depth = ddraw::SurfacePixels(z);
            if (!depth || !raster::SupportsDepthBuffer(*depth))
                return DDERR_INVALIDPIXELFORMAT;
            m_depth = depth;
            m_depthSurface = ddraw::OwnSurface(z);
            m_depthWrites = &ddraw::SurfaceWrites(*m_depthSurface);
            m_depthFill = &ddraw::SurfaceFill(*m_depthSurface);
            m_targetsChanged = true;
        }
    }
    out.color = m_color;
    out.depth = m_depth;
    out.texture = m_textures[0].pixels;
    return D3D_OK;
}

inline Device::Versions Device::CurrentVersions() {
    Versions v;
    v.color = m_targetWrites.Look();
    v.depth = m_depthWrites ? m_depthWrites->Look() : 0;
    v.texture = m_textures[0].writes ? m_textures[0].writes->Look() : 0;
    return v;
}

HRESULT Device::Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                      DWORD stencil) {
    if (Enter("IDirect3DDevice7::Clear", "count=%u flags=0x%X color=0x%08X z=%g stencil=%u", count,
              flags, color, static_cast<double>(z), stencil))
        return DDERR_GENERIC;
    constexpr DWORD kKnown = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    if ((count && !rects) || !flags || (flags & ~kKnown))
        return DDERR_INVALIDPARAMS;
    raster::Targets targets;
    if (HRESULT hr = Buffers(targets); hr != D3D_OK)
        return hr;
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !targets.depth)
        return D3DERR_ZBUFFER_NOTPRESENT;
    if ((flags & D3DCLEAR_STENCIL) && !(targets.depth->format.dwFlags & DDPF_STENCILBUFFER))
        return DDERR_INVALIDPARAMS;
    if (flags & D3DCLEAR_TARGET) {
        const D3DVIEWPORT7& v = m_state.Viewport();
        const bool whole = count == 0 && v.dwX == 0 && v.dwY == 0 &&
                           static_cast<int>(v.dwWidth) == m_color->width &&
                           static_cast<int>(v.dwHeight) == m_color->height;
        ddraw::SurfaceWillChange(m_targetSurface, whole);
        targets.colorFill = CurrentFill(m_targetFill, m_targetWrites);
    }
    const bool depth = flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    if (depth)
        targets.depthFill = CurrentFill(*m_depthFill, *m_depthWrites);
    raster::Clear(targets, m_state.Viewport(), count, rects, flags, color, z, stencil);
    if (flags & D3DCLEAR_TARGET)
        targets.colorFill->writes = ddraw::SurfaceChanged(m_targetSurface);
    if (depth)
        targets.depthFill->writes = ddraw::SurfaceChanged(*m_depthSurface);
    return D3D_OK;
}

// Inlined into both draw calls, each with its own constant indexed.
[[gnu::always_inline]] inline HRESULT Device::Draw(D3DPRIMITIVETYPE type,
                                                   const raster::Primitive& p, bool indexed) {
    m_nextVertices.Next(p.vertices);
    m_nextIndices.Next(p.indices);
    if (!m_inScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    if (type != D3DPT_TRIANGLELIST)
        return D3DERR_INVALIDPRIMITIVETYPE;
    if (!raster::VertexFormatValid(p.vertexFormat))
        return D3DERR_INVALIDVERTEXTYPE;
    DWORD count = indexed ? p.indexCount : p.vertexCount;
    if (p.vertexCount > raster::kMaxVertices || count % 3 != 0 ||
        count / 3 > raster::kMaxPrimitives || (p.vertexCount && !p.vertices) ||
        (indexed && p.indexCount && !p.indices))
        return DDERR_INVALIDPARAMS;
    if (indexed && !IndicesBelow(p.indices, p.indexCount, p.vertexCount))
        return DDERR_INVALIDPARAMS;
    if (count == 0)
        return D3D_OK;
    raster::Targets targets;
    if (HRESULT hr = Buffers(targets); hr != D3D_OK)
        return hr;
    targets.untouched = !m_targetsChanged && m_drawnVersions == CurrentVersions();
    if (!targets.untouched)
        ddraw::SurfaceWillChange(m_targetSurface);
    targets.colorFill = CurrentFill(m_targetFill, m_targetWrites);
    targets.depthFill = m_depthFill ? CurrentFill(*m_depthFill, *m_depthWrites) : nullptr;
    if (!m_pipeline.Draw(m_state.Record(), targets, p,
                         m_state.TakeChanges() |
                             (m_targetsChanged ? raster::kTargetsChanged : raster::kNoChanges)))
        return D3D_OK;
    m_targetsChanged = false;
    // The Z-buffer may be another device's too. The texture may be the target itself, so its
    // version is read after the writes. The fills stay known with the tiles marked.
    Versions drawn;
    drawn.color = targets.colorFill->writes = ddraw::SurfaceChanged(m_targetSurface);
    drawn.depth =
        m_depthSurface ? targets.depthFill->writes = ddraw::SurfaceChanged(*m_depthSurface) : 0;
    drawn.texture = m_textures[0].writes ? m_textures[0].writes->Look() : 0;
    m_drawnVersions = drawn;
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                              DWORD vertexCount, DWORD flags) {
    if (Enter("IDirect3DDevice7::DrawPrimitive", "type=%d fvf=0x%X count=%u flags=0x%X",
              static_cast<int>(type), vertexFormat, vertexCount, flags))
        return DDERR_GENERIC;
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
