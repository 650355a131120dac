// qelWindow and qelLoopWindow: creation parameters, routing of messages to the object, the
// message loop and its idle handler.
#include "framework/window/loop_window.h"

#include "tests/support/platform_fixture.h"

#include "platform/core/calls.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Exercises the window objects on a simulated platform and compares three kinds of evidence: the
// messages an object received, the trace of platform calls, and the number of live windows.
// ProbeWindow ties them together by noting each message and idle call before handing it to
// qelLoopWindow. Most tests run Create, act on the window, then read the evidence. Where the trace
// is started matters, since a count or order is meant to cover only the calls made after that
// point.
HINSTANCE Instance() {
    return reinterpret_cast<HINSTANCE>(uintptr_t{0x400000});
}

// Records what the object sees; the idle handler is the test's.
class ProbeWindow : public qelLoopWindow {
public:
    // The message is noted before the base handles it, so messages sent while handling it come
    // later in the list and the order is that of arrival.
    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        seen.push_back(message);
        return qelLoopWindow::WndProc(hwnd, message, wParam, lParam);
    }
    // The count rises first, so the callback sees 1 on its first call. With no callback set, the
    // base handler decides.
    int OnIdle() override {
        ++idleCalls;
        return idle ? idle(idleCalls) : qelLoopWindow::OnIdle();
    }

    std::vector<UINT> seen;
    int idleCalls = 0;
    // A nonzero result keeps Run going; 0 ends it once the waiting messages are handled.
    std::function<int(int call)> idle;
};

// The application's shape: the window chain second, after a polymorphic base of its own.
struct DisplaySide {
    virtual ~DisplaySide() = default;
    int value = 0;
};
// The virtual DisplaySide comes first, so the qelWindow part starts at a different address from
// the whole object.
class TwoChainApp : public DisplaySide, public ProbeWindow {};

using WindowTest = PlatformTest;

// Reduces the taken trace to call names in call order. Arguments are dropped, so tests that need
// them read the entries themselves.
std::vector<std::string> Ops() {
    std::vector<std::string> ops;
    for (const auto& e : plat::test::TakeTrace())
        ops.push_back(e.op);
    return ops;
}

TEST_F(WindowTest, ConstructedWithoutAWindow) {
    qelLoopWindow w;
    EXPECT_EQ(w.m_instance, nullptr);
    EXPECT_EQ(w.m_window, nullptr);
    EXPECT_EQ(w.m_parent, 0u);
    EXPECT_EQ(w.m_resourceId, 0);
    EXPECT_STREQ(w.m_title, "qelWindow");
    EXPECT_STREQ(w.m_className, "qelWindow class");
    // Static arrays, because the object keeps these pointers and the text has to outlive it.
    // EXPECT_EQ below compares addresses, where EXPECT_STREQ above compares text.
    static const char title[] = "t", name[] = "t class";
    w.SetNames(title, name);
    EXPECT_EQ(w.m_title, title) << "the pointer is kept, not the text";
    EXPECT_EQ(w.m_className, name);
}

TEST_F(WindowTest, CreateParamsZeroFilledAndSet) {
    for (DWORD parent : {0u, 1u}) {
        qelWindow w;
        w.m_instance = Instance();
        w.m_resourceId = 101;
        w.m_parent = parent;
        WNDCLASSA wc;
        CREATESTRUCTA cs;
        // Garbage in both structures shows that GetCreateParams writes the zeros itself: a
        // cbClsExtra left untouched would read 0xABABABAB, not 0.
        memset(&wc, 0xAB, sizeof wc);
        memset(&cs, 0xAB, sizeof cs);
        ASSERT_EQ(w.GetCreateParams(&wc, &cs), 1);
        // CS_VREDRAW (1) with CS_HREDRAW (2): a change of either dimension redraws the whole
        // window.
        EXPECT_EQ(wc.style, 3u);
        EXPECT_EQ(wc.lpfnWndProc, &qelWindow::StaticWndProc);
        EXPECT_EQ(wc.cbClsExtra, 0);
        EXPECT_EQ(wc.cbWndExtra, 0);
        EXPECT_EQ(wc.hInstance, Instance());
        EXPECT_EQ(wc.hIcon, LoadIconA(Instance(), MAKEINTRESOURCE(101)));
        EXPECT_NE(wc.hIcon, nullptr) << "the program's icon group";
        EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(uintptr_t{COLOR_WINDOW}));
        EXPECT_EQ(wc.lpszMenuName, MAKEINTRESOURCE(101));
        EXPECT_EQ(wc.lpszClassName, w.m_className);

        EXPECT_EQ(cs.lpCreateParams, nullptr);
        EXPECT_EQ(cs.hInstance, Instance());
        EXPECT_EQ(cs.hMenu, nullptr);
        EXPECT_EQ(cs.hwndParent, nullptr) << "the parent only selects the style";
        EXPECT_EQ((std::vector<int>{cs.x, cs.y, cs.cx, cs.cy}),
                  (std::vector<int>(4, CW_USEDEFAULT)));
        // 0x00CF0000 is WS_OVERLAPPEDWINDOW; a nonzero parent adds WS_CHILD, 0x40000000. The cast
        // is needed because the style field is signed.
        EXPECT_EQ(static_cast<DWORD>(cs.style), parent ? 0x40CF0000u : 0x00CF0000u);
        EXPECT_EQ(cs.lpszName, w.m_title);
        EXPECT_EQ(cs.lpszClass, w.m_className);
        EXPECT_EQ(cs.dwExStyle, 0u);
    }
}

