// The dirty-rectangle compositor: the update list and its two passes.
#include "sprites/update_list.h"

#include "display/display.h"
#include "sprites/rect_math.h"
#include "sprites/sprite.h"

#include <algorithm>
#include <new>

constinit UpdateList g_updateList;

UpdateList::~UpdateList() {
    ClearUpdateList();
}

namespace {

// The next full redraw repaints what a lost record or piece would have repainted.
void RequestRedrawAll() {
    if (g_currentDisplay)
        g_currentDisplay->m_redrawAll = 1;
}

// One axis of ClipBlitRects: [destLo, destHi) clipped to [clipLo, clipHi), with the source
// span that starts at srcLo moved along.
bool ClipAxis(long long clipLo, long long clipHi, long long destLo, long long destHi,
              long long srcLo, LONG& outLo, LONG& outHi, LONG& outSrcLo, LONG& outSrcHi) {
    long long extent = destLo >= clipLo ? clipHi - destLo : destHi - clipLo;
    if (extent < 0)
        return false;
    extent = std::min({extent, clipHi - clipLo, destHi - destLo});
    long long lo = destLo;
    if (destLo < clipLo) {
        lo = clipLo;
        srcLo += clipLo - destLo;
    }
    outLo = SaturateLong(lo);
    outHi = SaturateLong(lo + extent);
    outSrcLo = SaturateLong(srcLo);
    outSrcHi = SaturateLong(srcLo + extent);
    return true;
}

// Paints a neighbour back inside clip, at the place where it is shown now.
void RepaintShown(qelSprite* sprite, const RECT& clip) {
    RECT out[2];
    if (sprite->IsDrawable() &&
        ClipBlitRects(out, clip, sprite->m_shownDestRect, sprite->m_shownSrcRect))
        sprite->Blit(out[0], out[1]);
}

} // namespace

UpdateRecord* AddUpdate(qelSprite* sprite, int type) {
    if (!sprite || !sprite->m_target)
        return nullptr;
    UpdateRecord* record = new (std::nothrow) UpdateRecord;
    if (!record) {
        // A lost draw record makes the sprite's next Draw a change; a lost erase record
        // leaves stale pixels that only a full redraw clears.
        if (type == UPDATE_DRAW)
            sprite->m_contentChanged = 1;
        else
            RequestRedrawAll();
        return nullptr;
    }
    record->sprite = sprite;
    record->target = sprite->m_target;
    record->type = type;
    record->newRect = sprite->m_destRect;
    record->oldRect = sprite->m_shownDestRect;
    record->next = nullptr;
    if (g_updateList.tail)
        g_updateList.tail->next = record;
    else
        g_updateList.head = record;
    g_updateList.tail = record;
    return record;
}

void ClearUpdateList() {
    while (UpdateRecord* record = g_updateList.head) {
        g_updateList.head = record->next;
        delete record;
    }
    g_updateList.tail = nullptr;
}

void ForgetSprite(const qelSprite* sprite) {
    UpdateRecord** link = &g_updateList.head;
    g_updateList.tail = nullptr;
    while (UpdateRecord* record = *link) {
        if ((record->type == UPDATE_DRAW && record->sprite == sprite) || record->target == sprite) {
            *link = record->next;
            delete record;
        } else {
            g_updateList.tail = record;
            link = &record->next;
        }
    }
}

int ClipBlitRects(RECT* out, const RECT& clip, const RECT& shownDest, const RECT& shownSrc) {
    return ClipAxis(clip.left, clip.right, shownDest.left, shownDest.right, shownSrc.left,
                    out[0].left, out[0].right, out[1].left, out[1].right) &&
                   ClipAxis(clip.top, clip.bottom, shownDest.top, shownDest.bottom, shownSrc.top,
                            out[0].top, out[0].bottom, out[1].top, out[1].bottom)
               ? 1
               : 0;
}

int SubtractRects(RECT* pieces[4], const RECT& a, const RECT& b) {
    const bool left = b.left < a.left;
    const bool top = b.top < a.top;
    const bool right = b.right > a.right;
    const bool bottom = b.bottom > a.bottom;

    // The left strip takes the full height, the top strip lies right of it, the right strip
    // below the top strip, and the bottom strip between the left and right strips.
    const LONG leftEdge = left ? std::min(a.left, b.right) : b.left;
    const LONG topEdge = top ? std::min(a.top, b.bottom) : b.top;
    const LONG rightEdge = right ? std::max(a.right, b.left) : b.right;
    const RECT shapes[4] = {
        {b.left, b.top, leftEdge, b.bottom},
        {leftEdge, b.top, b.right, topEdge},
        {rightEdge, topEdge, b.right, b.bottom},
        {leftEdge, std::max(a.bottom, b.top), rightEdge, b.bottom},
    };
    const bool wanted[4] = {left, top, right, bottom};

    int whole = 1;
    for (int i = 0; i < 4; ++i) {
        pieces[i] = wanted[i] ? new (std::nothrow) RECT(shapes[i]) : nullptr;
        if (wanted[i] && !pieces[i])
            whole = 0;
    }
    return whole;
}

int RedrawRecord(UpdateRecord* record) {
    qelSprite* target = record->target;
    target->Fill(&record->oldRect, 0);
    target->Fill(&record->newRect, 0);

    RECT* pieces[4];
    if (!SubtractRects(pieces, record->oldRect, record->newRect))
        RequestRedrawAll();

    for (UpdateRecord* other = g_updateList.head; other; other = other->next) {
        if (other->type == UPDATE_ERASE)
            continue;
        qelSprite* sprite = other->sprite;
        if (sprite == record->sprite) {
            sprite->Redraw();
            continue;
        }
        if (sprite->m_target != target)
            continue;
        RepaintShown(sprite, record->oldRect);
        for (RECT* piece : pieces)
            if (piece)
                RepaintShown(sprite, *piece);
    }

    for (RECT* piece : pieces)
        delete piece;
    return 1;
}

int UpdateDirtyRegions() {
    int result = 1;
    for (UpdateRecord* record = g_updateList.head; record; record = record->next)
        if (record->type == UPDATE_ERASE || record->sprite->m_needsRedraw)
            result = RedrawRecord(record) && result;
    ClearUpdateList();
    return result;
}

int RedrawAll() {
    for (UpdateRecord* record = g_updateList.head; record; record = record->next)
        if (record->type != UPDATE_ERASE)
            record->sprite->Redraw();
    ClearUpdateList();
    return 1;
}
