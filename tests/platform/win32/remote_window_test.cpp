// The window manager and other programs' windows: FindWindowA asks the backend only when no
// window of the program matches, and SetWindowPos can only raise what it found. The backend
// here is a fake that records what it was asked.
#include "tests/support/platform_fixture.h"

#include "platform/backend/backend.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Replaces three backend callbacks with fakes that write each request into one global record and
// take their answers from it. The fixture clears the record, installs the fakes in a copy of the
// headless backend, selects that copy and registers a window class. The tests then call
// FindWindowA, SetWindowPos and ShowWindow and read the record to see what was passed on and what
// was settled within the program. They change the answers or remove callbacks midway to reach the
// failure paths.
struct Asked {
    std::vector<std::string> finds;
    std::vector<std::pair<uint32_t, bool>> raises;
    std::vector<std::string> windowChanges;
    // The fake's answer to a search: nonzero names a found window, 0 means none. The same number
    // must come back in raises when that window is raised.
    uint32_t token = 9;
    bool raised = true;
};
// Global because the callbacks are plain functions; they ignore their context pointer and so have
// no other way to reach the test.
Asked g_asked;

// A null name matches any window, and building a std::string from null is undefined, so null gets
// a readable text of its own.
std::string Name(const char* s) {
    return s ? s : "(any)";
}

uint32_t FakeFind(void*, const char* className, const char* windowName) {
    g_asked.finds.push_back(Name(className) + "/" + Name(windowName));
    return g_asked.token;
}

bool FakeRaise(void*, uint32_t token, bool topmost) {
    g_asked.raises.push_back({token, topmost});
    return g_asked.raised;
}

// Notes title and size as one text, such as "D3DIM 640x480". With no visible window it notes
// "none" and does not touch the title.
void FakeWindowChanged(void*, const plat::ShownWindow& window) {
    g_asked.windowChanges.push_back(window.visible ? std::string(window.title) + " " +
                                                         std::to_string(window.width) + "x" +
                                                         std::to_string(window.height)
                                                   : "none");
}

class RemoteWindowTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The record outlives each test, so requests and changed answers from the previous one
        // have to go first.
        g_asked = Asked{};
        // A copy, so the headless backend itself keeps its own callbacks and everything not
        // replaced below works as usual.
        backend_ = *plat::HeadlessBackend();
        backend_.findWindow = FakeFind;
        backend_.raiseWindow = FakeRaise;
        backend_.windowChanged = FakeWindowChanged;
        // Selected by address: tests edit backend_ afterwards and expect the next call to see the
        // change.
        plat::SelectBackend(&backend_);
        WNDCLASSA c{};
        c.lpfnWndProc = DefWindowProcA;
        c.lpszClassName = "D3DIM";
        ASSERT_TRUE(RegisterClassA(&c));
    }
    // WS_POPUP does not include WS_VISIBLE, so the window starts hidden unless the caller passes
    // another style.
    HWND OpenSaver(DWORD style = WS_POPUP) {
        return CreateWindowExA(0, "D3DIM", "D3DIM", style, 0, 0, 640, 480, nullptr, nullptr,
                               nullptr, nullptr);
    }
    plat::Backend backend_{};
};

TEST_F(RemoteWindowTest, OwnWindowsComeFirst) {
    HWND own = OpenSaver();
    EXPECT_EQ(FindWindowA("D3DIM", "D3DIM"), own);
    EXPECT_TRUE(g_asked.finds.empty());
}

TEST_F(RemoteWindowTest, OtherProgramsAreAskedWhenNoOwnWindowMatches) {
    OpenSaver();
    // The class matches the program's own window but the title does not; both have to match before
    // the search stops at home.
    HWND remote = FindWindowA("D3DIM", "another title");
    ASSERT_NE(remote, nullptr);
    EXPECT_FALSE(IsWindow(remote)) << "not a window of this program";
    FindWindowA(nullptr, "x");
    FindWindowA("unregistered class", nullptr);
    EXPECT_EQ(g_asked.finds, (std::vector<std::string>{"D3DIM/another title", "(any)/x",
                                                       "unregistered class/(any)"}));
    g_asked.token = 0;
    EXPECT_EQ(FindWindowA("D3DIM", "nowhere"), nullptr);
    // A class atom means nothing to another program.
    EXPECT_EQ(FindWindowA(MAKEINTRESOURCE(0xC123), nullptr), nullptr);
    // Three searches above plus "nowhere" make four; the search by atom added none.
    EXPECT_EQ(g_asked.finds.size(), 4u);
}

