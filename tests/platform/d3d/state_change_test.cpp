// What the device tells its pipeline about changes between draws: after any state call a
// device that drew before draws exactly what a new device in that state draws.
#include "tests/platform/d3d/d3d_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

namespace {

// The fields follow the order Direct3D fixes for kMeshFormat: position, normal, one pair of
// texture coordinates. That makes eight packed floats, 32 bytes, so a field added or moved here
// needs a matching change of format.
struct MeshVertex {
    float x, y, z, nx, ny, nz, tu, tv;
};
constexpr DWORD kMeshFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
// A particle facing the camera, and a triangle with its own colours and no normals.
const MeshVertex kParticle[3] = {{0, -0.3f, -0.5f, 0, 0, -1, 0, 0},
                                 {-0.3f, 0.3f, -0.5f, 0.6f, 0, -0.8f, 0, 0},
                                 {0.3f, 0.3f, -0.5f, 0, 0.6f, -0.8f, 1, 1}};
struct ColorVertex {
    float x, y, z;
    D3DCOLOR color;
};
constexpr DWORD kColorFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;
// Behind the particle at the same place, which it leaves partly in view.
const ColorVertex kColored[3] = {{0, -0.4f, -0.2f, 0x00FF2000},
                                 {-0.4f, 0.4f, -0.2f, 0x0000FF40},
                                 {0.4f, 0.4f, -0.2f, 0x002040FF}};

// The "viewport" change must fit inside this size: it ends at 5 + 30 = 35 across and 4 + 28 = 32
// down.
constexpr int kWidth = 48, kHeight = 40;

D3DCOLORVALUE Value(float r, float g, float b) {
    return {{r}, {g}, {b}, {1}};
}

// Everything not assigned stays zero, so the light adds no specular or ambient colour. The
// direction is the way the light travels: a positive z goes away from the camera and lights
// normals that point towards -z.
D3DLIGHT7 Directional(float x, float y, float z) {
    D3DLIGHT7 light{};
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = Value(1, 0.9f, 0.7f);
    light.dvDirection = {{x}, {y}, {z}};
    light.dvRange = D3DLIGHT_RANGE_MAX;
    return light;
}

D3DMATERIAL7 Material(float r, float g, float b) {
    D3DMATERIAL7 m{};
    m.diffuse = Value(r, g, b);
    m.ambient = Value(r / 2, g / 2, b / 2);
    m.emissive = Value(0.05f, 0.05f, 0.1f);
    return m;
}

// One state call under test. It runs once on each of two devices, so it must leave both in the
// same state and carry nothing over from the first run.
struct Change {
    const char* name;
    std::function<void(IDirect3DDevice7*, IDirectDrawSurface7* texture)> apply;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Change. It prints the name in place of the object's raw bytes.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

// Names must stay distinct after the suite's name generator has turned spaces into underscores,
// because GoogleTest refuses duplicate test names.
const Change kChanges[] = {
    {"material",
     [](IDirect3DDevice7* d, IDirectDrawSurface7*) {
         D3DMATERIAL7 m = Material(0.2f, 0.9f, 0.4f);
         d->SetMaterial(&m);
     }},
    {"light",
     [](IDirect3DDevice7* d, IDirectDrawSurface7*) {
         D3DLIGHT7 light = Directional(-0.5f, 0.5f, 1);
         d->SetLight(0, &light);
     }},
    {"light off", [](IDirect3DDevice7* d, IDirectDrawSurface7*) { d->LightEnable(0, FALSE); }},
    {"ambient",
     [](IDirect3DDevice7* d, IDirectDrawSurface7*) {
         d->SetRenderState(D3DRENDERSTATE_AMBIENT, 0x00A0A0A0);
     }},
    {"lighting off",
     [](IDirect3DDevice7* d, IDirectDrawSurface7*) {
         // The coloured triangle then shows its own vertex colours, while the particle, which has
         // none, gets Direct3D's default of white.
         d->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
     }},
    {"depth function",
     [](IDirect3DDevice7* d, IDirectDrawSurface7*) {
         // The coloured triangle is drawn after the particle and lies behind it, so it now covers
         // the pixels it lost under the default LESSEQUAL.
         d->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_ALWAYS);
     }},
    {"dither", [](IDirect3DDevice7* d,
                  IDirectDrawSurface7*) { d->SetRenderState(D3DRENDERSTATE_DITHERENABLE, FALSE); }},
    {"flat shading",
     [](IDirect3DDevice7* d, IDirectDrawSurface7*) {
         d->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
     }},
    {"culling",
     [](IDirect3DDevice7* d, IDirectDrawSurface7*) {
         // Both triangles run clockwise on the screen: bottom, top left, top right. The default
         // CCW mode keeps them and this one drops them all.
         d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
     }},
    {"colour operation",
     [](IDirect3DDevice7* d, IDirectDrawSurface7*) {
         // The specular colour, black here.
         d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_SPECULAR);
         d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
     }},
    {"viewport",
     [](IDirect3DDevice7* d, IDirectDrawSurface7*) {
         // Covers 30 x 28 pixels from (5, 4) and squeezes depth into 0.2 to 0.9, so a depth of 0.5
         // is stored as 0.2 + 0.5 * 0.7 = 0.55.
         D3DVIEWPORT7 viewport = {5, 4, 30, 28, 0.2f, 0.9f};
         d->SetViewport(&viewport);
     }},
    {"view",
     [](IDirect3DDevice7* d, IDirectDrawSurface7*) {
         // Turned about z: the picture turns, the lights turn against it.
         D3DMATRIX view = {0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 0, 0, 0, 1, 0, 0, 0, 9, 1};
         d->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
     }},
    {"projection",
     [](IDirect3DDevice7* d, IDirectDrawSurface7*) {
         // Only the scale differs from the rig's projection, 3 in place of 2, so the picture grows
         // by half and the depths stay as they were.
         D3DMATRIX projection = {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
         d->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
     }},
    {"texture",
     [](IDirect3DDevice7* d, IDirectDrawSurface7* texture) { d->SetTexture(0, texture); }},
};

// Serves both the parameterised test and a plain TEST_F. The plain one must not call GetParam(),
// since GoogleTest gives it no parameter.
class StateChangeTest : public D3DTest, public ::testing::WithParamInterface<Change> {
protected:
    // Members are destroyed in reverse order, so the device's reference goes before that of the
    // target it draws on.
    struct Rig {
        Ref<IDirectDrawSurface7> target;
        Ref<IDirect3DDevice7> device;
    };

