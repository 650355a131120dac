// The device's state calls: transforms, viewport, material, lights, render and texture stage
// states, textures.
#include "platform/core/calls.h"
#include "platform/d3d/device.h"
#include "platform/d3d/trace_text.h"
#include "platform/ddraw/surface_access.h"

namespace plat::d3d {

// Each call here has the same shape: Enter gets the call's name and arguments first, a true result
// ends the call with a generic error, then pointers are checked, and the work goes to m_state,
// which validates values and notes which groups of raster state changed. Textures are the
// exception: they are kept in m_textures, with one reference held per bound surface, and a new
// binding is flagged through m_targetsChanged instead of the state's change bits. The Get calls
// read back the same record without altering it.
HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) {
    static const D3DMATRIX kNone{};
    // The matrix elements are read for Enter before the null check below, so a null matrix is
    // replaced by zeros here instead of being dereferenced.
    const D3DMATRIX& m = matrix ? *matrix : kNone;
    if (Enter("IDirect3DDevice7::SetTransform",
              "state=%d matrix={%g %g %g %g; %g %g %g %g; %g %g %g %g; %g %g %g %g}",
              static_cast<int>(state), m._11, m._12, m._13, m._14, m._21, m._22, m._23, m._24,
              m._31, m._32, m._33, m._34, m._41, m._42, m._43, m._44))
        return DDERR_GENERIC;
    // Tested only after Enter, so that a call with a null pointer is still handed to it. The other
    // calls keep this order.
    if (!matrix)
        return DDERR_INVALIDPARAMS;
    return m_state.SetTransform(state, *matrix);
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) {
    if (Enter("IDirect3DDevice7::GetTransform", "state=%d", static_cast<int>(state)))
        return DDERR_GENERIC;
    if (!matrix)
        return DDERR_INVALIDPARAMS;
    return m_state.GetTransform(state, *matrix);
}

HRESULT Device::SetViewport(LPD3DVIEWPORT7 viewport) {
    // The text is built only while tracing, since the arguments are evaluated on each call. The
    // temporary string lives until the whole condition has been evaluated, so the pointer from
    // c_str() stays valid throughout Enter.
    if (Enter("IDirect3DDevice7::SetViewport", "%s",
              Tracing() ? ViewportText(viewport).c_str() : ""))
        return DDERR_GENERIC;
    if (!viewport)
        return DDERR_INVALIDPARAMS;
    // The render target's pixels go along because its size bounds the viewport; the verdict comes
    // back as this call's result.
    return m_state.SetViewport(*viewport, m_color.Pixels());
}

HRESULT Device::GetViewport(LPD3DVIEWPORT7 viewport) {
    if (Enter("IDirect3DDevice7::GetViewport"))
        return DDERR_GENERIC;
    if (!viewport)
        return DDERR_INVALIDPARAMS;
    *viewport = m_state.Viewport();
    return D3D_OK;
}

HRESULT Device::SetMaterial(LPD3DMATERIAL7 material) {
    if (Enter("IDirect3DDevice7::SetMaterial", "%s",
              Tracing() ? MaterialText(material).c_str() : ""))
        return DDERR_GENERIC;
    if (!material)
        return DDERR_INVALIDPARAMS;
    // Any contents are accepted. The record takes a copy and lighting is marked as changed, even
    // when the material equals the old one.
    m_state.SetMaterial(*material);
    return D3D_OK;
}

HRESULT Device::GetMaterial(LPD3DMATERIAL7 material) {
    if (Enter("IDirect3DDevice7::GetMaterial"))
        return DDERR_GENERIC;
    if (!material)
        return DDERR_INVALIDPARAMS;
    *material = m_state.Material();
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, LPD3DLIGHT7 light) {
    // LightText accepts a null light, which is why it can run ahead of the pointer check.
    if (Enter("IDirect3DDevice7::SetLight", "index=%u %s", index,
              Tracing() ? LightText(light).c_str() : ""))
        return DDERR_GENERIC;
    if (!light)
        return DDERR_INVALIDPARAMS;
    // The index is not held to a limit here: the state keeps its lights in a map keyed by index,
    // so sparse indices need no slots in between.
    return m_state.SetLight(index, *light);
}

