// The thread's message queue: posted messages first in, first out, then WM_QUIT, then
// WM_PAINT for a visible window that needs painting; sent messages call the procedure at once.
#include "platform/win32/wm_state.h"

#include "platform/backend/backend.h"
#include "platform/core/calls.h"

#include <mmsystem.h>

#include <algorithm>

namespace plat::win32 {
namespace {

// The filter value that asks for thread messages only.
const HWND kThreadMessages = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

MSG Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{hwnd, message, wParam, lParam, timeGetTime(), S().cursor};
}

// The character a key produces; no shift state is kept, so letters come out in lower case.
int CharacterOf(WPARAM key) {
    if ((key >= '0' && key <= '9'))
        return static_cast<int>(key);
    if (key >= 'A' && key <= 'Z')
        return static_cast<int>(key - 'A' + 'a');
    switch (key) {
    case VK_SPACE:
    case VK_RETURN:
    case VK_BACK:
    case VK_TAB:
    case VK_ESCAPE:
        return static_cast<int>(key);
    default:
        return -1;
    }
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

} // namespace

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const Window* w = Find(hwnd);
    if (!w || !w->proc)
        return 0;
    WNDPROC proc = w->proc; // the call may move or free the slot
    return proc(hwnd, message, wParam, lParam);
}

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    S().posted.push_back(Record(hwnd, message, wParam, lParam));
}

void PostFirst(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    S().posted.push_front(Record(hwnd, message, wParam, lParam));
}

void PurgeMessages(HWND hwnd) {
    std::erase_if(S().posted, [&](const MSG& m) { return m.hwnd == hwnd; });
}

} // namespace plat::win32

using namespace plat::win32;

BOOL WINAPI PeekMessageA(LPMSG message, HWND hwnd, UINT filterMin, UINT filterMax,
                         UINT removeFlags) {
    if (plat::Enter("PeekMessageA", "%#llx, 0x%04x, 0x%04x, 0x%x", Bits(hwnd), filterMin, filterMax,
                    removeFlags))
        return FALSE;
    bool threadOnly = hwnd == kThreadMessages;
    if (!message || (hwnd && !threadOnly && !Find(hwnd)))
        return FALSE;
    const plat::Backend& backend = plat::CurrentBackend();
    if (backend.pumpInput)
        backend.pumpInput(backend.state);

    auto inRange = [&](UINT m) {
        return (filterMin == 0 && filterMax == 0) || (m >= filterMin && m <= filterMax);
    };
    auto forFilter = [&](HWND target) {
        return threadOnly ? target == nullptr : !hwnd || target == hwnd;
    };
    bool remove = removeFlags & PM_REMOVE;
    State& s = S();
    auto it = std::find_if(s.posted.begin(), s.posted.end(),
                           [&](const MSG& m) { return forFilter(m.hwnd) && inRange(m.message); });
    if (it != s.posted.end()) {
        *message = *it;
        if (remove)
            s.posted.erase(it);
        return TRUE;
    }
    if (s.quit && inRange(WM_QUIT)) {
        *message = Record(nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
        if (remove)
            s.quit = false;
        return TRUE;
    }
    if (!threadOnly && inRange(WM_PAINT)) {
        for (size_t slot = 0; slot < s.windows.size(); ++slot) {
            const Window& w = s.windows[slot];
            HWND h = w.serial ? HandleOf(slot) : nullptr;
            if (h && !w.destroying && w.invalid && (w.style & WS_VISIBLE) && forFilter(h)) {
                *message = Record(h, WM_PAINT, 0, 0); // stays until the window is validated
                return TRUE;
            }
        }
    }
    if (backend.queueEmpty)
        backend.queueEmpty(backend.state);
    return FALSE;
}

// A character key's WM_CHAR (WM_SYSCHAR for a system key) is retrieved next, before anything
// posted earlier, as on the real platform where it jumps ahead of the input still waiting.
// As there, every key message counts as translated, whether or not it makes a character.
BOOL WINAPI TranslateMessage(const MSG* message) {
    if (plat::Enter("TranslateMessage", "0x%04x, 0x%llx", message ? message->message : 0,
                    message ? static_cast<unsigned long long>(message->wParam) : 0ull))
        return FALSE;
    if (!message || !IsKeyMessage(message->message) || !Find(message->hwnd))
        return FALSE;
    int character = CharacterOf(message->wParam);
    if (character >= 0 && message->message == WM_KEYDOWN)
        PostFirst(message->hwnd, WM_CHAR, static_cast<WPARAM>(character), message->lParam);
    else if (character >= 0 && message->message == WM_SYSKEYDOWN)
        PostFirst(message->hwnd, WM_SYSCHAR, static_cast<WPARAM>(character), message->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* message) {
    if (plat::Enter("DispatchMessageA", "%#llx, 0x%04x", message ? Bits(message->hwnd) : 0,
                    message ? message->message : 0))
        return 0;
    if (!message)
        return 0;
    return Send(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (plat::Enter("PostMessageA", "%#llx, 0x%04x, 0x%llx, 0x%llx", Bits(hwnd), message,
                    static_cast<unsigned long long>(wParam),
                    static_cast<unsigned long long>(lParam)))
        return FALSE;
    if (hwnd && !Find(hwnd))
        return FALSE;
    Post(hwnd, message, wParam, lParam);
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (plat::Enter("SendMessageA", "%#llx, 0x%04x, 0x%llx, 0x%llx", Bits(hwnd), message,
                    static_cast<unsigned long long>(wParam),
                    static_cast<unsigned long long>(lParam)))
        return 0;
    return Send(hwnd, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int exitCode) {
    if (plat::Enter("PostQuitMessage", "%d", exitCode))
        return;
    S().quit = true;
    S().quitCode = exitCode;
}