TEST_F(RemoteWindowTest, AFoundWindowCanOnlyBeRaised) {
    HWND remote = FindWindowA("D3DIM", "D3DIM");
    ASSERT_NE(remote, nullptr);
    // Keeps position and size, which leaves the stacking order as the only thing the call may
    // change.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    EXPECT_TRUE(SetWindowPos(remote, HWND_TOPMOST, 0, 0, 0, 0, keep));
    EXPECT_TRUE(SetWindowPos(remote, HWND_TOP, 0, 0, 0, 0, keep));
    // Each entry departs from the two accepted calls in one respect, so each refusal has a single
    // cause.
    const struct Case {
        HWND after;
        UINT flags;
    } refused[] = {
        {HWND_TOPMOST, SWP_NOMOVE},                                      // would size it
        {HWND_TOPMOST, SWP_NOSIZE},                                      // would move it
        {HWND_BOTTOM, keep},                                             // lowering is not offered
        {HWND_NOTOPMOST, keep},     {HWND_TOPMOST, keep | SWP_NOZORDER}, // nothing left to do
    };
    for (const Case& c : refused)
        EXPECT_FALSE(SetWindowPos(remote, c.after, 0, 0, 0, 0, c.flags)) << "flags " << c.flags;
    // Just the two accepted calls arrive, both with token 9 from the search; HWND_TOPMOST gives
    // true and HWND_TOP false. The refused calls were stopped before the backend.
    EXPECT_EQ(g_asked.raises, (std::vector<std::pair<uint32_t, bool>>{{9, true}, {9, false}}));
    // The request is valid this time, so the FALSE comes from the backend's own answer.
    g_asked.raised = false;
    EXPECT_FALSE(SetWindowPos(remote, HWND_TOPMOST, 0, 0, 0, 0, keep));
}

TEST_F(RemoteWindowTest, StaleAndGarbageHandlesReachNoOtherProgram) {
    HWND own = OpenSaver();
    DestroyWindow(own);
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    // A destroyed window's handle was once valid here and must not be taken for one that stands
    // for another program's window.
    EXPECT_FALSE(SetWindowPos(own, HWND_TOPMOST, 0, 0, 0, 0, keep));
    EXPECT_FALSE(SetWindowPos(nullptr, HWND_TOPMOST, 0, 0, 0, 0, keep));
    // HWND_TOPMOST is a special value for the insert-after argument, not a window, yet it is not
    // null and so needs its own check.
    EXPECT_FALSE(SetWindowPos(HWND_TOPMOST, HWND_TOPMOST, 0, 0, 0, 0, keep));
    EXPECT_TRUE(g_asked.raises.empty());
}

TEST_F(RemoteWindowTest, WithoutTheBackendsHelpNothingElseIsFound) {
    // Both callbacks are optional: a null one has to count as "not found" or "not raised" instead
    // of being called.
    backend_.findWindow = nullptr;
    backend_.raiseWindow = nullptr;
    EXPECT_EQ(FindWindowA("D3DIM", "D3DIM"), nullptr);
    g_asked.token = 5;
    // Searching works again while raising is still missing, so the handle is found but
    // SetWindowPos has to report failure.
    backend_.findWindow = FakeFind;
    HWND remote = FindWindowA("D3DIM", "D3DIM");
    EXPECT_FALSE(SetWindowPos(remote, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
}

TEST_F(RemoteWindowTest, TheBackendHearsOfTheActiveWindowAndItsSize) {
    HWND saver = OpenSaver();
    EXPECT_TRUE(g_asked.windowChanges.empty()) << "hidden windows are not active";
    ShowWindow(saver, SW_SHOW);
    // The window is active by now, so a change of size alone is reported; the last report, "none",
    // comes from destroying it.
    SetWindowPos(saver, nullptr, 0, 0, 320, 200, SWP_NOZORDER | SWP_NOMOVE);
    DestroyWindow(saver);
    EXPECT_EQ(g_asked.windowChanges,
              (std::vector<std::string>{"D3DIM 640x480", "D3DIM 320x200", "none"}));
}

} // namespace
