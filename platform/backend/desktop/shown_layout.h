// What the program asks a desktop display to show: the exclusive mode, if one is set, and the
// active window, as the seam's calls down hand them over.
#pragma once

#include "platform/backend/backend.h"

#include <string>

namespace plat::desktop {

struct ShownLayout {
    bool fullScreen = false; // an exclusive mode is set
    int modeWidth = 0;
    int modeHeight = 0;
    bool windowActive = false; // a top-level window is active: the real window shows
    int clientWidth = 0;       // the active window's client area
    int clientHeight = 0;
    std::string title; // the active window's, for the real window

    void SetMode(int width, int height, bool full) {
        fullScreen = full;
        modeWidth = width;
        modeHeight = height;
    }
    void SetWindow(const ShownWindow& window) {
        windowActive = window.visible;
        clientWidth = window.width;
        clientHeight = window.height;
        title = window.title;
    }
};

} // namespace plat::desktop
