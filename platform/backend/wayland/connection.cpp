// The connection to the compositor: its globals as the registry lists them, the outputs' modes,
// and the end of the program when the connection fails.
#include "platform/backend/wayland/wayland_state.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat::wayland {
namespace {

// The versions this backend speaks; a compositor's older ones do too.
constexpr uint32_t kCompositorVersion = 4; // damage_buffer
constexpr uint32_t kShmVersion = 1;
constexpr uint32_t kWmBaseVersion = 2;
constexpr uint32_t kSeatVersion = 5;
constexpr uint32_t kOutputVersion = 2; // done

// A client that leaves a ping unanswered may be treated as hung. The answer goes out only while
// events are dispatched, and it must carry the serial it was asked with.
void Ping(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBase{.ping = Ping};

void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    // An output may list several modes; only the one in use sets the size, so width and height
    // stay as they were for the rest.
    if (!(flags & WL_OUTPUT_MODE_CURRENT))
        return;
    Output& o = *static_cast<Output*>(data);
    o.width = width;
    o.height = height;
}
void OutputDone(void*, wl_output*) {}
void OutputScale(void*, wl_output*, int32_t) {}
// The four handlers cover each event wl_output has at version 2. libwayland aborts on an event
// whose handler is null, so raising kOutputVersion means filling in the handlers that version
// adds.
const wl_output_listener kOutput{
    .geometry = OutputGeometry, .mode = OutputMode, .done = OutputDone, .scale = OutputScale};

template <class T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
    // Binding above the offered version is a protocol error, so the lower one is taken: offered 7
    // and wanted 5 binds 5, offered 3 binds 3. Code that uses a later request therefore has to
    // check the version of the object.
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// Runs once for each global, during Connect and whenever one appears later. The null checks keep
// the first compositor, shm, shell and seat and pass over later ones; outputs are all kept. A
// compositor global below version 4 is not bound, and its pointer stays null.
void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t version) {
    State& s = *static_cast<State*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !s.compositor &&
        version >= kCompositorVersion) {
        s.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version,
                                           kCompositorVersion);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !s.shm) {
        s.shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, kShmVersion);
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0 && !s.wmBase) {
        s.wmBase =
            Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kWmBaseVersion);
        xdg_wm_base_add_listener(s.wmBase, &kWmBase, &s);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !s.seat) {
        s.seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
        // The listener is set before control returns to the dispatch loop, so the seat's first
        // capabilities event finds it in place.
        ListenToSeat(s);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
        auto output = std::make_unique<Output>();
        output->name = name;
        output->output =
            Bind<wl_output>(registry, name, &wl_output_interface, version, kOutputVersion);
        // The listener keeps the address of the Output itself. It lives on the heap behind a
        // unique_ptr, so the address holds when the vector grows or the pointer is moved into it.
        wl_output_add_listener(output->output, &kOutput, output.get());
        s.outputs.push_back(std::move(output));
    }
}

// An output unplugged; the surfaces on it are the compositor's to move.
void GlobalRemove(void* data, wl_registry*, uint32_t name) {
    State& s = *static_cast<State*>(data);
    // The name may belong to a global that is no output; then nothing matches and nothing changes.
    // On a match the proxy is destroyed first and the Output freed after, since the proxy's
    // listener points to it.
    std::erase_if(s.outputs, [name](const std::unique_ptr<Output>& o) {
        if (o->name != name)
            return false;
        wl_output_destroy(o->output);
        return true;
    });
}

const wl_registry_listener kRegistry{.global = Global, .global_remove = GlobalRemove};

} // namespace

bool Connect(State& s) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // wl_display_connect(nullptr) would try a default socket name when the variable is unset, so
    // an unset or empty one is turned down before that.
    if (!name || !*name)
        return false;
    s.display = wl_display_connect(nullptr);
    if (!s.display)
        return false;
    s.registry = wl_display_get_registry(s.display);
    wl_registry_add_listener(s.registry, &kRegistry, &s);
    // The globals, then what they tell of themselves (the outputs' modes, the seat's devices).
    if (wl_display_roundtrip(s.display) < 0 || wl_display_roundtrip(s.display) < 0) {
        wl_display_disconnect(s.display);
        s.display = nullptr;
        return false;
    }
    // True says that the connection works, not that each global was found: those the compositor
    // did not offer are still null in State.
    return true;
}

// As on X: nothing more is asked of the display; only what lives outside it is let go.
void ConnectionLost(State& s) {
    const int error = s.display ? wl_display_get_error(s.display) : 0;
    // EPROTO is what libwayland reports after a protocol error sent by the compositor; other
    // values, or no display at all, count as a lost connection.
    if (error == EPROTO)
        std::fprintf(stderr, "%s: the display refused a request of this program\n",
                     program_invocation_short_name);
    else
        std::fprintf(stderr, "%s: the connection to the display is lost\n",
                     program_invocation_short_name);
    // _exit runs no destructors and no exit handlers, so the window server has to be closed by
    // hand before it.
    s.windows.Server().Close();
    _exit(1);
}

void CannotShow(State& s, const char* why) {
    std::fprintf(stderr, "%s: the Wayland display cannot show a window: %s\n",
                 program_invocation_short_name, why);
    s.windows.Server().Close();
    _exit(1);
}

} // namespace plat::wayland
