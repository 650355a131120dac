// The backend in use.
#include "platform/backend/backend.h"

namespace plat {

namespace {
const Backend kNone{"none", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const Backend* g_backend = &kNone;
} // namespace

const Backend& CurrentBackend() { return *g_backend; }
// Keeps the pointer, not a copy, so the backend must outlive its selection; null goes back to
// kNone.
void SelectBackend(const Backend* backend) { g_backend = backend ? backend : &kNone; }

} // namespace plat
