// Every window-manager call given a stale, destroyed or garbage handle fails harmlessly, and
// every call answers an injected failure with its usual failure result.
#include "tests/platform/win32/win32_fixture.h"

#include <functional>

namespace {

using BadHandleTest = Win32Test;
using FailureTest = Win32Test;

// A call on a window and its result; calls that fill a record answer 99 when they failed but
// wrote into it anyway.
struct WindowCall {
    // This name is also what FailCall is given, so it must be spelled as the platform spells the
    // call.
    const char* op;
    std::function<long long(HWND)> call;
    // The result expected for a bad handle or an injected failure. A call on a live window must
    // give something else.
    long long failure;
};

// One table serves two tests: with a bad handle each entry must give its failure value, and with a
// live window it must not. Arguments are picked so that the two differ. DefWindowProcA is sent
// WM_NCCREATE, for instance, because the default answer to that is TRUE, while many other messages
// are answered with 0 even on success.
const std::vector<WindowCall>& WindowCalls() {
    static const std::vector<WindowCall> calls = {
        {"ShowWindow", [](HWND h) { return ShowWindow(h, SW_SHOW); }, FALSE},
        {"UpdateWindow", [](HWND h) { return UpdateWindow(h); }, FALSE},
        {"IsWindow", [](HWND h) { return IsWindow(h); }, FALSE},
        {"IsIconic",
         [](HWND h) {
             // A window that is not minimized answers FALSE as well, so it is minimized first to
             // make success differ from failure.
             ShowWindow(h, SW_MINIMIZE);
             return IsIconic(h);
         },
         FALSE},
        {"DefWindowProcA", [](HWND h) { return DefWindowProcA(h, WM_NCCREATE, 0, 0); }, 0},
        {"GetWindowLongA", [](HWND h) { return GetWindowLongA(h, GWL_STYLE); }, 0},
        {"SetWindowLongA",
         [](HWND h) { return SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(WS_POPUP)); }, 0},
        {"GetWindowLongPtrA", [](HWND h) { return GetWindowLongPtrA(h, GWLP_WNDPROC); }, 0},
        {"SetWindowLongPtrA",
         [](HWND h) {
             // The call returns the previous value. Storing 9 first makes the second call return
             // something other than 0 on a live window.
             SetWindowLongPtrA(h, GWLP_USERDATA, 9);
             return SetWindowLongPtrA(h, GWLP_USERDATA, 1);
         },
         0},
        {"SetWindowPos", [](HWND h) { return SetWindowPos(h, HWND_TOPMOST, 1, 2, 3, 4, 0); },
         FALSE},
        {"GetClientRect",
         [](HWND h) {
             // The -7 marks show whether a failed call wrote into the record: untouched gives
             // FALSE, changed gives 99, which matches no failure value in the table.
             RECT r{-7, -7, -7, -7};
             BOOL ok = GetClientRect(h, &r);
             return ok ? ok : r.left == -7 && r.bottom == -7 ? FALSE : 99;
         },
         FALSE},
        {"GetWindowRect",
         [](HWND h) {
             RECT r{-7, -7, -7, -7};
             BOOL ok = GetWindowRect(h, &r);
             return ok ? ok : r.left == -7 && r.bottom == -7 ? FALSE : 99;
         },
         FALSE},
        {"ClientToScreen",
         [](HWND h) {
             POINT p{-7, -7};
             BOOL ok = ClientToScreen(h, &p);
             return ok ? ok : p.x == -7 && p.y == -7 ? FALSE : 99;
         },
         FALSE},
        {"InvalidateRect", [](HWND h) { return InvalidateRect(h, nullptr, TRUE); }, FALSE},
        {"BeginPaint",
         [](HWND h) {
             PAINTSTRUCT p;
             // The device context is reduced to 1 or 0, since only its being null matters here.
             return static_cast<long long>(BeginPaint(h, &p) != nullptr);
         },
         0},
        {"EndPaint", [](HWND h) { return EndPaint(h, nullptr); }, FALSE},
        {"PeekMessageA",
         [](HWND h) {
             // Gives a live window something to retrieve. With a bad handle this post fails too,
             // so the peek finds nothing.
             PostMessageA(h, WM_USER, 0, 0);
             MSG m;
             return PeekMessageA(&m, h, 0, 0, PM_REMOVE);
         },
         FALSE},
        {"PostMessageA", [](HWND h) { return PostMessageA(h, WM_USER, 0, 0); }, FALSE},
        {"SendMessageA",
         [](HWND h) { return static_cast<long long>(SendMessageA(h, WM_NCCREATE, 0, 0)); }, 0},
        {"DispatchMessageA",
         [](HWND h) {
             // The message is built by hand, so the handle under test reaches the dispatcher
             // without passing through the queue.
             MSG m{h, WM_NCCREATE, 0, 0, 0, {}};
             return static_cast<long long>(DispatchMessageA(&m));
         },
         0},
        {"TranslateMessage",
         [](HWND h) {
             // A key press that stands for a character is translated and answers TRUE. The
             // character message this posts is left in the queue, and the test of live windows
             // drains it.
             MSG m{h, WM_KEYDOWN, 'A', 1, 0, {}};
             return TranslateMessage(&m);
         },
         FALSE},
        {"CreateWindowExA",
         [](HWND h) {
             // The handle under test is the parent. On a live window the new child needs no
             // clean-up of its own, as it goes when the parent is destroyed.
             return static_cast<long long>(CreateWindowExA(0, "logging class", "child", WS_CHILD, 0,
                                                           0, 5, 5, h, nullptr, nullptr,
                                                           nullptr) != nullptr);
         },
         0},
        {"DestroyWindow", [](HWND h) { return DestroyWindow(h); }, FALSE},
    };
    return calls;
}

