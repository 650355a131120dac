// The saver's frame drawn by a peer: Mesa's llvmpipe through OSMesa on one thread, with the
// same 1700 particle triangles, matrices, material and light, 5-6-5 colour and a 16-bit depth
// buffer. A frame is the clear, the scene, glFinish and the copy of the picture to a screen
// buffer, which matches what the saver's Present moves.
#include "bench/support/busy_sky.h"

#include <GL/osmesa.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kParticles = 100;
constexpr D3DCOLOR kClearColor = 0x00000022;

// Direct3D's row-vector matrices, stored row by row, are OpenGL's column-vector matrices
// stored column by column; only the depth range differs: Direct3D clips z to 0..w, OpenGL to
// -w..w, so the projection's z column becomes 2 z - w.
D3DMATRIX GlProjection(const D3DMATRIX& p) {
    D3DMATRIX g = p;
    g._13 = 2 * p._13 - p._14;
    g._23 = 2 * p._23 - p._24;
    g._33 = 2 * p._33 - p._34;
    g._43 = 2 * p._43 - p._44;
    return g;
}

const GLfloat* Gl(const D3DMATRIX& m) {
    return &m._11;
}

MeshVertex Transformed(const MeshVertex& v, const D3DMATRIX& m) {
    MeshVertex out = v;
    out.x = v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41;
    out.y = v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42;
    out.z = v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43;
    out.nx = v.nx * m._11 + v.ny * m._21 + v.nz * m._31;
    out.ny = v.nx * m._12 + v.ny * m._22 + v.nz * m._32;
    out.nz = v.nx * m._13 + v.ny * m._23 + v.nz * m._33;
    return out;
}

// The saver's scene, taken from the saver after one frame, and an OSMesa context with the
// same fixed-function state.
class PeerScene {
public:
    PeerScene() : m_color(static_cast<size_t>(kWidth) * kHeight), m_screen(m_color.size()) {
        BusySky sky;
        if (!sky.Ready() || !sky.Frame())
            return;
        IDirect3DDevice7* device = sky.App().m_device;
        device->GetTransform(D3DTRANSFORMSTATE_VIEW, &m_view);
        device->GetTransform(D3DTRANSFORMSTATE_PROJECTION, &m_projection);
        device->GetLight(0, &m_light);
        device->GetRenderState(D3DRENDERSTATE_AMBIENT, &m_ambient);
        m_worlds = sky.ParticleWorlds();
        const qelMeshData& particle = *sky.App().m_particleMesh;
        for (DWORD i = 0; i < particle.m_indexCount; ++i)
            m_particle.push_back(particle.m_vertices[particle.m_indices[i]]);
        // Random colours, one a rocket, as the saver picks them.
        for (int r = 0; r < BusySky::kRockets; ++r)
            m_colors.push_back({static_cast<float>(rand() / 32767.1),
                                static_cast<float>(rand() / 32767.1),
                                static_cast<float>(rand() / 32767.1), 1.0f});
        m_ready =
            m_worlds.size() == static_cast<size_t>(BusySky::kRockets) * kParticles && MakeContext();
    }
    ~PeerScene() {
        if (m_context)
            OSMesaDestroyContext(m_context);
    }
    bool Ready() const { return m_ready; }

    // One draw a rocket: its particles moved to their places once, ahead of time.
    void PrepareBatches() {
        m_batches.clear();
        for (const D3DMATRIX& world : m_worlds)
            for (const MeshVertex& v : m_particle)
                m_batches.push_back(Transformed(v, world));
    }
    void DrawBatched() {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(Gl(m_view));
        Arrays(m_batches.data());
        const GLsizei perRocket = static_cast<GLsizei>(m_particle.size()) * kParticles;
        for (int r = 0; r < BusySky::kRockets; ++r) {
            Material(r);
            glDrawArrays(GL_TRIANGLES, r * perRocket, perRocket);
        }
    }

    // One matrix and one draw a particle, as the saver issues them.
    void DrawPerParticle() {
        glMatrixMode(GL_MODELVIEW);
        Arrays(m_particle.data());
        const GLsizei count = static_cast<GLsizei>(m_particle.size());
        for (int r = 0; r < BusySky::kRockets; ++r) {
            Material(r);
            for (int i = 0; i < kParticles; ++i) {
                glLoadMatrixf(Gl(m_view));
                glMultMatrixf(Gl(m_worlds[static_cast<size_t>(r) * kParticles + i]));
                glDrawArrays(GL_TRIANGLES, 0, count);
            }
        }
    }

