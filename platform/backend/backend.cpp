// The backend in use: the slot the platform's services read and programs or tests set.
#include "platform/backend/backend.h"

#include <cstring>

namespace plat {

namespace {
const Backend kNone{.name = "none"};
const Backend* g_backend = &kNone;
} // namespace

const Backend& CurrentBackend() {
    return *g_backend;
}
void SelectBackend(const Backend* backend) {
    g_backend = backend ? backend : &kNone;
}

bool ParseHackStart(int argc, char** argv, StartWindow* window) {
    // One hyphen or two, as hacks accept either.
    auto is = [&](int i, const char* name) {
        const char* arg = argv[i];
        if (!arg || arg[0] != '-')
            return false;
        arg += arg[1] == '-' ? 2 : 1;
        return std::strcmp(arg, name) == 0;
    };
    if (argc == 2 && is(1, "root")) {
        window->root = true;
        return true;
    }
    if (argc == 3 && is(1, "window-id") && argv[2]) {
        window->id = argv[2];
        return true;
    }
    return false;
}

} // namespace plat
