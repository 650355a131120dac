// Placement: metrics, AdjustWindowRect, SetWindowPos and its messages, the z-order.
#include "tests/platform/win32/win32_fixture.h"

#include "platform/win32/window_access.h"

namespace {

using PlacementTest = Win32Test;
using Names = std::vector<std::string>;
using Rect = std::vector<LONG>;

// A RECT has no comparison operator. As a vector it can be compared in one check and printed when
// that fails.
Rect Of(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

TEST_F(PlacementTest, SystemMetricsAreTheClassicOnes) {
    plat::win32::SetScreenSize(640, 480);
    // The last row is an index that means nothing, and the answer is 0.
    const std::pair<int, int> cases[] = {
        {SM_CXSCREEN, 640}, {SM_CYSCREEN, 480}, {SM_CXBORDER, 1}, {SM_CYBORDER, 1},
        {SM_CXDLGFRAME, 3}, {SM_CYDLGFRAME, 3}, {SM_CXFRAME, 4},  {SM_CYFRAME, 4},
        {SM_CYCAPTION, 19}, {SM_CYMENU, 19},    {9999, 0},
    };
    for (auto [index, expected] : cases)
        EXPECT_EQ(GetSystemMetrics(index), expected) << "index " << index;
    // A size of 0, 0 lifts the override, and the metrics fall back to the configured desktop.
    plat::win32::SetScreenSize(0, 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), plat::test::Config().desktopWidth);
}

TEST_F(PlacementTest, AdjustWindowRectAddsFrameCaptionAndMenu) {
    const int dlg = GetSystemMetrics(SM_CXDLGFRAME), sizing = GetSystemMetrics(SM_CXFRAME);
    const int border = GetSystemMetrics(SM_CXBORDER), caption = GetSystemMetrics(SM_CYCAPTION);
    const int menu = GetSystemMetrics(SM_CYMENU);
    struct Case {
        DWORD style;
        BOOL menu;
        int frame, top; // expected growth on the sides and at the top
    };
    // The frame counts on all four sides, while caption and menu add to the top only.
    // WS_OVERLAPPEDWINDOW with a menu has a frame of 4 and a top of 4 + 19 + 19 = 42, so 10, 20,
    // 650, 500 becomes 6, -22, 654, 504. A popup with a menu grows at the top and nowhere else.
    const Case cases[] = {
        {WS_POPUP, FALSE, 0, 0},
        {WS_POPUP, TRUE, 0, menu},
        {WS_POPUP | WS_BORDER, FALSE, border, border},
        {WS_POPUP | WS_DLGFRAME, FALSE, dlg, dlg},
        {0x90CA0000, FALSE, dlg, dlg + caption},
        {WS_OVERLAPPEDWINDOW, FALSE, sizing, sizing + caption},
        {WS_OVERLAPPEDWINDOW, TRUE, sizing, sizing + caption + menu},
        {WS_CHILD | WS_THICKFRAME, FALSE, sizing, sizing},
    };
    for (const Case& c : cases) {
        RECT r{10, 20, 650, 500};
        ASSERT_TRUE(AdjustWindowRect(&r, c.style, c.menu));
        EXPECT_EQ(Of(r), (Rect{10 - c.frame, 20 - c.top, 650 + c.frame, 500 + c.frame}))
            << std::hex << c.style << " menu " << c.menu;
    }
    EXPECT_FALSE(AdjustWindowRect(nullptr, WS_POPUP, FALSE));
    // Adding a frame to these edges would overflow 32 bits and wrap round to the other end, so the
    // result has to stop at the limits.
    RECT extreme{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    ASSERT_TRUE(AdjustWindowRect(&extreme, WS_OVERLAPPEDWINDOW, TRUE));
    EXPECT_EQ(Of(extreme), (Rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX})) << "clamped";
}

TEST_F(PlacementTest, MoveAndSizeSendPositionMessagesThenMoveAndSize) {
    HWND hwnd = Open();
    // The pair is sent for every row, even when nothing changes. Only WM_MOVE and WM_SIZE depend
    // on an actual difference.
    const Names changing{"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"};
    auto then = [&](Names more) {
        Names all = changing;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    struct Case {
        const char* what;
        int place[4]; // x, y, cx, cy
        UINT flags;
        Names expected;
    };
    const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE;
    // Each row starts from the placement the previous one left, so the order matters. "size only"
    // keeps 31, 41, and "same place" then repeats exactly what the window already has. The zeros
    // in the middle rows are ignored because of SWP_NOSIZE and SWP_NOMOVE.
    const Case cases[] = {
        {"move and size", {30, 40, 500, 400}, keep, then({"WM_MOVE", "WM_SIZE"})},
        {"move only", {31, 41, 0, 0}, keep | SWP_NOSIZE, then({"WM_MOVE"})},
        {"size only", {0, 0, 200, 100}, keep | SWP_NOMOVE, then({"WM_SIZE"})},
        {"same place", {31, 41, 200, 100}, keep, changing},
    };
    for (const Case& c : cases) {
        Log().Clear();
        const int* p = c.place;
        EXPECT_TRUE(SetWindowPos(hwnd, nullptr, p[0], p[1], p[2], p[3], c.flags)) << c.what;
        EXPECT_EQ(Log().Names(), c.expected) << c.what;
    }
    RECT window;
    GetWindowRect(hwnd, &window);
    // The position comes from "move only" and the size from "size only": 31 + 200 = 231 and 41 +
    // 100 = 141.
    EXPECT_EQ(Of(window), (Rect{31, 41, 231, 141}));

    Log().Clear();
    // Differs from the current placement in both position and size, so that both messages are
    // sent.
    SetWindowPos(hwnd, nullptr, 60, 70, 210, 110, SWP_NOZORDER);
    const LoggedMessage* move = Log().First(WM_MOVE);
    const LoggedMessage* size = Log().First(WM_SIZE);
    ASSERT_TRUE(move && size);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT client;
    GetClientRect(hwnd, &client);
    // Both messages describe the client area, not the window. With a frame of 4 and a caption of
    // 19, the window at 60, 70 reports the origin 64, 93, and its size of 210 by 110 reports 202
    // by 83.
    EXPECT_EQ(move->lParam, MAKELPARAM(origin.x, origin.y)) << "client origin on the screen";
    EXPECT_EQ(size->wParam, WPARAM{SIZE_RESTORED});
    EXPECT_EQ(size->lParam, MAKELPARAM(client.right, client.bottom));
}

TEST_F(PlacementTest, WindowPosRecordFlagsWhatStays) {
    HWND hwnd = Open(WS_OVERLAPPEDWINDOW, 10, 20, 300, 200);
    std::vector<UINT> flags;
    Log().hook = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_WINDOWPOSCHANGED)
            flags.push_back(reinterpret_cast<WINDOWPOS*>(lParam)->flags);
        return std::nullopt;
    };
    // Repeats the current placement without saying so in the flags. The record sent to the window
    // has to work out for itself that neither position nor size changes.
    SetWindowPos(hwnd, nullptr, 10, 20, 300, 200, SWP_NOZORDER);
    SetWindowPos(hwnd, nullptr, 11, 20, 300, 200, SWP_NOZORDER);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0] & (SWP_NOMOVE | SWP_NOSIZE), UINT{SWP_NOMOVE | SWP_NOSIZE});
    // Moving by one pixel clears SWP_NOMOVE alone. The mask hides the other flags, such as the
    // SWP_NOZORDER passed in.
    EXPECT_EQ(flags[1] & (SWP_NOMOVE | SWP_NOSIZE), UINT{SWP_NOSIZE});
}

