// FireworksApp: the screen saver's application object: its scene, the window procedure that
// ends the saver on user input, and the fireworks simulation and drawing.
#pragma once

#include <windows.h>
#include <d3d.h>

#include "framework/d3dapp/d3d_app.h"
#include "scene/frame.h"

// One firework: a frame of 100 particle frames that rises, spreads into rings and holds.
struct Rocket {
    float burstHeight; // y at which the rocket stops rising; 0 to just under 3
    float y;           // current height; starts at -6
    float x;           // centre of the wobble; -3 to just under 3
    float z;           // depth; -5 to just under 5
    float spread;      // ring k (1 to 5) has radius k x spread
    float life;        // steps left once fully spread
    qelFrame* frame;   // owned: no geometry, one child per particle
    Rocket* prev;
    Rocket* next;
};

class FireworksApp : public qelD3DApp {
public:
    FireworksApp();
    ~FireworksApp() override;

    int Init(HINSTANCE instance, int resourceId, int showCommand);

    int Render() override;
    void FrameMove() override;
    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    void LaunchRocket();
    void RemoveRocket(Rocket* rocket);

    D3DMATRIX m_baseMatrix;      // under every rocket; the identity after Init
    Rocket* m_rockets;           // live rockets in launch order
    int m_launchCountdown;       // steps until the next launch
    qelMeshData* m_particleMesh; // owned: the particle every rocket copies
};

// WM_MOUSEMOVE messages the saver window has received since the program started.
extern int g_mouseMoveCount;

// The saver's life on an application object: Init, then the message loop. Returns the exit
// code; 0 when Init fails. The caller destroys the object.
int RunSaver(FireworksApp& app, HINSTANCE instance, int showCommand);