std::vector<std::pair<const char*, HWND>> BadHandles(HWND destroyed, HWND beforeReset) {
    // Static, so that its address still points to real data after this function has returned.
    static int local;
    return {
        {"destroyed", destroyed},
        {"from before a reset", beforeReset},
        {"small integer", reinterpret_cast<HWND>(uintptr_t{5})},
        {"slot without serial", reinterpret_cast<HWND>(uintptr_t{0x0001})},
        {"high slot", reinterpret_cast<HWND>(uintptr_t{0x1FFFF})},
        {"all bits", reinterpret_cast<HWND>(~uintptr_t{0})},
        {"pointer to data", reinterpret_cast<HWND>(&local)},
        {"not-topmost value", HWND_NOTOPMOST},
    };
}

TEST_F(BadHandleTest, EveryCallFailsHarmlessly) {
    // Opened before the reset, so this handle names a window of a machine state that no longer
    // exists.
    HWND beforeReset = Open();
    plat::test::Reset();
    Win32Test::SetUp(); // the class again, on the fresh machine
    HWND destroyed = Open();
    DestroyWindow(destroyed);
    // One live window stays open throughout, so a bad handle mistaken for a good one would have
    // something to hit.
    HWND bystander = OpenShown("bystander");
    for (auto [what, bad] : BadHandles(destroyed, beforeReset)) {
        for (const WindowCall& c : WindowCalls())
            EXPECT_EQ(c.call(bad), c.failure) << c.op << " with a " << what << " handle";
    }
    // The count catches both kinds of slip: a child made under a bad parent would raise it, and a
    // DestroyWindow that reached the bystander would lower it.
    EXPECT_EQ(plat::test::LiveWindows(), 1) << "nothing was created";
    EXPECT_TRUE(IsWindow(bystander));
    EXPECT_TRUE(Drain().empty()) << "nothing was posted";
}

TEST_F(FailureTest, WindowCallsAnswerAnInjectedFailure) {
    for (const WindowCall& c : WindowCalls()) {
        HWND hwnd = OpenShown("target");
        EXPECT_NE(c.call(hwnd), c.failure) << c.op << " succeeds on a live window";
        plat::test::ClearFailures();
        // A second window is used because the successful call may have changed or even destroyed
        // the first.
        HWND other = OpenShown("target");
        // Armed only once the window is open, or the failure could strike the opening itself when
        // the entry is CreateWindowExA.
        plat::test::FailCall(c.op, 1, true);
        EXPECT_EQ(c.call(other), c.failure) << c.op << " with an injected failure";
        // Cleared before the clean-up, so that a failure set for DestroyWindow cannot keep these
        // windows alive.
        plat::test::ClearFailures();
        DestroyWindow(hwnd);
        DestroyWindow(other);
        // Some entries leave messages behind, such as the posted WM_USER, and the next entry
        // should start with an empty queue.
        Drain();
    }
}

// The same scheme for calls that take no window handle.
struct OtherCall {
    const char* op;
    std::function<long long()> call;
    long long failure;
};

TEST_F(FailureTest, OtherCallsAnswerAnInjectedFailure) {
    // Static, because the lambdas below capture nothing and can still name it.
    static WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = LoggingProc;
    windowClass.lpszClassName = "fresh class";
    // The order matters: UnregisterClassA needs the class that the entry before it has registered.
    const OtherCall calls[] = {
        {"RegisterClassA", [] { return static_cast<long long>(RegisterClassA(&windowClass)); }, 0},
        {"UnregisterClassA", [] { return UnregisterClassA("fresh class", nullptr); }, FALSE},
        {"FindWindowA",
         [] { return static_cast<long long>(FindWindowA(nullptr, nullptr) != nullptr); }, 0},
        {"AdjustWindowRect",
         [] {
             RECT r{};
             return AdjustWindowRect(&r, WS_POPUP, FALSE);
         },
         FALSE},
        {"GetSystemMetrics", [] { return static_cast<long long>(GetSystemMetrics(SM_CYCAPTION)); },
         0},
        {"LoadIconA",
         [] { return static_cast<long long>(LoadIconA(nullptr, IDI_APPLICATION) != nullptr); }, 0},
        {"LoadCursorA",
         [] { return static_cast<long long>(LoadCursorA(nullptr, IDC_ARROW) != nullptr); }, 0},
        {"PostQuitMessage",
         [] {
             // PostQuitMessage returns nothing, so its effect is read from the queue. The zeroed
             // record stays at message 0 if no WM_QUIT was posted, and the peek removes the one
             // that was, so the second round cannot find it.
             PostQuitMessage(5);
             MSG m{};
             PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
             return static_cast<long long>(m.message);
         },
         0},
    };
    Open(); // something for FindWindowA
    for (const OtherCall& c : calls) {
        EXPECT_NE(c.call(), c.failure) << c.op << " succeeds";
        // Without further arguments just the next call of that name fails.
        plat::test::FailCall(c.op);
        EXPECT_EQ(c.call(), c.failure) << c.op << " with an injected failure";
    }
}

} // namespace
