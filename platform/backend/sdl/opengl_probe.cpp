// The probe: a context on a hidden window, its renderer string, and everything undone.
#include "platform/backend/sdl/opengl_probe.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace plat::sdl {
namespace {

constexpr unsigned kGlRenderer = 0x1F01; // glGetString's name for the renderer

// Mesa's software rasteriser starts a thread for every core with its first context; the probe
// needs none of them.
class NoRasteriserThreads {
public:
    NoRasteriserThreads() : m_set(!std::getenv("LP_NUM_THREADS")) {
        if (m_set)
            setenv("LP_NUM_THREADS", "0", 1);
    }
    ~NoRasteriserThreads() {
        if (m_set)
            unsetenv("LP_NUM_THREADS");
    }
    NoRasteriserThreads(const NoRasteriserThreads&) = delete;
    NoRasteriserThreads& operator=(const NoRasteriserThreads&) = delete;

private:
    bool m_set;
};

bool Probe() {
    NoRasteriserThreads quiet;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window)
        return true;
    bool software = true;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
        software = SoftwareRenderer(reinterpret_cast<const char*>(name));
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return software;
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

bool OnlySoftwareOpenGl() {
    static const bool software = Probe();
    return software;
}

} // namespace plat::sdl
