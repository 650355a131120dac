// FireworksApp: initialisation of the saver's scene, its teardown, and the window procedure
// that ends the saver on user input.
#include "app/fireworks_app.h"

#include "app/particle.h"
#include "display/identity_matrix.h"
#include "scene/texture_list.h"
#include "sprites/sprite.h"

#include <cstdlib>
#include <ctime>
#include <new>

int g_mouseMoveCount = 0;

namespace {

// A few mouse moves are tolerated, so that a nudged mouse does not end the saver; the fifth
// since the program started does.
const int kMouseMovesToClose = 5;

} // namespace

FireworksApp::FireworksApp()
    : m_baseMatrix(), m_rockets(nullptr), m_launchCountdown(0), m_particleMesh(nullptr) {}

FireworksApp::~FireworksApp() {
    while (m_rockets)
        RemoveRocket(m_rockets);
    delete m_particleMesh;
    m_particleMesh = nullptr;
    FreeTextureList();
    // Also after a failed Init, which never hid the cursor.
    ShowCursor(TRUE);
}

int FireworksApp::Init(HINSTANCE instance, int resourceId, int showCommand) {
    srand(static_cast<unsigned>(time(nullptr)));
    // The pair a second start looks for.
    SetNames("D3DIM", "D3DIM");
    if (!Create(instance, resourceId, showCommand, 640, 480, 640, 480, 16, 1))
        return 0;

    g_currentDevice = this;
    m_baseMatrix = IdentityMatrix();
    m_particleMesh = new (std::nothrow) qelMeshData;
    // The vertices go first: setting them drops any indices.
    if (!m_particleMesh || !m_particleMesh->SetVertices(kParticleVertices, 3) ||
        !m_particleMesh->SetIndices(kParticleIndices, 3))
        return 0;

    m_backBuffer->Fill(nullptr, 0);
    ShowCursor(FALSE);
    return 1;
}

LRESULT FireworksApp::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        if (++g_mouseMoveCount >= kMouseMovesToClose)
            DestroyWindow(hwnd);
        return 0;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSKEYUP:
        // The saver offers no display switch: system keys get default processing.
        return DefWindowProcA(hwnd, message, wParam, lParam);
    default:
        return qelD3DApp::WndProc(hwnd, message, wParam, lParam);
    }
}
