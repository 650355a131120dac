// The probe: a child connects to the display, makes a context on a hidden window, reads its
// renderer string and says through a pipe whether it is a software one.
#include "platform/backend/sdl/opengl_probe.h"

#include <SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace plat::sdl {
namespace {

constexpr unsigned kGlRenderer = 0x1F01; // glGetString's name for the renderer
constexpr int kAnswerMs = 5000;

bool g_software = true;

// In the child, with a connection of its own.
bool Probe() {
    // Mesa's software rasteriser starts a thread for every core with its first context; the
    // probe needs none of them.
    setenv("LP_NUM_THREADS", "0", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return true;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window)
        return true;
    bool software = true;
    if (SDL_GL_CreateContext(window)) {
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
        software = SoftwareRenderer(reinterpret_cast<const char*>(name));
    }
    return software;
}

// The child's answer, '1' for software, '0' for a graphics processor; nothing when it ends
// without one or takes too long.
char Answer(int from) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kAnswerMs);
    char answer = 0;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wait{from, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(std::max<long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready > 0 && read(from, &answer, 1) != 1)
            answer = 0;
        return answer;
    }
}

} // namespace

bool SoftwareRenderer(const char* renderer) {
    if (!renderer || !*renderer)
        return true;
    for (const char* word : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(renderer, word))
            return true;
    return false;
}

void ProbeOpenGl() {
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0)
        return;
    const pid_t child = fork();
    if (child == 0) {
        close(pipe[0]);
        const char answer = Probe() ? '1' : '0';
        _exit(write(pipe[1], &answer, 1) == 1 ? 0 : 1);
    }
    close(pipe[1]);
    if (child > 0) {
        g_software = Answer(pipe[0]) != '0';
        kill(child, SIGKILL); // done or stuck: either way it has nothing more to say
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    close(pipe[0]);
}

bool OnlySoftwareOpenGl() {
    return g_software;
}

} // namespace plat::sdl