TEST_F(WindowTest, CursorIsTheResourceOrElseTheArrow) {
    for (bool hasCursor : {false, true}) {
        plat::test::Config().hasCursorResource = hasCursor;
        qelWindow w;
        w.m_instance = Instance();
        w.m_resourceId = 101;
        WNDCLASSA wc;
        CREATESTRUCTA cs;
        plat::test::StartTrace();
        w.GetCreateParams(&wc, &cs);
        std::vector<std::string> loads;
        // Gathered before the test loads cursors of its own, so the list holds just the attempts
        // made by GetCreateParams.
        for (const auto& e : plat::test::TraceOf("LoadCursorA"))
            loads.push_back(e.args);
        plat::test::StopTrace();
        plat::test::TakeTrace();
        HCURSOR expected = hasCursor ? LoadCursorA(Instance(), MAKEINTRESOURCE(101))
                                     : LoadCursorA(nullptr, IDC_ARROW);
        EXPECT_NE(expected, nullptr);
        EXPECT_EQ(wc.hCursor, expected) << "cursor resource " << hasCursor;
        // With the resource the first load succeeds, giving 1. Without it that load fails and the
        // arrow is a second one, giving 2.
        EXPECT_EQ(loads.size(), hasCursor ? 1u : 2u) << "cursor resource " << hasCursor;
    }
}

