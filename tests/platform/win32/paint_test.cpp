// WM_PAINT: generated while a visible window is invalid, until something validates it.
#include "tests/platform/win32/win32_fixture.h"

namespace {

using PaintTest = Win32Test;
using Names = std::vector<std::string>;

// Retrieves (and does not dispatch) up to limit messages; WM_PAINT is not removed.
std::vector<UINT> Peek(int limit) {
    std::vector<UINT> out;
    MSG m;
    // The size is tested first, so no message is taken beyond the limit. The limit is also what
    // ends the loop for an invalid window, as WM_PAINT comes back on every call until something
    // validates it.
    while (static_cast<int>(out.size()) < limit && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        out.push_back(m.message);
    return out;
}

TEST_F(PaintTest, ShownWindowIsPaintedUntilValidated) {
    HWND hwnd = Open();
    EXPECT_TRUE(Peek(3).empty()) << "a hidden window is not painted";
    ShowWindow(hwnd, SW_SHOW);
    EXPECT_EQ(Peek(3), (std::vector<UINT>{WM_PAINT, WM_PAINT, WM_PAINT})) << "until validated";
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, hwnd);
    DispatchMessageA(&m); // DefWindowProcA validates
    EXPECT_TRUE(Peek(3).empty());
    InvalidateRect(hwnd, nullptr, FALSE);
    EXPECT_EQ(Peek(1), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(PaintTest, BeginPaintValidatesAndErasesWhenAsked) {
    HWND hwnd = Open();
    ShowWindow(hwnd, SW_SHOW);
    Log().Clear();
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    EXPECT_NE(dc, nullptr);
    EXPECT_EQ(paint.hdc, dc);
    // BeginPaint sends the erase message itself, before it returns. fErase then tells the painter
    // whether erasing is still left to do.
    EXPECT_EQ(Log().Names(), (Names{"WM_ERASEBKGND"})) << "a shown window is erased";
    EXPECT_FALSE(paint.fErase) << "DefWindowProcA erased it";
    RECT client;
    GetClientRect(hwnd, &client);
    // The whole client area was invalid after showing, so the paint rectangle reaches its far
    // corner.
    EXPECT_EQ(paint.rcPaint.right, client.right);
    EXPECT_EQ(paint.rcPaint.bottom, client.bottom);
    EXPECT_TRUE(EndPaint(hwnd, &paint));
    EXPECT_TRUE(Peek(1).empty());

    // FALSE asks for a repaint without an erase, so the next BeginPaint sends nothing.
    InvalidateRect(hwnd, nullptr, FALSE);
    Log().Clear();
    BeginPaint(hwnd, &paint);
    EXPECT_TRUE(Log().entries.empty()) << "no erase asked for";
    EndPaint(hwnd, &paint);
}

TEST_F(PaintTest, InvalidateNullInvalidatesEveryWindow) {
    HWND a = OpenShown("a");
    HWND b = OpenShown("b");
    EXPECT_TRUE(InvalidateRect(nullptr, nullptr, TRUE));
    std::vector<HWND> painted;
    MSG m;
    // The cap of four ends the loop if dispatching failed to validate. The list would then be
    // longer than the two windows expected.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && painted.size() < 4) {
        painted.push_back(m.hwnd);
        DispatchMessageA(&m);
    }
    // Which window is painted first is left open, so both lists are sorted before the comparison.
    std::sort(painted.begin(), painted.end());
    std::vector<HWND> both{a, b};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(painted, both);
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnce) {
    HWND hwnd = Open();
    ShowWindow(hwnd, SW_SHOW);
    Log().Clear();
    EXPECT_TRUE(UpdateWindow(hwnd));
    // The procedure has already run although no message was retrieved: UpdateWindow calls it
    // directly, past the queue.
    EXPECT_EQ(Log().Names(), (Names{"WM_PAINT"}));
    Log().Clear();
    EXPECT_TRUE(UpdateWindow(hwnd));
    EXPECT_TRUE(Log().entries.empty()) << "already valid";
}

TEST_F(PaintTest, PaintComesAfterPostedMessagesAndQuit) {
    HWND hwnd = Open();
    ShowWindow(hwnd, SW_SHOW);
    PostQuitMessage(3);
    PostMessageA(hwnd, WM_USER, 0, 0);
    // Quit was requested first but is reported only once the posted messages are gone. WM_PAINT
    // comes last, when nothing else is waiting.
    EXPECT_EQ(Peek(3), (std::vector<UINT>{WM_USER, WM_QUIT, WM_PAINT}));
}

} // namespace
