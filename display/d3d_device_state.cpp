// The initial state of every new device: material, render and texture-stage states, one
// directional light and the world, view and projection transforms.
#include "display/d3d_device.h"

#include "display/identity_matrix.h"

#include <cmath> // D3DLIGHT_RANGE_MAX may be written with sqrt
#include <cstring>

namespace {

D3DCOLORVALUE Color(float r, float g, float b, float a) {
    D3DCOLORVALUE color;
    color.r = r;
    color.g = g;
    color.b = b;
    color.a = a;
    return color;
}

D3DVECTOR Vector(float x, float y, float z) {
    D3DVECTOR vector;
    vector.x = x;
    vector.y = y;
    vector.z = z;
    return vector;
}

} // namespace

int qelD3DDevice::InitDeviceState() {
    D3DMATERIAL7 material;
    std::memset(&material, 0, sizeof material);
    material.diffuse = Color(1, 1, 1, 0);
    material.ambient = Color(1, 1, 1, 0);
    m_device->SetMaterial(&material);

    m_device->SetRenderState(D3DRENDERSTATE_EXTENTS, TRUE);
    m_device->SetRenderState(D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);

    m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    m_device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);

    m_device->SetRenderState(D3DRENDERSTATE_DITHERENABLE, TRUE);
    m_device->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, FALSE);
    m_device->SetRenderState(D3DRENDERSTATE_NORMALIZENORMALS, TRUE);

    D3DLIGHT7 light;
    std::memset(&light, 0, sizeof light);
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = Color(1, 1, 1, 0);
    light.dcvSpecular = Color(1, 1, 1, 0);
    light.dvPosition = Vector(0, -4, -1);
    light.dvDirection = Vector(0, -4, -1);
    light.dvRange = D3DLIGHT_RANGE_MAX;
    light.dvAttenuation0 = 1;
    m_device->SetLight(0, &light);
    m_device->LightEnable(0, TRUE);

    m_device->SetRenderState(D3DRENDERSTATE_LIGHTING, TRUE);
    m_device->SetRenderState(D3DRENDERSTATE_AMBIENT, 0x00404040);
    m_device->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);

    D3DMATRIX world = IdentityMatrix();
    if (m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world) != D3D_OK)
        return 0;

    // The eye sits at z = -10 looking along +z.
    D3DMATRIX view = IdentityMatrix();
    view._43 = 10.0f;
    m_device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);

    // w = z and depth (z - 1) / z: near plane at 1, no far plane, x and y scaled by 2.
    D3DMATRIX projection = {};
    projection._11 = 2.0f;
    projection._22 = 2.0f;
    projection._33 = 1.0f;
    projection._34 = 1.0f;
    projection._43 = -1.0f;
    m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
    return 1;
}
