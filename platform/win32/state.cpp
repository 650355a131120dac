// The window manager's state, its handles and its reset.
#include "platform/win32/wm_state.h"

#include "platform/core/calls.h"
#include "platform/win32/window_access.h"

namespace plat::win32 {
namespace {

// A handle is the slot number plus one in its low 16 bits and the slot's serial above them.
// Serials come from one process-wide counter that no reset rewinds, so a handle never names
// a later window, not even one created after plat::test::Reset.
constexpr uintptr_t kSlotBits = 16;
constexpr size_t kMaxSlots = (size_t{1} << kSlotBits) - 1;
uint64_t g_nextSerial = 1;

[[maybe_unused]] const bool g_registered = (RegisterReset([] { S() = State{}; }), true);

} // namespace

State& S() {
    static State state;
    return state;
}

Window* Find(HWND hwnd) {
    uintptr_t bits = reinterpret_cast<uintptr_t>(hwnd);
    size_t slot = bits & kMaxSlots;
    uint64_t serial = bits >> kSlotBits;
    std::vector<Window>& windows = S().windows;
    if (slot == 0 || slot > windows.size() || serial == 0 || windows[slot - 1].serial != serial)
        return nullptr;
    return &windows[slot - 1];
}

HWND HandleOf(size_t slot) {
    uintptr_t bits = static_cast<uintptr_t>(S().windows[slot].serial) << kSlotBits | (slot + 1);
    return reinterpret_cast<HWND>(bits);
}

// A remote handle leaves the slot field 0, which no handle of this program has.
HWND RemoteHandle(uint32_t token) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(token) << kSlotBits);
}

uint32_t RemoteToken(HWND hwnd) {
    uintptr_t bits = reinterpret_cast<uintptr_t>(hwnd);
    uintptr_t token = bits >> kSlotBits;
    if ((bits & kMaxSlots) != 0 || token > UINT32_MAX)
        return 0;
    return static_cast<uint32_t>(token);
}

size_t NewSlot() {
    std::vector<Window>& windows = S().windows;
    size_t slot = 0;
    while (slot < windows.size() && windows[slot].serial != 0)
        ++slot;
    if (slot == kMaxSlots)
        return SIZE_MAX;
    if (slot == windows.size())
        windows.emplace_back();
    windows[slot] = Window{};
    windows[slot].serial = g_nextSerial++;
    return slot;
}

int LiveWindowCount() {
    int count = 0;
    for (const Window& w : S().windows)
        count += w.serial != 0;
    return count;
}

int CursorDisplayCount() {
    return S().cursorCount;
}

bool IsLiveWindow(HWND hwnd) {
    return Find(hwnd) != nullptr;
}

bool IsTopLevelWindow(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w && !w->parent;
}

HWND ActiveWindow() {
    return S().active;
}

} // namespace plat::win32
