// Test windows whose procedure records every message it receives, and a fixture that
// registers their class on a fresh machine.
#pragma once

#include "tests/support/platform_fixture.h"

#include "platform/core/calls.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What LoggingProc received, in order. A hook may answer a message in place of DefWindowProcA
// by returning a value.
struct MessageLog {
    std::vector<LoggedMessage> entries;
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> hook;

    std::vector<std::string> Names(HWND only = nullptr) const;
    const LoggedMessage* First(UINT message, HWND only = nullptr) const;
    void Clear() { entries.clear(); }
};
MessageLog& Log();

LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
std::string MessageName(UINT message);

class Win32Test : public PlatformTest {
protected:
    static constexpr const char* kClass = "logging class";

    void SetUp() override;
    void TearDown() override;

    // A logging window; top-level and hidden unless the style says otherwise.
    HWND Open(DWORD style = WS_OVERLAPPEDWINDOW, int x = 10, int y = 20, int width = 300,
              int height = 200, HWND parent = nullptr, const char* title = "logging window");
    // Opened, shown (and so active) and painted, with the log cleared.
    HWND OpenShown(const char* title = "logging window");
    // Every message waiting in the queue, retrieved (and not dispatched).
    std::vector<MSG> Drain();
};

// The instance handle the program gets.
HINSTANCE ProgramInstance();
