// Xvfb, the programs under test and the tools that drive them, as child processes of the test.
#include "x_session.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

// Gives one test an X display of its own and reads back what that display shows. Each of the Start
// calls makes a private directory and fills m_display, either by launching a server and waiting
// for its display number or by binding a socket that is never answered. Environment then points
// the programs at that display, and WaitForWindow and Shoot ask tools run on it for window ids and
// a screen dump, which ReadXwd turns into pixels. The process ids and the socket stay at -1 until
// they are in use, and the destructor relies on that to know what it has to end.
extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Each byte is widened before its shift, because a uint8_t would be promoted to int, where a high
// byte shifted by 24 can reach the sign bit. The bytes 00 00 01 02 give 258.
uint32_t Big32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

} // namespace

Screenshot ReadXwd(const std::vector<uint8_t>& dump) {
    constexpr size_t kFields = 25;
    constexpr size_t kColourBytes = 12; // pixel, red, green, blue, flags, a pad byte
    if (dump.size() < kFields * 4)
        return {};
    uint32_t h[kFields];
    for (size_t i = 0; i < kFields; ++i)
        h[i] = Big32(dump.data() + 4 * i);
    // The header words are widened to 64 bits so that the sums and products below cannot wrap,
    // whatever a damaged dump contains.
    const uint64_t headerSize = h[0], width = h[4], height = h[5], byteOrder = h[7];
    const uint64_t bits = h[11], pitch = h[12], colours = h[19];
    const uint64_t bytes = bits / 8;
    const uint64_t offset = headerSize + colours * kColourBytes;
    const bool masked =
        (bits == 24 || bits == 32) && h[14] == 0xFF0000 && h[15] == 0xFF00 && h[16] == 0xFF;
    const bool mapped = bits == 8 && colours > 0;
    // The order of these tests matters. A width of at least 1 and whole bytes per pixel make the
    // least accepted pitch positive, so the division cannot be by zero, and offset is compared
    // with the size before it is subtracted. With a pitch of 8 and 3 rows, 24 bytes must follow
    // offset.
    if (h[1] != 7 || h[2] != 2 || !(masked || mapped) || width == 0 || height == 0 ||
        width > 16384 || height > 16384 || pitch < width * bytes || offset > dump.size() ||
        (dump.size() - offset) / pitch < height)
        return {};
    // All 256 entries exist from the start, so any 8-bit pixel can index the map; values the dump
    // does not define stay black.
    std::vector<Rgb> map(256, Rgb{0, 0, 0});
    for (uint64_t i = 0; mapped && i < colours; ++i) {
        const uint8_t* c = dump.data() + headerSize + i * kColourBytes;
        const uint32_t pixel = Big32(c);
        if (pixel < map.size())
            map[pixel] = {c[4], c[6], c[8]}; // the high bytes of the 16-bit channels
    }
    Screenshot shot;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.pixels.resize(width * height);
    for (uint64_t y = 0; y < height; ++y)
        for (uint64_t x = 0; x < width; ++x) {
            const uint8_t* p = dump.data() + offset + y * pitch + x * bytes;
            uint32_t v = 0;
            // Builds the value from its least significant byte up, reading forwards for byte order
            // 0 and backwards otherwise. The bytes 33 22 11 00 with order 0 and 00 11 22 33 with
            // the other both give 0x00112233, which is red 0x11, green 0x22 and blue 0x33.
            for (uint64_t i = 0; i < bytes; ++i)
                v |= uint32_t{p[byteOrder == 0 ? i : bytes - 1 - i]} << (8 * i);
            shot.pixels[y * width + x] =
                mapped ? map[v] : Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        }
    return shot;
}

