// IDirect3DDevice7: a device bound to one render target, with its API state, scenes, Clear
// and the draw calls that hand the state record to the rasterizer.
#pragma once

#include "platform/core/com_object.h"
#include "platform/d3d/device_state.h"
#include "platform/d3d/stride_prefetch.h"
#include "platform/ddraw/surface_access.h"
#include "platform/raster/raster.h"

#include <d3d.h>

#include <cstdint>

namespace plat::d3d {

class Device final : public ComObject<IDirect3DDevice7> {
public:
    // Keeps a reference to parent and to target, a 3D render target in a supported format.
    Device(IDirect3D7* parent, IDirectDrawSurface7* target);
    ~Device() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, LPVOID* object) override;
    HRESULT STDMETHODCALLTYPE BeginScene() override;
    HRESULT STDMETHODCALLTYPE EndScene() override;
    HRESULT STDMETHODCALLTYPE Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color,
                                    D3DVALUE z, DWORD stencil) override;
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state,
                                           LPD3DMATRIX matrix) override;
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state,
                                           LPD3DMATRIX matrix) override;
    HRESULT STDMETHODCALLTYPE SetViewport(LPD3DVIEWPORT7 viewport) override;
    HRESULT STDMETHODCALLTYPE GetViewport(LPD3DVIEWPORT7 viewport) override;
    HRESULT STDMETHODCALLTYPE SetMaterial(LPD3DMATERIAL7 material) override;
    HRESULT STDMETHODCALLTYPE GetMaterial(LPD3DMATERIAL7 material) override;
    HRESULT STDMETHODCALLTYPE SetLight(DWORD index, LPD3DLIGHT7 light) override;
    HRESULT STDMETHODCALLTYPE GetLight(DWORD index, LPD3DLIGHT7 light) override;
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat,
                                            LPVOID vertices, DWORD vertexCount,
                                            DWORD flags) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat,
                                                   LPVOID vertices, DWORD vertexCount,
                                                   LPWORD indices, DWORD indexCount,
                                                   DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, LPDIRECTDRAWSURFACE7* texture) override;
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, LPDIRECTDRAWSURFACE7 texture) override;
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                                   LPDWORD value) override;
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                                   DWORD value) override;
    HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, BOOL enable) override;
    HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD index, BOOL* enable) override;

private:
    struct Texture {
        IDirectDrawSurface7* surface = nullptr; // one reference
        SurfaceMemory* memory = nullptr;        // the surface's
    };

    // An error result when the target is lost or its Z-buffer cannot be drawn with.
    HRESULT Usable();
    // The checks and the drawing shared by both draw calls.
    HRESULT Draw(D3DPRIMITIVETYPE type, const raster::Primitive& primitive, bool indexed);

    IDirect3D7* m_parent;
    IDirectDrawSurface7* m_target;
    // A surface keeps its memory, size and format for life, and a Z-buffer once attached stays
    // with the target, which the device holds: each is looked up once.
    ddraw::Surface& m_targetSurface;
    SurfaceMemory& m_color;
    SurfaceMemory* m_depth = nullptr; // null until a usable Z-buffer is found
    Texture m_textures[raster::kMaxTextureStages];
    DeviceState m_state;
    raster::Pipeline m_pipeline;
    bool m_targetsChanged = true; // the buffers are not the ones m_pipeline drew into last
    StridePrefetch m_nextVertices, m_nextIndices; // the next draw's arrays, guessed
    bool m_inScene = false;
};

} // namespace plat::d3d
