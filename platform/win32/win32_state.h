// What the window manager tells the test API about its state.
#pragma once

namespace plat::win32 {

int LiveWindowCount();    // windows created and not yet destroyed
int CursorDisplayCount(); // ShowCursor's counter

} // namespace plat::win32
