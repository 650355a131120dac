// The sprite layer's process-wide state and its set-up by the display.
#include "display/display.h"
#include "sprites/sprite.h"

#include <cstring>
#include <new>

qelDisplay* g_currentDisplay = nullptr;
DWORD g_redMask = 0;
DWORD g_greenMask = 0;
DWORD g_blueMask = 0;
qelSprite* g_alphaDestSprite = nullptr;
qelSprite* g_alphaSrcSprite = nullptr;

int InitSpriteSystem(qelDisplay* display) {
    if (!display)
        return 0;
    g_currentDisplay = display;

    if (display->m_bitsPerPixel == 16 && display->m_primary) {
        DDPIXELFORMAT format;
        std::memset(&format, 0, sizeof format);
        format.dwSize = sizeof format;
        if (display->m_primary->GetPixelFormat(&format) == DD_OK) {
            g_redMask = format.dwRBitMask;
            g_greenMask = format.dwGBitMask;
            g_blueMask = format.dwBBitMask;
        }
    }

    // Each work sprite gets a system-memory surface of its own, the size of the back buffer.
    struct WorkSprite {
        qelSprite*& sprite;
        const char* name;
    };
    const WorkSprite work[] = {{g_alphaDestSprite, "QELSPRITEALPHADEST"},
                               {g_alphaSrcSprite, "QELSPRITEALPHASRC"}};
    for (const WorkSprite& w : work) {
        if (!w.sprite)
            w.sprite = new (std::nothrow) qelSprite;
        if (w.sprite)
            w.sprite->Create(w.name, 0, display->m_width, display->m_height,
                             DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN, 1, 0);
    }
    return 1;
}
