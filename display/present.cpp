// Present: brings the back buffer up to date through the compositor and shows it in the
// window's client rectangle, optionally shifted through the flip buffer.
#include "display/display.h"

#include "sprites/sprite.h"
#include "sprites/update_list.h"

#include <algorithm>
#include <cstdlib>

int qelDisplay::Present(int dx, int dy) {
    if (!m_backBuffer)
        return 0;

    if (m_redrawAll) {
        m_redrawAll = 0;
        m_backBuffer->Fill(nullptr, 0);
        if (!RedrawAll())
            return 0;
    } else if (!UpdateDirtyRegions()) {
        return 0;
    }

    // Without a primary surface (a mode switch that failed) the frame is composed, so that the
    // update list is emptied, but never shown.
    IDirectDrawSurface7* source = m_backBuffer->GetSurface();
    if (!source || !m_primary)
        return 0;
    if (dx != 0 || dy != 0) {
        // The Direct3D device has no flip-buffer surface: offsets work on the 2D display only.
        IDirectDrawSurface7* flip = m_flipBuffer ? m_flipBuffer->GetSurface() : nullptr;
        if (!flip)
            return 0;
        m_flipBuffer->Fill(nullptr, 0);
        // The copied block always starts at the back buffer's top-left corner; offsets of the
        // buffer's size or more leave nothing to copy and show the black flip buffer.
        const long long width = m_width - std::llabs(dx);
        const long long height = m_height - std::llabs(dy);
        if (width > 0 && height > 0) {
            RECT copy = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
            flip->BltFast(std::max(dx, 0), std::max(dy, 0), source, &copy, DDBLTFAST_NOCOLORKEY);
        }
        source = flip;
    }

    // No DDBLT_WAIT: a busy blitter skips the frame rather than stalling the loop.
    const HRESULT shown =
        m_primary->Blt(&m_windowRect, source, &m_sourceRect, DDBLT_DDFX, &m_bltFx);
    return shown == DD_OK ? 1 : 0;
}
