// The API state of one device: Direct3D 7's defaults, every change validated, kept as the
// record the rasterizer draws with.
#pragma once

#include "platform/raster/raster.h"

#include <d3d.h>

#include <map>

namespace plat::d3d {

class DeviceState {
public:
    // target is the render target; its size bounds the viewport.
    DeviceState(const PixelBuffer& target, bool hasZBuffer);

    const raster::State& Record() const { return m_record; }
    // The groups of raster::Changes made since the last call, for the one pipeline that
    // draws with this record.
    uint32_t TakeChanges() {
        uint32_t changes = m_changes;
        m_changes = raster::kNoChanges;
        return changes;
    }

    HRESULT SetRenderState(DWORD state, DWORD value);
    HRESULT GetRenderState(DWORD state, DWORD& value) const;
    HRESULT SetTextureStageState(DWORD stage, DWORD state, DWORD value);
    HRESULT GetTextureStageState(DWORD stage, DWORD state, DWORD& value) const;
    HRESULT SetTransform(DWORD state, const D3DMATRIX& matrix);
    HRESULT GetTransform(DWORD state, D3DMATRIX& matrix) const;
    HRESULT SetViewport(const D3DVIEWPORT7& viewport, const PixelBuffer& target);
    const D3DVIEWPORT7& Viewport() const { return m_record.viewport; }
    void SetMaterial(const D3DMATERIAL7& material) {
        m_record.material = material;
        m_changes |= raster::kLightingChanged;
    }
    const D3DMATERIAL7& Material() const { return m_record.material; }
    HRESULT SetLight(DWORD index, const D3DLIGHT7& light);
    HRESULT GetLight(DWORD index, D3DLIGHT7& light) const;
    HRESULT LightEnable(DWORD index, bool enable);
    HRESULT GetLightEnable(DWORD index, BOOL& enable) const;

private:
    struct LightSlot {
        D3DLIGHT7 light;
        bool enabled;
    };

    // Copies the enabled lights, in index order, into the record.
    void CollectLights();

    raster::State m_record{};
    std::map<DWORD, LightSlot> m_lights;
    uint32_t m_changes = raster::kAllChanges;
};

} // namespace plat::d3d