HRESULT Device::GetLight(DWORD index, LPD3DLIGHT7 light) {
    if (Enter("IDirect3DDevice7::GetLight", "index=%u", index))
        return DDERR_GENERIC;
    if (!light)
        return DDERR_INVALIDPARAMS;
    return m_state.GetLight(index, *light);
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    if (Enter("IDirect3DDevice7::LightEnable", "index=%u enable=%d", index, enable))
        return DDERR_GENERIC;
    // BOOL is an integer, so a value such as 2 must count as on. Comparing with FALSE does that;
    // comparing with TRUE would not.
    return m_state.LightEnable(index, enable != FALSE);
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
    if (Enter("IDirect3DDevice7::GetLightEnable", "index=%u", index))
        return DDERR_GENERIC;
    if (!enable)
        return DDERR_INVALIDPARAMS;
    return m_state.GetLightEnable(index, *enable);
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (Enter("IDirect3DDevice7::SetRenderState", "state=%d value=0x%X", static_cast<int>(state),
              value))
        return DDERR_GENERIC;
    return m_state.SetRenderState(state, value);
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) {
    if (Enter("IDirect3DDevice7::GetRenderState", "state=%d", static_cast<int>(state)))
        return DDERR_GENERIC;
    if (!value)
        return DDERR_INVALIDPARAMS;
    return m_state.GetRenderState(state, *value);
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    if (Enter("IDirect3DDevice7::SetTextureStageState", "stage=%u state=%d value=0x%X", stage,
              static_cast<int>(state), value))
        return DDERR_GENERIC;
    return m_state.SetTextureStageState(stage, state, value);
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, LPDWORD value) {
    if (Enter("IDirect3DDevice7::GetTextureStageState", "stage=%u state=%d", stage,
              static_cast<int>(state)))
        return DDERR_GENERIC;
    if (!value)
        return DDERR_INVALIDPARAMS;
    return m_state.GetTextureStageState(stage, state, *value);
}

HRESULT Device::SetTexture(DWORD stage, LPDIRECTDRAWSURFACE7 texture) {
    if (Enter("IDirect3DDevice7::SetTexture", "stage=%u texture=%p", stage,
              static_cast<void*>(texture)))
        return DDERR_GENERIC;
    // Every check comes before the slot is touched, so a refused call leaves the old texture bound
    // and its reference intact.
    if (stage >= raster::kMaxTextureStages)
        return DDERR_INVALIDPARAMS;
    const PixelBuffer* pixels = nullptr;
    // A null texture is a valid argument: it skips the checks and empties the stage.
    if (texture) {
        pixels = ddraw::SurfacePixels(texture);
        if (!pixels || !(ddraw::SurfaceCaps(texture) & DDSCAPS_TEXTURE))
            return DDERR_INVALIDPARAMS;
        if (!raster::SupportsTextureFormat(*pixels))
            return DDERR_INVALIDPIXELFORMAT;
        // The new reference is taken before the old one is released. If the same texture is set
        // again and this slot holds its last reference, the count goes 1, 2, 1; releasing first
        // would take it to 0 and destroy the surface about to be stored.
        texture->AddRef();
    }
    if (m_textures[stage].surface)
        m_textures[stage].surface->Release();
    // This also runs when unbinding. The null surface it then stores is what GetTexture reports
    // and what the Release above skips next time.
    m_textures[stage] = {texture, ddraw::SurfaceMemoryOf(texture)};
    // A texture released here may leave its address to a new one.
    m_targetsChanged = true;
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, LPDIRECTDRAWSURFACE7* texture) {
    if (Enter("IDirect3DDevice7::GetTexture", "stage=%u", stage))
        return DDERR_GENERIC;
    // The stage is checked before it indexes the array. On failure the caller's pointer is left as
    // it was.
    if (!texture || stage >= raster::kMaxTextureStages)
        return DDERR_INVALIDPARAMS;
    *texture = m_textures[stage].surface;
    // The caller gets a reference of its own and must release it. An empty stage gives null with
    // D3D_OK.
    if (*texture)
        (*texture)->AddRef();
    return D3D_OK;
}

} // namespace plat::d3d
