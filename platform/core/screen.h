// What the display shows: the primary surface of the DirectDraw object in use. DirectDraw
// publishes it here; the backends present it and the test API reads it.
#pragma once

#include "platform/core/pixels.h"

namespace plat {

// Called by DirectDraw whenever the primary surface changes (created, written, released:
// buffer null). palette is non-null at 8 bits per pixel; fill is what is known of the pixels,
// null when nothing is.
void PublishScreen(const PixelBuffer* primary, const PALETTEENTRY* palette,
                   const KnownFill* fill = nullptr);
const PixelBuffer* CurrentScreen();
const PALETTEENTRY* CurrentScreenPalette();
int ScreenPresentCount();
// No screen and no presents counted, as in a new process (for the test API's Reset).
void ResetScreen();

// Counters of live GDI objects, kept by the GDI service for the test API.
void AdjustLiveGdiObjects(int delta);
int LiveGdiObjects();

} // namespace plat
