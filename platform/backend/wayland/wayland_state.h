// The wayland backend's private state and the operations its files share.
#pragma once

#include "platform/backend/backend.h"
#include "platform/backend/desktop/frame_count.h"
#include "platform/backend/desktop/program_windows.h"
#include "platform/backend/desktop/shown_layout.h"
#include "platform/backend/picture/frame_pacer.h"
#include "platform/backend/picture/picture.h"
#include "platform/backend/picture/scaled_paint.h"
#include "platform/backend/wayland/buffer_pool.h"
#include "platform/backend/wayland/damage.h"
#include "platform/backend/wayland/keyboard.h"
#include "platform/backend/wayland/wayland_access.h"

#include <wayland-client.h>
#include <xdg-shell-client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::wayland {

struct State;

// One of the compositor's outputs, as its current mode gives it.
struct Output {
    wl_output* output = nullptr;
    uint32_t name = 0; // the registry's
    int width = 0;
    int height = 0;
};

// A top-level surface of ours: the picture's, or a black one over an output the picture leaves
// out. Full screen on an output, or windowed at the size it asks.
struct Surface {
    State* state = nullptr;
    wl_surface* surface = nullptr;
    xdg_surface* xdg = nullptr;
    xdg_toplevel* toplevel = nullptr;
    bool configured = false; // a configure was acknowledged: buffers may be attached
    int width = 0;           // as the last configure gave it (0: ours to choose)
    int height = 0;
    int pendingWidth = 0; // as the configure under way gives it
    int pendingHeight = 0;
    int shownWidth = 0; // the buffers' size
    int shownHeight = 0;
    BufferPool pool;

    explicit Surface(State* s);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

struct State {
    // What the program asked the display to show.
    desktop::ShownLayout shown;
    bool cursorVisible = true;

    // The connection and the compositor's globals.
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
    uint64_t readMs = 0;             // when the connection was last read
    bool connectionReadable = false; // the idle wait found it so

    // The picture's surface, made at the first picture while a window is active, and the black
    // ones beside it while it is full screen.
    std::unique_ptr<Surface> window;
    bool windowFullScreen = false; // as the surface was made
    std::vector<std::unique_ptr<Surface>> blackouts;
    Picture picture;
    std::vector<RECT> changed; // what the last frame changed, picture coordinates
    Damage pending;            // what changed since the frame committed last
    ScaledPaint paint;
    RowConverter converter;
    wl_callback* frameCallback = nullptr; // the compositor's word that the last frame is shown
    FramePacer pacer;                     // when the next frame can be shown, for the wait
    desktop::FrameCount frames;

    // Input.
    Keyboard keys;
    PointerPlace pointerPlace; // surface coordinates, to tell a move from an enter
    uint32_t pointerSerial = 0;
    wl_surface* pointerSurface = nullptr;
    double wheel = 0; // axis units not yet a notch

    // Other programs' windows.
    desktop::ProgramWindows windows;
    bool channelReadable = true;
    uint64_t servedMs = 0;
};

// Microseconds since the backend opened, and in milliseconds, the multimedia clock.
uint64_t NowUs();
uint64_t NowMs();

// The connection (connection.cpp): the registry's globals; the end of the program when the
// connection fails.
bool Connect(State& s);
[[noreturn]] void ConnectionLost(State& s);
// A surface cannot be shown at all: said once on standard error, and the program ends with 1.
[[noreturn]] void CannotShow(State& s, const char* why);

// Surfaces (surfaces.cpp).
void Present(void* state, const PixelBuffer& primary, const PALETTEENTRY* palette,
             const KnownFill* fill);
void SetDisplayMode(void* state, int width, int height, int bits, bool fullScreen);
void WindowChanged(void* state, const ShownWindow& window);
void ShowCursor(void* state, bool visible);
// Commits the latest picture where the compositor is ready for a frame and something changed.
void ShowLatest(State& s);
bool OwnSurface(const State& s, wl_surface* surface);
void CloseVideo(State& s);

// Input (input.cpp) and the wait for it (idle.cpp).
void ListenToSeat(State& s);
void PumpInput(void* state);
void QueueEmpty(void* state);

} // namespace plat::wayland
