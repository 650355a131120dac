// sway as user nobody in a private runtime directory that it and the programs share; the test
// itself reaches the compositor only for the virtual devices.
#include "wayland_session.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uid_t kNobody = 65534;

// The virtual-device managers of wlroots' compositors, as much of them as the test uses: it
// makes a device and never speaks to it again (the device goes with the connection).
const wl_interface kVirtualPointer{"zwlr_virtual_pointer_v1", 1, 0, nullptr, 0, nullptr};
// One entry for each argument of the request's signature: "o" is the seat, which "?" allows to be
// null, and "n" is the id of the new pointer.
const wl_interface* kPointerTypes[] = {&wl_seat_interface, &kVirtualPointer};
const wl_message kPointerManagerRequests[] = {{"create_virtual_pointer", "?on", kPointerTypes}};
const wl_interface kVirtualPointerManager{"zwlr_virtual_pointer_manager_v1", 1, 1,
                                          kPointerManagerRequests,           0, nullptr};

const wl_interface kVirtualKeyboard{"zwp_virtual_keyboard_v1", 1, 0, nullptr, 0, nullptr};
const wl_interface* kKeyboardTypes[] = {&wl_seat_interface, &kVirtualKeyboard};
// Without the "?" the seat is mandatory here, one reason why AddDevices insists on having found
// one.
const wl_message kKeyboardManagerRequests[] = {{"create_virtual_keyboard", "on", kKeyboardTypes}};
const wl_interface kVirtualKeyboardManager{"zwp_virtual_keyboard_manager_v1", 1, 1,
                                           kKeyboardManagerRequests,          0, nullptr};

struct Globals {
    wl_proxy* pointers = nullptr;
    wl_proxy* keyboards = nullptr;
    wl_seat* seat = nullptr;
};

// Runs once for each global the compositor announces, during the roundtrip in AddDevices. What the
// test needs is bound at version 1, the version the tables above describe; of several seats the
// first is kept, and other globals are passed over.
void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    Globals& g = *static_cast<Globals*>(data);
    if (std::strcmp(interface, kVirtualPointerManager.name) == 0)
        g.pointers =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kVirtualPointerManager, 1));
    else if (std::strcmp(interface, kVirtualKeyboardManager.name) == 0)
        g.keyboards =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kVirtualKeyboardManager, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g.seat)
        g.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{Global, GlobalRemove};

} // namespace

Screenshot ReadPpm(const std::string& file) {
    std::istringstream in(file);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // A field that cannot be read leaves zeros behind it, so an empty or foreign file ends here
    // too. The upper limit keeps the sizes computed below, and the memory taken for them, within
    // bounds.
    if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0 || width > 16384 ||
        height > 16384)
        return {};
    // A single whitespace byte parts the maximum from the pixels. With the header "P6", "2 1",
    // "255" on three lines, reading stops at offset 10 and the pixels start at 11; two pixels of
    // three bytes then need a file of at least 17 bytes.
    const size_t start = static_cast<size_t>(in.tellg()) + 1;
    const size_t bytes = static_cast<size_t>(width) * height * 3;
    if (file.size() < start + bytes)
        return {};
    Screenshot shot;
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < shot.pixels.size(); ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(file.data() + start + 3 * i);
        shot.pixels[i] = Rgb{p[0], p[1], p[2]};
    }
    return shot;
}

// The directory goes last, because the programs have their sockets and files in it until EndAll
// has ended them.
WaylandSession::~WaylandSession() {
    if (m_devices)
        wl_display_disconnect(m_devices);
    EndAll();
    RemoveDirectory();
}

// Clearing the groups matters: a change of user and group id alone would keep the supplementary
// groups of whoever runs the test. The final "--" stops setpriv from taking the program's own
// switches for its options.
std::vector<std::string> WaylandSession::Prefix() const {
    return {"setpriv", "--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
            "--clear-groups", "--"};
}

// Built up from nothing rather than copied, so a DISPLAY or WAYLAND_DISPLAY of the user's own
// desktop does not get through. The two socket variables are left out until Start has found the
// sockets, which is after sway itself was spawned.
std::vector<std::string> WaylandSession::Environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Matches at the start of the entry only: "PATH=" keeps PATH but not MANPATH.
        for (const char* keep : {"PATH=", "LANG=", "LC_ALL="})
            if (entry.rfind(keep, 0) == 0)
                env.push_back(entry);
    }
    env.push_back("HOME=" + m_directory);
    env.push_back("XDG_RUNTIME_DIR=" + m_directory);
    env.push_back("WLR_BACKENDS=headless");
    env.push_back("WLR_RENDERER=pixman");
    env.push_back("WLR_LIBINPUT_NO_DEVICES=1");
    env.push_back("WLR_HEADLESS_OUTPUTS=" + std::to_string(m_outputs));
    if (!m_socket.empty())
        env.push_back("WAYLAND_DISPLAY=" + m_socket);
    if (!m_ipc.empty())
        env.push_back("SWAYSOCK=" + m_ipc);
    return env;
}

