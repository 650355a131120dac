// The program's icon and cursor resources, and the standard ones.
#include "platform/win32/wm_state.h"

#include "platform/core/calls.h"
#include "platform/core/machine.h"

namespace plat::win32 {
namespace {

// Handle values of the few images there are; any distinct non-null values serve.
constexpr uintptr_t kApplicationIcon = 0x7F00;
constexpr uintptr_t kArrowCursor = 0x7F01;
constexpr uintptr_t kProgramIcon = 0x7F02;
constexpr uintptr_t kProgramCursor = 0x7F03;

// The program module holds resources by number only, and only under the configured id.
bool InProgram(HINSTANCE instance, LPCSTR name, bool present) {
    return instance && name && IS_INTRESOURCE(name) && present &&
           LOWORD(reinterpret_cast<uintptr_t>(name)) == machine().resourceId;
}

} // namespace
} // namespace plat::win32

using namespace plat::win32;

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (plat::Enter("LoadIconA", "%#llx, %s", Bits(instance), plat::Str(name).c_str()))
        return nullptr;
    if (!instance && name == IDI_APPLICATION)
        return reinterpret_cast<HICON>(kApplicationIcon);
    return InProgram(instance, name, plat::machine().hasIconResource)
               ? reinterpret_cast<HICON>(kProgramIcon)
               : nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (plat::Enter("LoadCursorA", "%#llx, %s", Bits(instance), plat::Str(name).c_str()))
        return nullptr;
    if (!instance && name == IDC_ARROW)
        return reinterpret_cast<HCURSOR>(kArrowCursor);
    return InProgram(instance, name, plat::machine().hasCursorResource)
               ? reinterpret_cast<HCURSOR>(kProgramCursor)
               : nullptr;
}