TEST_F(PlacementTest, WindowPosChangingMayAmendThePlacement) {
    HWND hwnd = Open();
    Log().hook = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // The handler writes into the caller's record, which is read back before the placement is
        // applied. The width becomes 123 instead of the requested 400, and the untouched height
        // stays 300.
        if (message == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(lParam)->cx = 123;
        return std::nullopt;
    };
    SetWindowPos(hwnd, nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_NOMOVE);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 123);
    EXPECT_EQ(r.bottom - r.top, 300);
}

// The display's windowed set-up: a fixed caption style, then the window sized so that its
// client area is the mode, then out of the topmost band.
TEST_F(PlacementTest, WindowedDisplaySetUpGivesTheModeAsClientArea) {
    HWND hwnd = Open(WS_OVERLAPPEDWINDOW, 50, 60, 300, 200);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_NE(SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(0x90CA0000)), 0);
    // Starts as the wanted client area and grows to the outer size. This style has a frame of 3
    // and a caption of 19, so the window has to be 646 by 505.
    RECT r{0, 0, 640, 480};
    // The style is read back from the window, so the size is computed for the style it really has.
    // The change above therefore has to come first.
    AdjustWindowRect(&r, static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)),
                     GetMenu(hwnd) != nullptr);
    Log().Clear();
    // The 0, 0 passed as position is not applied, as the check of 50, 60 below shows.
    EXPECT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, 0x36));
    EXPECT_TRUE(SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, 0x13));
    RECT client, window;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(Of(client), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(window.left, 50) << "the position stays";
    EXPECT_EQ(window.top, 60);
    const LoggedMessage* size = Log().First(WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->lParam, MAKELPARAM(640, 480));
    EXPECT_NE(Log().First(WM_NCCALCSIZE), nullptr) << "SWP_FRAMECHANGED";
    EXPECT_FALSE(plat::win32::IsTopmost(hwnd));
}

