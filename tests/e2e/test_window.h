// A window the test makes itself on its display, through a connection of its own, for the
// cases no X tool makes: one that cannot be drawn into, one destroyed while a program uses it.
#pragma once

#include <string>

namespace e2e {

class TestWindow {
public:
    // What the window is: one the server paints black or white, or one for input only.
    enum class Kind { Black, White, ForInputOnly };

    // A mapped window at the place and size. Id() is 0 when the display cannot be reached.
    TestWindow(const std::string& display, int x, int y, int width, int height, Kind kind);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    unsigned long Id() const { return m_window; }
    // Destroys the window, once the server has carried that out.
    void Destroy();

private:
    void* m_display = nullptr;
    unsigned long m_window = 0;
};

} // namespace e2e