bool WaylandSession::Start(int width, int height, std::string* why, int outputs) {
    for (const char* tool : {"sway", "swaymsg", "setpriv"})
        if (!HaveTool(tool)) {
            *why = std::string(tool) + " is not installed";
            return false;
        }
    std::string pattern = testing::TempDir() + "e2e_wayland_XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer.
    if (!mkdtemp(pattern.data())) {
        *why = "no temporary directory";
        return false;
    }
    m_directory = pattern;
    m_outputs = outputs;
    const std::string config = m_directory + "/sway.config";
    {
        std::ofstream out(config);
        // The outputs stand side by side without overlap: at a width of 640 the second one starts
        // at x = 640.
        for (int i = 1; i <= outputs; ++i)
            out << "output HEADLESS-" << i << " resolution " << width << "x" << height
                << " position " << (i - 1) * width << " 0\n";
        out << "default_border none\n";
    }
    // sway runs as nobody and has to read the config and create its sockets here. Handing the
    // files over takes privileges, so an ordinary user's run ends at this point with the reason.
    if (chown(m_directory.c_str(), kNobody, kNobody) != 0 ||
        chown(config.c_str(), kNobody, kNobody) != 0 || chmod(m_directory.c_str(), 0700) != 0) {
        *why = "the runtime directory cannot be given to user nobody";
        return false;
    }
    m_sway = Spawn({"sway", "--config", config});
    const pid_t sway = m_sway;
    // sway names its sockets itself; it is up once its outputs answer.
    const Clock::time_point deadline = Clock::now() + 30s;
    // The wait also ends when sway exits, so a bad start is reported at once, with what sway said.
    while (Clock::now() < deadline && Running(sway)) {
        for (const auto& entry : std::filesystem::directory_iterator(m_directory)) {
            const std::string name = entry.path().filename();
            // Beside the socket "wayland-1" lies its lock file "wayland-1.lock"; the test for a
            // dot keeps that from being taken for the socket.
            if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos)
                m_socket = name;
            if (name.rfind("sway-ipc.", 0) == 0)
                m_ipc = entry.path();
        }
        // A socket's file can exist before sway serves it, so only an answered request counts as
        // up. swaymsg finds its way through SWAYSOCK, which Environment adds once m_ipc is set.
        if (!m_socket.empty() && !m_ipc.empty() && Run({"swaymsg", "-t", "get_outputs"})) {
            if (AddDevices())
                return true;
            *why = "sway made no virtual pointer and keyboard";
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    *why = "sway did not come up: " + ErrorOutput(sway);
    return false;
}

void WaylandSession::KillCompositor() {
    if (m_devices)
        wl_display_disconnect(m_devices);
    // Keeps the destructor from disconnecting a second time.
    m_devices = nullptr;
    kill(m_sway, SIGKILL);
    // Returns with sway gone, so a caller's own wait measures only how its program reacts.
    WaitExit(m_sway, 10s);
}

bool WaylandSession::Sway(const std::string& command) {
    return Run({"swaymsg", command}).has_value();
}

bool WaylandSession::AddDevices() {
    // A name that starts with a slash is used as a path, so the test needs no XDG_RUNTIME_DIR of
    // its own.
    m_devices = wl_display_connect((m_directory + "/" + m_socket).c_str());
    if (!m_devices)
        return false;
    Globals globals;
    wl_registry* registry = wl_display_get_registry(m_devices);
    wl_registry_add_listener(registry, &kRegistry, &globals);
    // Returns once the server has dealt with everything sent so far, by which time Global has seen
    // all the globals present. The listener holds a pointer to the local above, so this connection
    // must not be dispatched after the function returns.
    wl_display_roundtrip(m_devices);
    if (!globals.pointers || !globals.keyboards || !globals.seat)
        return false;
    // Request 0 is the only one the manager's table describes. The null stands in the place of the
    // new id, which libwayland fills in.
    wl_proxy_marshal_constructor(globals.pointers, 0, &kVirtualPointer, globals.seat, nullptr);
    wl_proxy_marshal_constructor(globals.keyboards, 0, &kVirtualKeyboard, globals.seat, nullptr);
    // The requests are sent and checked here: if the compositor rejects one, the connection fails
    // and the roundtrip is negative.
    return wl_display_roundtrip(m_devices) >= 0;
}

Screenshot WaylandSession::Shoot(const char* output) {
    std::vector<std::string> argv{"grim", "-t", "ppm"};
    if (output)
        argv.insert(argv.end(), {"-o", output});
    argv.push_back("-");
    std::optional<std::string> file = Run(argv);
    // A failed grim gives an empty screenshot of width 0, which callers have to test for.
    return file ? ReadPpm(*file) : Screenshot{};
}

} // namespace e2e