    // A device in the saver's kind of state: a camera 10 units back, one light, dithering.
    Rig NewRig() {
        Rig rig;
        rig.target = NewTarget(kWidth, kHeight);
        // Comes before NewDevice because a device made on a target without a Z-buffer starts with
        // its depth test off.
        AttachZBuffer(rig.target.get());
        rig.device = NewDevice(rig.target.get());
        IDirect3DDevice7* d = rig.device.get();
        D3DMATRIX view = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
        // Depth comes out as (z - 1) / z. For the first particle z is 10 - 7 - 0.5 = 2.5, which
        // gives 0.6; the coloured triangle at 2.8 gives about 0.64 and so lies behind it.
        D3DMATRIX projection = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
        d->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
        d->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
        D3DMATERIAL7 material = Material(0.9f, 0.6f, 0.3f);
        d->SetMaterial(&material);
        D3DLIGHT7 light = Directional(0.2f, -0.4f, 1);
        d->SetLight(0, &light);
        // SetLight alone leaves a light off.
        d->LightEnable(0, TRUE);
        d->SetRenderState(D3DRENDERSTATE_DITHERENABLE, TRUE);
        d->SetRenderState(D3DRENDERSTATE_AMBIENT, 0x00303030);
        return rig;
    }

    // Draws with whatever transform and state the device has at the moment. The cast is there
    // because DrawPrimitive takes a pointer to non-const data, which it only reads.
    static void DrawParticle(IDirect3DDevice7* d) {
        d->DrawPrimitive(D3DPT_TRIANGLELIST, kMeshFormat, const_cast<MeshVertex*>(kParticle), 3, 0);
    }