    void BeginFrame() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
    void EndFrame() {
        glFinish();
        std::memcpy(m_screen.data(), m_color.data(), m_color.size() * sizeof(uint16_t));
    }

    // Pixels that differ from the clear colour, to compare with the saver's picture.
    int DrawnPixels() const {
        const uint16_t clear = m_color[0];
        int drawn = 0;
        for (uint16_t pixel : m_screen)
            drawn += pixel != clear;
        return drawn;
    }
    int DepthBits() const {
        GLint bits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &bits);
        return bits;
    }

private:
    bool MakeContext() {
        // llvmpipe on one thread, chosen before the context exists.
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        setenv("LP_NUM_THREADS", "1", 1);
        m_context = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
        if (!m_context ||
            !OSMesaMakeCurrent(m_context, m_color.data(), GL_UNSIGNED_SHORT_5_6_5, kWidth, kHeight))
            return false;
        OSMesaPixelStore(OSMESA_Y_UP, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, static_cast<float>(kClearColor & 0xFF) / 255.0f, 1.0f);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_DITHER);
        // Direct3D's default culls triangles that run counter-clockwise on the screen.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glShadeModel(GL_SMOOTH);
        glEnable(GL_NORMALIZE);
        glMatrixMode(GL_PROJECTION);
        const D3DMATRIX projection = GlProjection(m_projection);
        glLoadMatrixf(Gl(projection));

        glEnable(GL_LIGHTING);
        const float a = static_cast<float>(m_ambient & 0xFF) / 255.0f;
        const GLfloat ambient[4] = {a, a, a, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glEnable(GL_LIGHT0);
        const GLfloat diffuse[4] = {m_light.dcvDiffuse.r, m_light.dcvDiffuse.g,
                                    m_light.dcvDiffuse.b, 1.0f};
        const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT0, GL_AMBIENT, none);
        glLightfv(GL_LIGHT0, GL_SPECULAR, none); // the saver draws without specular
        // A directional light points the other way in OpenGL, and is given in eye space.
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(Gl(m_view));
        const GLfloat toLight[4] = {-m_light.dvDirection.x, -m_light.dvDirection.y,
                                    -m_light.dvDirection.z, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, toLight);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        return glGetError() == GL_NO_ERROR;
    }

    void Arrays(const MeshVertex* vertices) {
        glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), &vertices->x);
        glNormalPointer(GL_FLOAT, sizeof(MeshVertex), &vertices->nx);
    }

    // The saver's material: one colour for diffuse, ambient and emissive.
    void Material(int rocket) {
        const GLfloat* c = m_colors[static_cast<size_t>(rocket)].data();
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
    }

    std::vector<uint16_t> m_color, m_screen;
    OSMesaContext m_context = nullptr;
    D3DMATRIX m_view{}, m_projection{};
    D3DLIGHT7 m_light{};
    DWORD m_ambient = 0;
    std::vector<D3DMATRIX> m_worlds;
    std::vector<MeshVertex> m_particle, m_batches;
    std::vector<std::array<GLfloat, 4>> m_colors;
    bool m_ready = false;
};

void Report(benchmark::State& state, const PeerScene& scene) {
    state.SetItemsProcessed(state.iterations());
    state.counters["pixels"] = scene.DrawnPixels();
    state.counters["depth_bits"] = scene.DepthBits();
}

void BM_Peer(benchmark::State& state) {
    PeerScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no saver or no OSMesa context");
        return;
    }
    scene.PrepareBatches();
    for (auto _ : state) {
        scene.BeginFrame();
        scene.DrawBatched();
        scene.EndFrame();
    }
    Report(state, scene);
}
BENCHMARK(BM_Peer)->Unit(benchmark::kMicrosecond);

void BM_PeerPerParticle(benchmark::State& state) {
    PeerScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no saver or no OSMesa context");
        return;
    }
    for (auto _ : state) {
        scene.BeginFrame();
        scene.DrawPerParticle();
        scene.EndFrame();
    }
    Report(state, scene);
}
BENCHMARK(BM_PeerPerParticle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
