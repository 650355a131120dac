// Xlib stays in this file: its macros would clash with the other tests' names.
#include "test_window.h"

#include <X11/Xlib.h>

namespace e2e {

TestWindow::TestWindow(const std::string& display, int x, int y, int width, int height, Kind kind) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d)
        return;
    // Set only once the connection is open: after a failure both members keep their empty values,
    // and Destroy and the destructor do nothing.
    m_display = d;
    const bool inputOnly = kind == Kind::ForInputOnly;
    XSetWindowAttributes attributes{};
    attributes.background_pixel =
        kind == Kind::White ? WhitePixel(d, DefaultScreen(d)) : BlackPixel(d, DefaultScreen(d));
    // An input-only window has no background and no depth; X refuses one that is given either.
    const unsigned long mask = inputOnly ? 0 : CWBackPixel;
    m_window =
        XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, inputOnly ? 0 : CopyFromParent,
                      inputOnly ? InputOnly : InputOutput, CopyFromParent, mask, &attributes);
    XMapWindow(d, m_window);
    // Mapping is only queued until now. The sync waits for the server, so other clients can use
    // the id afterwards.
    XSync(d, False);
}

TestWindow::~TestWindow() {
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
}

void TestWindow::Destroy() {
    if (!m_display || !m_window)
        return;
    XDestroyWindow(static_cast<Display*>(m_display), m_window);
    XSync(static_cast<Display*>(m_display), False);
    // Makes a second Destroy harmless; the connection stays open for the destructor.
    m_window = 0;
}

} // namespace e2e