TEST_F(PlacementTest, TopmostWindowsStayAboveTheOthers) {
    // The declarators are evaluated from left to right, so b is the newer window and starts above
    // a.
    HWND a = Open(), b = Open();
    EXPECT_EQ(plat::win32::TopWindow(), b) << "a new window goes on top";
    EXPECT_TRUE(SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_TRUE(plat::win32::IsTopmost(a));
    EXPECT_FALSE(plat::win32::IsTopmost(b));
    EXPECT_EQ(plat::win32::TopWindow(), a);
    // From here the order is a in the topmost band, then c and b in the ordinary one.
    HWND c = Open();
    EXPECT_EQ(plat::win32::TopWindow(), a) << "above a newer window";
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(plat::win32::TopWindow(), a) << "HWND_TOP stays in its band";
    // Leaving the band puts a at the top of the ordinary windows, not at its earlier place: a, c,
    // b.
    SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(plat::win32::IsTopmost(a));
    EXPECT_EQ(plat::win32::TopWindow(), a) << "top of the ordinary band";
    // The order becomes c, b, a.
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(plat::win32::TopWindow(), c);
    SetWindowPos(b, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(plat::win32::TopWindow(), c) << "b goes behind c";
    // Now b is alone in the topmost band, with c and a below it.
    SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Inserting a behind b moves it across the border between the bands, which gives b, a and then
    // c.
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(plat::win32::IsTopmost(a)) << "behind a topmost window is in its band";
    EXPECT_EQ(plat::win32::TopWindow(), b);
}

TEST_F(PlacementTest, ZOrderFlagIgnoredWithNoZOrder) {
    HWND a = Open();
    // The call still succeeds. Only the insert position is ignored, and with it the change of
    // band.
    EXPECT_TRUE(SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_FALSE(plat::win32::IsTopmost(a));
}

TEST_F(PlacementTest, ShowAndHideFlagsAndActivation) {
    HWND a = OpenShown("a");
    HWND b = Open();
    EXPECT_TRUE(
        SetWindowPos(b, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE));
    // The flag shows up in the style, which is where visibility is kept for callers to read.
    EXPECT_TRUE(GetWindowLongA(b, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(plat::win32::ActiveWindow(), a) << "SWP_NOACTIVATE";
    // With position, size and order all excluded and SWP_NOACTIVATE left out, activation is the
    // only thing this call can change.
    SetWindowPos(b, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(plat::win32::ActiveWindow(), b);
    SetWindowPos(b, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_FALSE(GetWindowLongA(b, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(plat::win32::ActiveWindow(), a) << "the hidden window hands activation back";
}

TEST_F(PlacementTest, ChildCoordinatesAreRelativeToTheParentClientArea) {
    HWND parent = Open(WS_POPUP, 100, 200, 300, 300);
    // Placed at 10, 20 inside a frameless parent at 100, 200, hence the window rectangle from 110,
    // 220 to 160, 260.
    HWND child = Open(WS_CHILD | WS_BORDER, 10, 20, 50, 40, parent);
    RECT window;
    GetWindowRect(child, &window);
    EXPECT_EQ(Of(window), (Rect{110, 220, 160, 260}));
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // The border of 1 moves the client origin in by one pixel each way.
    EXPECT_EQ((Rect{p.x, p.y}), (Rect{111, 221}));
    EXPECT_EQ(plat::win32::TopWindow(), parent) << "children are not in the top-level order";
    RECT onScreen;
    ASSERT_TRUE(plat::win32::ClientRectOnScreen(child, &onScreen));
    // The border takes one pixel on every side, so 50 by 40 leaves a client area of 48 by 38.
    EXPECT_EQ(Of(onScreen), (Rect{111, 221, 159, 259}));
}

TEST_F(PlacementTest, FindWindowMatchesClassAndTitle) {
    WNDCLASSA c{};
    c.lpfnWndProc = LoggingProc;
    c.lpszClassName = "D3DIM";
    RegisterClassA(&c);
    // The two windows share a title but not a class, so a match on only one of the two can be told
    // apart.
    HWND other = Open(WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, "D3DIM");
    HWND saver = CreateWindowExA(0, "D3DIM", "D3DIM", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    struct Case {
        const char* className;
        const char* title;
        HWND expected;
    };
    // The class is compared without regard to case, the title exactly and in full. A null argument
    // matches anything, and with both null the topmost window wins, here the newer saver.
    const Case cases[] = {
        {"D3DIM", "D3DIM", saver},  {"d3dim", "D3DIM", saver},  {"D3DIM", "d3dim", nullptr},
        {"D3DIM", nullptr, saver},  {kClass, nullptr, other},   {kClass, "D3DIM", other},
        {"none", nullptr, nullptr}, {"D3DIM", "D3DI", nullptr}, {nullptr, "logging", nullptr},
        {nullptr, nullptr, saver},
    };
    for (const Case& t : cases)
        EXPECT_EQ(FindWindowA(t.className, t.title), t.expected)
            << plat::Str(t.className) << " " << plat::Str(t.title);
    DestroyWindow(saver);
    // The other window still has this title, but its class differs, so nothing is found.
    EXPECT_EQ(FindWindowA("D3DIM", "D3DIM"), nullptr);
}

} // namespace
