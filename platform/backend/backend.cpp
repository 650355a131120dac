// The backend in use: the slot the platform's services read and programs or tests set.
#include "platform/backend/backend.h"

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

} // namespace plat
