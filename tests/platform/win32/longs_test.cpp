// Window long slots: the pointer-sized user data, styles and the client area they imply.
#include "tests/platform/win32/win32_fixture.h"

namespace {

using LongsTest = Win32Test;
using Names = std::vector<std::string>;

TEST_F(LongsTest, UserDataHoldsAWholePointer) {
    HWND hwnd = Open();
    // Needs more than 32 bits, so that a slot cut down to a LONG would show. The low half alone is
    // 0x23456789.
    const LONG_PTR pointer = static_cast<LONG_PTR>(0x00007FF123456789ll);
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 0);
    // Setting returns the previous value, so this 0 is the slot's initial content and not a
    // failure.
    EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_USERDATA, pointer), 0);
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), pointer);
    EXPECT_EQ(GetWindowLongA(hwnd, GWLP_USERDATA), static_cast<LONG>(pointer))
        << "the 32-bit form sees the low half only";
    EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_USERDATA, 5), pointer) << "the previous value";
    EXPECT_EQ(SetWindowLongA(hwnd, GWLP_USERDATA, -2), 5);
    // The 32-bit write is sign-extended over the whole slot: it reads back as -2, with nothing
    // left of the old upper half.
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), -2);
}

TEST_F(LongsTest, StyleChangeReturnsThePreviousStyleAndTellsTheWindow) {
    HWND hwnd = Open();
    std::vector<std::pair<DWORD, DWORD>> changes;
    Log().hook = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        // The same two messages announce extended style changes too, and wParam tells which slot
        // is meant. The values are copied out of the struct instead of keeping its pointer past
        // the message.
        if ((message == WM_STYLECHANGING || message == WM_STYLECHANGED) &&
            static_cast<int>(wParam) == GWL_STYLE) {
            auto* s = reinterpret_cast<STYLESTRUCT*>(lParam);
            changes.emplace_back(s->styleOld, s->styleNew);
        }
        return std::nullopt;
    };
    Log().Clear();
    // WS_POPUP is the top bit and therefore negative as a LONG. Both sides are compared as DWORD
    // to keep the sign out of it.
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(WS_POPUP))),
              static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(Log().Names(), (Names{"WM_STYLECHANGING", "WM_STYLECHANGED"}));
    using Change = std::pair<DWORD, DWORD>;
    const Change change{WS_OVERLAPPEDWINDOW, WS_POPUP};
    // Both messages carry the same old and new style, one before the change and one after it.
    EXPECT_EQ(changes, (std::vector<Change>{change, change}));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), static_cast<DWORD>(WS_POPUP));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)), static_cast<DWORD>(WS_POPUP));
}

TEST_F(LongsTest, StyleChangingMayAmendTheNewStyle) {
    HWND hwnd = Open();
    // lParam points at the caller's own struct, which is read back after WM_STYLECHANGING. What
    // the handler adds there ends up in the stored style.
    Log().hook = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_STYLECHANGING)
            reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew |= WS_BORDER;
        return std::nullopt;
    };
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)),
              static_cast<DWORD>(WS_POPUP | WS_BORDER));
}

// Whatever the style, the window rectangle stays and the client area is what AdjustWindowRect
// puts around it.
TEST_F(LongsTest, ClientAreaFollowsTheStyle) {
    const DWORD styles[] = {WS_POPUP,
                            0x90CA0000,
                            WS_OVERLAPPEDWINDOW,
                            WS_POPUP | WS_BORDER,
                            WS_POPUP | WS_DLGFRAME,
                            WS_OVERLAPPEDWINDOW & ~WS_THICKFRAME};
    HWND hwnd = Open(WS_OVERLAPPEDWINDOW, 100, 100, 400, 300);
    // Measured once, before any change. The styles are applied one after another to the same
    // window, so a drift in any step would show against this rectangle.
    RECT window;
    GetWindowRect(hwnd, &window);
    for (DWORD style : styles) {
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style));
        RECT client, after, adjusted;
        GetClientRect(hwnd, &client);
        GetWindowRect(hwnd, &after);
        // Growing the client rectangle, which starts at 0, 0, makes left and top the negative
        // widths of the frame. For WS_OVERLAPPEDWINDOW with a frame of 4 and a caption of 19 they
        // are -4 and -23. The client area is then 392 by 273 and starts at 104, 123 on the screen.
        adjusted = client;
        AdjustWindowRect(&adjusted, style, GetMenu(hwnd) != nullptr);
        EXPECT_EQ(adjusted.right - adjusted.left, window.right - window.left) << std::hex << style;
        EXPECT_EQ(adjusted.bottom - adjusted.top, window.bottom - window.top) << std::hex << style;
        EXPECT_EQ(after.left, window.left) << std::hex << style;
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ(origin.x, window.left - adjusted.left) << std::hex << style;
        EXPECT_EQ(origin.y, window.top - adjusted.top) << std::hex << style;
    }
}

TEST_F(LongsTest, ExtendedStyleKeepsTheTopmostBandOfTheZOrder) {
    HWND hwnd = Open();
    // The topmost bit is filtered out of the write while the other bit is stored, because a bit
    // set here would not move the window in the z-order.
    SetWindowLongA(hwnd, GWL_EXSTYLE, WS_EX_TOPMOST | 0x100);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE), 0x100);
    // Moving the window into the topmost band is what makes the bit appear, and the bit stored
    // before is kept.
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_EXSTYLE), WS_EX_TOPMOST | 0x100);
}

TEST_F(LongsTest, ProcedureSlotAnswersThePointerSizedFormOnly) {
    HWND hwnd = Open();
    // A procedure address may not fit a LONG, so the 32-bit form answers 0 instead of a truncated
    // pointer.
    EXPECT_EQ(GetWindowLongA(hwnd, GWLP_WNDPROC), 0);
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&LoggingProc));
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE),
              reinterpret_cast<LONG_PTR>(ProgramInstance()));

    // Static, because a lambda that converts to a WNDPROC can't capture a local.
    static int calls = 0;
    WNDPROC counting = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        ++calls;
        return DefWindowProcA(h, m, w, l);
    };
    EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counting)),
              reinterpret_cast<LONG_PTR>(&LoggingProc));
    Log().Clear();
    SendMessageA(hwnd, WM_USER, 0, 0);
    EXPECT_EQ(calls, 1);
    // The log stays empty because the new procedure replaces LoggingProc and does not chain to it.
    EXPECT_TRUE(Log().entries.empty());
    // Storing null is refused: the result is 0 and not the address of the current procedure.
    EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, 0), 0) << "a window keeps a procedure";
}

TEST_F(LongsTest, UnknownSlotsReadAndWriteNothing) {
    HWND hwnd = Open();
    // The OR is zero only if both calls return 0. Indices 0 and 4 would be offsets into extra
    // window bytes, and the negative ones name no slot.
    for (int index : {0, 4, -1, -100})
        EXPECT_EQ(SetWindowLongPtrA(hwnd, index, 7) | GetWindowLongPtrA(hwnd, index), 0) << index;
}

} // namespace
