// Where a picture goes in a window of another shape: scaled as large as it fits with its aspect
// kept, centred, with black bars on the two other sides; and the way back for the pointer.
#pragma once

namespace plat {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};

// The picture's place in the window; empty when either size is.
Box Letterbox(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);

// A window position as a pixel of the picture, clamped to its edges (the pointer over a bar
// is at the picture's edge, as a cursor stays on the screen). False for an empty box.
bool PictureAt(const Box& box, int pictureWidth, int pictureHeight, int windowX, int windowY,
               int* x, int* y);

} // namespace plat