    // A frame of particles, some of them on top of each other, on buffers set beforehand
    // all over (Clear keeps to the viewport).
    static void DrawFrame(const Rig& rig) {
        DDSCAPS2 caps{DDSCAPS_ZBUFFER, 0, 0, {0}};
        IDirectDrawSurface7* z = nullptr;
        rig.target->GetAttachedSurface(&caps, &z);
        Fill(z, 0xFFFF);
        // GetAttachedSurface added a reference for the caller, which has to be given back here.
        z->Release();
        // Under the smaller viewport Clear leaves 1920 - 840 = 1080 pixels alone. Without this
        // fill they would still show the first frame of the used device and count as differences.
        Fill(rig.target.get(), 0x0841);
        IDirect3DDevice7* d = rig.device.get();
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00102030, 1, 0);
        d->BeginScene();
        // A frame starts and ends with the same vertex format, so that the draws on either
        // side of a change differ in nothing else.
        const float places[][3] = {{0, 0, -7}, {0.6f, 0.2f, -6}, {-1.2f, -0.5f, -4}};
        for (const auto& p : places) {
            D3DMATRIX world = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, p[0], p[1], p[2], 1};
            d->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
            DrawParticle(d);
            d->DrawPrimitive(D3DPT_TRIANGLELIST, kColorFormat, const_cast<ColorVertex*>(kColored),
                             3, 0);
        }
        D3DMATRIX world = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.5f, -1, -5, 1};
        d->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
        DrawParticle(d);
        d->EndScene();
    }
};

TEST_P(StateChangeTest, ADeviceThatDrewBeforeDrawsLikeANewOne) {
    Ref<IDirectDrawSurface7> texture = NewTexture(2, 2);
    Fill(texture.get(), 0x07FF);
    Rig used = NewRig(), fresh = NewRig();
    // This earlier frame is the one thing that sets the two rigs apart; without it the comparison
    // would prove nothing.
    DrawFrame(used);
    GetParam().apply(used.device.get(), texture.get());
    GetParam().apply(fresh.device.get(), texture.get());
    DrawFrame(used);
    DrawFrame(fresh);

    int differences = 0, drawn = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            differences += PixelAt(used.target.get(), x, y) != PixelAt(fresh.target.get(), x, y);
            // The corner pixel stands for the background. The count only gives the failure message
            // a scale and is not itself checked.
            drawn += PixelAt(fresh.target.get(), x, y) != PixelAt(fresh.target.get(), 0, 0);
        }
    EXPECT_EQ(differences, 0) << "of " << drawn << " pixels drawn";
}

INSTANTIATE_TEST_SUITE_P(Changes, StateChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // Test names may hold only letters, digits and underscores, so "light
                             // off" becomes "light_off". The cast matters because isalnum is
                             // undefined for negative char values.
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A texture released between two draws may leave its address to the next one.
TEST_F(StateChangeTest, ATextureInTheAddressOfAReleasedOneIsReadAnew) {
    Rig used = NewRig(), fresh = NewRig();
    {
        Ref<IDirectDrawSurface7> first = NewTexture(2, 2);
        Fill(first.get(), 0xF800);
        used.device->SetTexture(0, first.get());
        DrawFrame(used);
        // Unbinding drops the device's own reference, so the end of the block can free the texture
        // and its address can be used again.
        used.device->SetTexture(0, nullptr);
    }
    // Size, format and content all differ from the first texture, so anything the device still
    // kept under the old address would show in the picture.
    Ref<IDirectDrawSurface7> second = NewTexture(4, 4, plat::Format555());
    Fill(second.get(), 0x03E0);
    used.device->SetTexture(0, second.get());
    fresh.device->SetTexture(0, second.get());
    DrawFrame(used);
    DrawFrame(fresh);
    int differences = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differences += PixelAt(used.target.get(), x, y) != PixelAt(fresh.target.get(), x, y);
    EXPECT_EQ(differences, 0);
}

} // namespace