bool HaveTool(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The <= admits an empty last entry, as in "/bin:", where start equals the size; substr then
    // returns an empty string, which is skipped.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

XSession::~XSession() {
    // The programs end first, while their display is still there.
    EndAll();
    // The test for a positive id is essential, since kill with -1 would signal every process the
    // user may signal.
    if (m_server > 0) {
        kill(m_server, SIGTERM);
        kill(m_server, SIGCONT); // a server a test stopped hears the first only now
        const Clock::time_point deadline = Clock::now() + 3s;
        // waitpid returns 0 only while the server still runs, so the loop ends both when it has
        // been reaped and when there is no such child.
        while (waitpid(m_server, nullptr, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(m_server, SIGKILL);
                waitpid(m_server, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
    }
    // The outer server goes after the nested one, which is its client.
    if (m_host > 0) {
        kill(m_host, SIGKILL);
        waitpid(m_host, nullptr, 0);
    }
    if (m_silent >= 0)
        close(m_silent);
    RemoveDirectory();
}

bool XSession::MakeDirectory(std::string* why) {
    std::string pattern = testing::TempDir() + "e2e_XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards;
    // m_directory is set only on success.
    if (!mkdtemp(pattern.data())) {
        *why = "no temporary directory";
        return false;
    }
    m_directory = pattern;
    chmod(m_directory.c_str(), 0700);
    return true;
}

// The server picks a free display itself and writes its number once it accepts clients, so
// that tests running side by side never share one.
bool XSession::Launch(std::vector<std::string> argv, const std::string& host, pid_t* server,
                      std::string* display, std::string* why) {
    int ready[2];
    // Close-on-exec keeps both original ends out of the server, which is left with just the copy
    // made as descriptor 3.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        *why = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    // The log is named after the program, so an Xvfb and a Xephyr in the same directory do not
    // overwrite each other's.
    const std::string log = m_directory + "/" + argv[0] + ".log";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    argv.insert(argv.begin() + 1, {"-ac", "-displayfd", "3", "-nolisten", "tcp"});
    std::vector<std::string> env;
    // The caller's own DISPLAY is dropped, so that a nested server can show only in the host given
    // here.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.push_back(*e);
    if (!host.empty())
        env.push_back("DISPLAY=" + host);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    const int spawned =
        posix_spawnp(server, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end has to go, or a server that dies early would never cause an end of
    // file and the loop below would wait its full 15 seconds.
    close(ready[1]);
    // The id is reset because a failed spawn leaves it unspecified, and the destructor would
    // signal any positive value.
    if (spawned != 0) {
        *server = -1;
        close(ready[0]);
        *why = argv[0] + " did not start";
        return false;
    }
    std::string number;
    const Clock::time_point deadline = Clock::now() + 15s;
    // The number may arrive in pieces, so only the newline shows that it is complete. Polling in
    // slices of 100 ms lets the deadline be checked even when nothing arrives.
    while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd wait{ready[0], POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0)
            continue;
        char buffer[16];
        ssize_t n = read(ready[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<size_t>(n));
    }
    close(ready[0]);
    // The process may still be running here; *server keeps its id, so the destructor ends it.
    if (number.find('\n') == std::string::npos) {
        *why = argv[0] + " did not come up: " + ReadText(log);
        return false;
    }
    // Built in a string of its own: GCC 12 warns falsely on ":" + a temporary at -O3.
    std::string name(1, ':');
    // "99" and a newline become ":99".
    name.append(number, 0, number.find('\n'));
    *display = std::move(name);
    return true;
}

bool XSession::Start(int width, int height, std::string* why, int depth,
                     const std::vector<std::string>& arguments) {
    if (!HaveTool("Xvfb")) {
        *why = "Xvfb is not installed";
        return false;
    }
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    std::vector<std::string> argv{"Xvfb", "-screen", "0", screen};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The directory must exist first, because Launch opens its log there.
    return MakeDirectory(why) && Launch(argv, "", &m_server, &m_display, why);
}

bool XSession::StartSideBySide(int width, int height, std::string* why) {
    if (!HaveTool("Xvfb") || !HaveTool("Xephyr")) {
        *why = "Xvfb or Xephyr is not installed";
        return false;
    }
    // For 800 x 600 the host screen is 1600x600x24 and the nested ones are 800x600+0+0 and
    // 800x600+800+0.
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string host = std::to_string(2 * width) + "x" + std::to_string(height) + "x24";
    std::string hostDisplay;
    // The first Launch fills hostDisplay, which the second needs; && keeps that order and stops at
    // the first failure with its reason in *why.
    return MakeDirectory(why) &&
           Launch({"Xvfb", "-screen", "0", host}, "", &m_host, &hostDisplay, why) &&
           Launch({"Xephyr", "+xinerama", "-screen", size + "+0+0", "-screen",
                   size + "+" + std::to_string(width) + "+0"},
                  hostDisplay, &m_server, &m_display, why);
}

// Connections wait in the socket's backlog, never taken: to the program the display accepted
// and has yet to answer. A local display number is one no server holds, high above those
// servers pick.
bool XSession::StartSilent(Silent where, std::string* why) {
    if (!MakeDirectory(why))
        return false;
    if (where == Silent::Network) {
        m_silent = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Any free port above the display ports' base names a display.
        for (int tries = 0; tries < 10 && m_display.empty(); ++tries) {
            address.sin_port = 0;
            if (m_silent < 0 ||
                bind(m_silent, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
                getsockname(m_silent, reinterpret_cast<sockaddr*>(&address), &length) != 0)
                break;
            // Display n answers at port 6000 + n, so port 41234 becomes display 35234.
            if (ntohs(address.sin_port) > 6000)
                m_display = "127.0.0.1:" + std::to_string(ntohs(address.sin_port) - 6000);
        }
    } else {
        for (int number = 5000; number < 6000 && m_display.empty(); ++number) {
            // Drops the socket whose bind failed for the previous number before trying the next.
            if (m_silent >= 0)
                close(m_silent);
            m_silent = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            // The leading zero byte marks an abstract name, and such a name is compared over its
            // whole given length. So the length counts that byte and the text but no terminator: 1
            // + 20 for number 5000, plus the offset of sun_path.
            std::memcpy(address.sun_path + 1, name.c_str(), name.size());
            const socklen_t length = offsetof(sockaddr_un, sun_path) + 1 + name.size();
            if (m_silent >= 0 && bind(m_silent, reinterpret_cast<sockaddr*>(&address), length) == 0)
                m_display = ":" + std::to_string(number);
        }
    }
    if (m_display.empty() || listen(m_silent, 16) != 0) {
        *why = "no socket for a silent display";
        return false;
    }
    return true;
}

std::vector<std::string> XSession::Environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Inherited entries are removed rather than followed by a second one of the same name, as
        // which of two would count is not defined. WAYLAND_DISPLAY gets no replacement, which
        // keeps toolkits from preferring Wayland to the test's X display.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("XDG_RUNTIME_DIR=", 0) != 0 &&
            entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("DISPLAY=" + m_display);
    env.push_back("XDG_RUNTIME_DIR=" + m_directory);
    // A bus that is not there: without the variable, the message bus library that SDL loads
    // starts a bus of its own for the display, which outlives the test and leaves its socket
    // in /tmp.
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + m_directory + "/no-bus");
    return env;
}

void XSession::SignalServer(int signal) {
    if (m_server <= 0)
        return;
    kill(m_server, signal);
    // A killed server is reaped and forgotten at once, so that neither a later call nor the
    // destructor signals an id the system may have given to another process.
    if (signal == SIGKILL) {
        waitpid(m_server, nullptr, 0);
        m_server = -1;
    }
}

std::optional<std::string> XSession::WaitForWindow(const std::string& title, Duration timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // The anchors demand the whole title, so "Demo" does not find "Demo 2". The tool prints
        // one id per line and the first is taken; with a timeout of zero no search is made.
        std::optional<std::string> found =
            Run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
        if (found && !found->empty())
            return found->substr(0, found->find('\n'));
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

Screenshot XSession::Shoot() {
    std::optional<std::string> dump = Run({"xwd", "-root", "-silent"});
    if (!dump)
        return {};
    return ReadXwd(std::vector<uint8_t>(dump->begin(), dump->end()));
}

} // namespace e2e
