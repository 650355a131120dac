// The logging window procedure and the fixture of the window-manager tests.
#include "tests/platform/win32/win32_fixture.h"

#include <cstdio>

// Supplies the log, the window procedure and the fixture that the window-manager tests share.
// Every window of the logging class runs through LoggingProc, which writes each message into the
// single log, offers it to the hook and then falls back to the default processing. SetUp and
// TearDown reset that log, so neither entries nor a hook pass from one test to the next. Open and
// OpenShown create such windows, and Drain empties the queue without calling their procedure.
MessageLog& Log() {
    static MessageLog log;
    return log;
}

// A null window means no filter, so the names of all entries are returned in the order received.
std::vector<std::string> MessageLog::Names(HWND only) const {
    std::vector<std::string> names;
    for (const LoggedMessage& m : entries)
        if (!only || m.hwnd == only)
            names.push_back(MessageName(m.message));
    return names;
}

// The pointer leads into the entries vector: clearing the log or logging another message can
// invalidate it, so read it before the next window call.
const LoggedMessage* MessageLog::First(UINT message, HWND only) const {
    for (const LoggedMessage& m : entries)
        if (m.message == message && (!only || m.hwnd == only))
            return &m;
    return nullptr;
}

LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before anything handles it, so messages sent during the handling come after the one
    // that caused them.
    Log().entries.push_back({hwnd, message, wParam, lParam});
    if (Log().hook)
        if (std::optional<LRESULT> answer = Log().hook(hwnd, message, wParam, lParam))
            return *answer;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

std::string MessageName(UINT message) {
    // Messages not listed come out as hexadecimal numbers, so WM_USER reads "0x0400" and WM_NULL
    // "0x0000".
    static const std::pair<UINT, const char*> kNames[] = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_STYLECHANGING, "WM_STYLECHANGING"},
        {WM_STYLECHANGED, "WM_STYLECHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
        {WM_MBUTTONUP, "WM_MBUTTONUP"},
        {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
    };
    for (auto [value, name] : kNames)
        if (value == message)
            return name;
    // Room enough for any value: "0x", at most eight digits and the final zero take 11 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", message);
    return text;
}

HINSTANCE ProgramInstance() {
    return reinterpret_cast<HINSTANCE>(uintptr_t{0x400000});
}

void Win32Test::SetUp() {
    PlatformTest::SetUp();
    Log() = MessageLog{};
    WNDCLASSA c{};
    c.lpfnWndProc = LoggingProc;
    c.hInstance = ProgramInstance();
    c.lpszClassName = kClass;
    // A failed registration ends the setup here, since no test could open a window without the
    // class.
    ASSERT_NE(RegisterClassA(&c), 0);
}

void Win32Test::TearDown() {
    PlatformTest::TearDown();
    // Reset after the base class has finished, so anything logged during its teardown goes too,
    // along with the hook and whatever it captured.
    Log() = MessageLog{};
}

HWND Win32Test::Open(DWORD style, int x, int y, int width, int height, HWND parent,
                     const char* title) {
    return CreateWindowExA(0, kClass, title, style, x, y, width, height, parent, nullptr,
                           ProgramInstance(), nullptr);
}

HWND Win32Test::OpenShown(const char* title) {
    HWND hwnd = Open(WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, title);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // Has the first WM_PAINT handled now, so that it does not turn up among the messages a test
    // expects.
    UpdateWindow(hwnd);
    // Comes last, so the messages of creating, showing and painting are all dropped.
    Log().Clear();
    return hwnd;
}

std::vector<MSG> Win32Test::Drain() {
    std::vector<MSG> out;
    MSG m;
    // The limit of 100 ends the loop even if messages keep coming.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && out.size() < 100) {
        out.push_back(m);
        if (m.message == WM_PAINT) { // stays in the queue until the window is validated
            PAINTSTRUCT paint;
            // The messages are not dispatched, so the window procedure gets no chance to validate
            // the window; without this pair the same WM_PAINT would come back on every peek.
            BeginPaint(m.hwnd, &paint);
            EndPaint(m.hwnd, &paint);
        }
    }
    return out;
}
