// qelSprite: binding to cache surfaces, retained drawing through the update list, fills.
#include "sprites/sprite.h"

#include "display/display.h"
#include "sprites/rect_math.h"
#include "sprites/update_list.h"

#include <algorithm>
#include <cstring>

namespace {

const DWORD kFileCaps = DDSCAPS_OFFSCREENPLAIN;
const DWORD kSystemMemoryFileCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Gives back the sprite's entry, then binds it to the named one; the target becomes the
// current display's back buffer.
int Bind(qelSprite& sprite, const char* name, int fromFile, DWORD caps, int width, int height,
         int share, int colorKeyed) {
    qelDisplay* display = g_currentDisplay;
    if (sprite.m_surface && display)
        display->ReleaseSurface(sprite.m_surface);
    sprite.m_surface =
        display ? display->FindOrCreateSurface(name, fromFile, caps, width, height, share)
                : nullptr;
    if (!sprite.m_surface)
        return 0;
    sprite.m_colorKeyed = colorKeyed;
    sprite.m_target = display->m_backBuffer;
    return 1;
}

} // namespace

qelSprite::qelSprite()
    : m_mask(nullptr), m_target(nullptr), m_surface(nullptr), m_colorKeyed(1), m_transition(0),
      m_alpha(1.0f), m_drawnAlpha(0.0f), m_destRect(), m_srcRect(), m_shownDestRect(),
      m_shownSrcRect(), m_needsRedraw(0), m_contentChanged(0), m_ditherMatrix() {
    ShuffleDitherMatrix();
}

qelSprite::~qelSprite() {
    delete m_mask;
    // Without a display the entry is already gone with the display's cache.
    if (m_surface && g_currentDisplay) {
        g_currentDisplay->ReleaseSurface(m_surface);
        // The record copies the target and rectangles, so it outlives the sprite.
        AddUpdate(this, UPDATE_ERASE);
    }
    // Queued draw records would follow the sprite, and records on it as a target would fill it.
    ForgetSprite(this);
}

int qelSprite::Create(const char* name, int fromFile, int width, int height, DWORD caps,
                      int colorKeyed, int share) {
    return Bind(*this, name, fromFile, caps, width, height, share, colorKeyed);
}

int qelSprite::LoadBitmap(const char* fileName, int colorKeyed, int systemMemory, int share) {
    if (!Bind(*this, fileName, 1, systemMemory ? kSystemMemoryFileCaps : kFileCaps, 0, 0, share,
              colorKeyed))
        return 0;
    m_contentChanged = 1;
    return 1;
}

void qelSprite::SetAlpha(float alpha) {
    m_alpha = alpha;
}

void qelSprite::Invalidate() {
    m_contentChanged = 1;
    AddUpdate(this, UPDATE_ERASE);
}

void qelSprite::Restore() {
    if (m_mask)
        m_mask->Restore();
}

int qelSprite::Draw(int x, int y) {
    return DrawPart(x, y, nullptr);
}

int qelSprite::DrawPart(int x, int y, const RECT* srcRect) {
    // Nothing can be painted for a sprite without pixels or without a place to show them.
    if (!IsDrawable())
        return 0;
    RECT src = srcRect ? *srcRect : RECT{0, 0, m_surface->width, m_surface->height};
    POINT origin;
    ClipToTarget(x, y, &src, &origin);
    const RECT dest = {origin.x, origin.y,
                       SaturateLong(static_cast<long long>(origin.x) + src.right - src.left),
                       SaturateLong(static_cast<long long>(origin.y) + src.bottom - src.top)};
    QueueDraw(dest, src);
    return 1;
}

void qelSprite::ClipToTarget(int x, int y, RECT* rect, POINT* origin) {
    const long long width = m_target->m_surface->width;
    const long long height = m_target->m_surface->height;

    // The source is clamped to the surface first; the position applies to what is left, so
    // clamping does not move the image.
    const long long left = std::max<long long>(rect->left, 0);
    const long long top = std::max<long long>(rect->top, 0);
    const long long right = std::min<long long>(rect->right, m_surface->width);
    const long long bottom = std::min<long long>(rect->bottom, m_surface->height);
    const long long w = right - left;
    const long long h = bottom - top;

    long long clippedLeft = left, clippedTop = top, clippedRight = right, clippedBottom = bottom;
    origin->x = x;
    origin->y = y;
    if (x < 0) {
        origin->x = 0;
        clippedLeft = left - x;
    }
    if (y < 0) {
        origin->y = 0;
        clippedTop = top - y;
    }
    if (x + w > width)
        clippedRight = left - x + width;
    if (y + h > height)
        clippedBottom = top - y + height;
    *rect = {SaturateLong(clippedLeft), SaturateLong(clippedTop), SaturateLong(clippedRight),
             SaturateLong(clippedBottom)};
}

int qelSprite::HasChanged(const RECT& dest, const RECT& src) {
    if (m_alpha != m_drawnAlpha)
        return 1;
    if (m_contentChanged) {
        m_contentChanged = 0;
        return 1;
    }
    if (m_mask && m_mask->HasChanged())
        return 1;
    return !SameRect(dest, m_destRect) || !SameRect(src, m_srcRect);
}

void qelSprite::QueueDraw(const RECT& dest, const RECT& src) {
    if (HasChanged(dest, src)) {
        m_drawnAlpha = m_alpha;
        m_needsRedraw = 1;
        m_destRect = dest;
        m_srcRect = src;
    } else {
        m_needsRedraw = 0;
    }
    AddUpdate(this, UPDATE_DRAW);
}

SIZE* qelSprite::GetSize(SIZE* size) {
    if (size) {
        size->cx = m_surface ? m_surface->width : 0;
        size->cy = m_surface ? m_surface->height : 0;
    }
    return size;
}

int qelSprite::Fill(const RECT* rect, COLORREF color) {
    IDirectDrawSurface7* surface = GetSurface();
    if (!surface || !g_currentDisplay)
        return 0;
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof fx);
    fx.dwSize = sizeof fx;
    fx.dwFillColor = g_currentDisplay->ColorMatch(surface, color);
    RECT area = rect ? *rect : RECT();
    if (surface->Blt(rect ? &area : nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx) !=
        DD_OK)
        return 0;
    m_contentChanged = 1;
    return 1;
}

int qelSprite::Redraw() {
    m_shownDestRect = m_destRect;
    m_shownSrcRect = m_srcRect;
    if (IsDrawable())
        Blit(m_destRect, m_srcRect);
    return 1;
}