TEST_F(WindowTest, CreateRegistersCreatesAndShows) {
    ProbeWindow w;
    plat::test::StartTrace();
    ASSERT_EQ(w.Create(Instance(), 101, SW_SHOWNORMAL, 0), 1);
    EXPECT_NE(w.m_window, nullptr);
    EXPECT_EQ(w.m_instance, Instance());
    EXPECT_EQ(w.m_resourceId, 101);
    std::vector<std::string> calls;
    // Keeps the three calls of interest with their first argument: the class name, the extended
    // style or the window handle. Where there is no comma, find gives npos and substr keeps the
    // whole text.
    for (const auto& e : plat::test::TakeTrace())
        if (e.op == "RegisterClassA" || e.op == "CreateWindowExA" || e.op == "ShowWindow")
            calls.push_back(e.op + "(" + e.args.substr(0, e.args.find(',')) + ")");
    char shown[64];
    snprintf(shown, sizeof shown, "ShowWindow(%#llx)",
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(w.m_window)));
    EXPECT_EQ(calls, (std::vector<std::string>{"RegisterClassA(\"qelWindow class\")",
                                               "CreateWindowExA(0x0)", shown}));
    EXPECT_TRUE(GetWindowLongA(w.m_window, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(plat::test::LiveWindows(), 1);
}

TEST_F(WindowTest, ObjectSeesMessagesFromCreateOnAndEarlierOnesGetDefaults) {
    ProbeWindow w;
    plat::test::StartTrace();
    ASSERT_EQ(w.Create(Instance(), 101, SW_HIDE, 0), 1);
    ASSERT_FALSE(w.seen.empty());
    EXPECT_EQ(w.seen.front(), UINT{WM_CREATE});
    // Before WM_CREATE stores the object, the procedure passed every message on.
    std::vector<std::string> early;
    // Storing the object in the user data marks the end of the early phase, so the walk stops at
    // SetWindowLongPtrA.
    for (const auto& e : plat::test::TakeTrace()) {
        if (e.op == "SetWindowLongPtrA")
            break;
        // Skips the handle and takes the six characters of the second argument, the message
        // number, such as 0x0024.
        if (e.op == "DefWindowProcA")
            early.push_back(e.args.substr(e.args.find(", ") + 2, 6));
    }
    EXPECT_EQ(early, (std::vector<std::string>{"0x0024", "0x0081", "0x0083"}))
        << "WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE";
}

TEST_F(WindowTest, UserDataHoldsTheWindowPartOfTheObject) {
    TwoChainApp app;
    ASSERT_EQ(app.Create(Instance(), 101, SW_SHOWNORMAL, 0), 1);
    // The implicit conversion moves the pointer to the qelWindow part. The window procedure gets
    // back a bare integer and can make no such adjustment, so this exact address has to be stored;
    // the address of the whole object would lead a virtual call through the wrong table.
    qelWindow* windowPart = &app;
    EXPECT_NE(static_cast<void*>(windowPart), static_cast<void*>(&app)) << "a second base";
    EXPECT_EQ(GetWindowLongPtrA(app.m_window, GWLP_USERDATA),
              reinterpret_cast<LONG_PTR>(windowPart));
    // Create has already delivered messages; clearing them leaves WM_USER as the sole entry
    // expected.
    app.seen.clear();
    SendMessageA(app.m_window, WM_USER, 0, 0);
    EXPECT_EQ(app.seen, (std::vector<UINT>{WM_USER})) << "the most derived WndProc answers";
}

TEST_F(WindowTest, SecondObjectOfTheSameClassCannotBeCreated) {
    ProbeWindow first, second;
    EXPECT_EQ(first.Create(Instance(), 101, SW_SHOWNORMAL, 0), 1);
    // Started after the first Create, so the calls searched below belong to the second object.
    // Both use the default class name, and registering it again fails, which ends Create before a
    // window is made.
    plat::test::StartTrace();
    EXPECT_EQ(second.Create(Instance(), 101, SW_SHOWNORMAL, 0), 0);
    std::vector<std::string> ops = Ops();
    EXPECT_NE(std::find(ops.begin(), ops.end(), "RegisterClassA"), ops.end());
    EXPECT_EQ(std::find(ops.begin(), ops.end(), "CreateWindowExA"), ops.end());
    EXPECT_EQ(second.m_window, nullptr);
    EXPECT_EQ(plat::test::LiveWindows(), 1);
    EXPECT_TRUE(IsWindow(first.m_window));
}

TEST_F(WindowTest, ParentAsksForAChildWithoutParentAndFails) {
    ProbeWindow w;
    plat::test::StartTrace();
    EXPECT_EQ(w.Create(Instance(), 101, SW_SHOWNORMAL, 1), 0);
    EXPECT_EQ(w.m_parent, 1u);
    EXPECT_EQ(w.m_window, nullptr);
    std::vector<plat::test::TraceEntry> create = plat::test::TraceOf("CreateWindowExA");
    ASSERT_EQ(create.size(), 1u);
    // WS_CHILD is in the style while the parent handle is null, a combination CreateWindowExA
    // refuses.
    EXPECT_NE(create[0].args.find("0x40cf0000"), std::string::npos) << create[0].args;
    EXPECT_TRUE(plat::test::TraceOf("ShowWindow").empty());
    // Registering the same name serves as a probe: it fails because the failed Create left its
    // class in place.
    WNDCLASSA again{};
    again.lpfnWndProc = DefWindowProcA;
    again.lpszClassName = "qelWindow class";
    EXPECT_EQ(RegisterClassA(&again), 0) << "the class stays registered";
}

TEST_F(WindowTest, CreateStopsAtTheFirstFailure) {
    struct Refusing : ProbeWindow {
        int GetCreateParams(WNDCLASSA*, CREATESTRUCTA*) override { return 0; }
    };
    struct Case {
        const char* failing; // injected; null: GetCreateParams refuses
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {nullptr, {"RegisterClassA", "CreateWindowExA", "ShowWindow"}},
        {"RegisterClassA", {"CreateWindowExA", "ShowWindow"}},
        {"CreateWindowExA", {"ShowWindow"}},
    };
    for (const Case& c : cases) {
        // Each case begins on a reset platform, so neither an injected failure nor a registered
        // class carries over to the next.
        plat::test::Reset();
        Refusing refusing;
        ProbeWindow plain;
        // Both objects are built in each round, but Create runs on just one, through the base
        // reference: the refusing one when no call is made to fail.
        qelWindow& w = c.failing ? static_cast<qelWindow&>(plain) : refusing;
        if (c.failing)
            plat::test::FailCall(c.failing);
        plat::test::StartTrace();
        EXPECT_EQ(w.Create(Instance(), 101, SW_SHOWNORMAL, 0), 0) << plat::Str(c.failing);
        std::vector<std::string> ops = Ops();
        for (const std::string& op : c.absent)
            EXPECT_EQ(std::find(ops.begin(), ops.end(), op), ops.end())
                << op << " after " << plat::Str(c.failing);
        // Checked while both objects are still alive, so a window left by Create could not be
        // hidden by a destructor.
        EXPECT_EQ(plat::test::LiveWindows(), 0);
    }
}

TEST_F(WindowTest, RunWithIdleGoingOnEndsOnlyOnQuit) {
    ProbeWindow w;
    ASSERT_EQ(w.Create(Instance(), 101, SW_SHOWNORMAL, 0), 1);
    // Each idle call feeds the loop one message. The first has no window and so never reaches
    // WndProc; the second does, and accounts for the WM_USER found below. The third posts WM_QUIT,
    // whose wParam 7 becomes the result of Run.
    w.idle = [&](int call) {
        if (call == 1)
            PostMessageA(nullptr, WM_USER, 11, 0);
        else if (call == 2)
            PostMessageA(w.m_window, WM_USER, 12, 0);
        else if (call == 3)
            PostQuitMessage(7);
        return 1;
    };
    // Drops what Create delivered, so the WM_PAINT found below came through the loop.
    w.seen.clear();
    EXPECT_EQ(w.Run(), 7);
    EXPECT_EQ(w.idleCalls, 3);
    EXPECT_NE(std::find(w.seen.begin(), w.seen.end(), UINT{WM_USER}), w.seen.end());
    EXPECT_NE(std::find(w.seen.begin(), w.seen.end(), UINT{WM_PAINT}), w.seen.end());
}

TEST_F(WindowTest, RunWithIdleStoppingReturnsTheLastWParam) {
    struct Case {
        std::vector<WPARAM> posted; // thread messages waiting when Run starts
        int expected;
    };
    const Case cases[] = {{{}, 0}, {{42}, 42}, {{5, 6}, 6}};
    for (const Case& c : cases) {
        ProbeWindow w; // no window: the loop runs on the thread's queue alone
        w.idle = [](int) { return 0; };
        for (WPARAM p : c.posted)
            PostMessageA(nullptr, WM_USER, p, 0);
        // Waiting messages are drained before the idle handler is asked, hence one idle call in
        // each case. For 5 and 6 the last one retrieved gives 6; with none the result is 0.
        EXPECT_EQ(w.Run(), c.expected) << c.posted.size() << " posted";
        EXPECT_EQ(w.idleCalls, 1);
    }
}

TEST_F(WindowTest, RunTranslatesKeysBeforeDispatching) {
    ProbeWindow w;
    ASSERT_EQ(w.Create(Instance(), 101, SW_SHOWNORMAL, 0), 1);
    // The key is scheduled from inside the loop and is due at once; the next idle call ends the
    // loop.
    w.idle = [](int call) {
        if (call == 1)
            plat::test::ScheduleInput(0, plat::test::Key('K'));
        else
            PostQuitMessage(0);
        return 1;
    };
    w.seen.clear();
    EXPECT_EQ(w.Run(), 0);
    auto key = std::find(w.seen.begin(), w.seen.end(), UINT{WM_KEYDOWN});
    ASSERT_NE(key, w.seen.end());
    // Guards the read below, since WM_KEYDOWN could be the last entry. WM_CHAR follows only if the
    // loop calls TranslateMessage, which posts it.
    ASSERT_NE(key + 1, w.seen.end());
    EXPECT_EQ(*(key + 1), UINT{WM_CHAR});
}

TEST_F(WindowTest, PaintValidatesAndDestroyPostsNoQuit) {
    ProbeWindow w;
    ASSERT_EQ(w.Create(Instance(), 101, SW_SHOWNORMAL, 0), 1);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT{WM_PAINT});
    // Handling the paint has to validate the window, or WM_PAINT would be produced again by each
    // later peek.
    DispatchMessageA(&m);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "validated";
    DestroyWindow(w.m_window);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "a plain window ends no loop";
}

TEST_F(WindowTest, DestructorDestroysTheWindowWhateverItsState) {
    {
        ProbeWindow w;
        w.Create(Instance(), 101, SW_SHOWNORMAL, 0);
        EXPECT_EQ(plat::test::LiveWindows(), 1);
    }
    EXPECT_EQ(plat::test::LiveWindows(), 0);
    // Both blocks register the same class name, so the second starts on a fresh platform.
    plat::test::Reset();
    HWND stale = nullptr;
    {
        ProbeWindow w;
        w.Create(Instance(), 101, SW_SHOWNORMAL, 0);
        // Copied out because the member ends with the object, and the handle is checked
        // afterwards.
        stale = w.m_window;
        DestroyWindow(w.m_window);
        // Started after the explicit DestroyWindow, so the one call counted below is the
        // destructor's.
        plat::test::StartTrace();
    } // destroys the stale handle: fails without effect
    std::vector<plat::test::TraceEntry> destroys = plat::test::TraceOf("DestroyWindow");
    ASSERT_EQ(destroys.size(), 1u);
    EXPECT_FALSE(IsWindow(stale));
}

} // namespace
