// The compositor: the frame's ordered list of draw and erase records, and the passes that turn
// it into repaints of exactly the changed areas of the target, or into a full redraw.
#pragma once

#include <windows.h>

class qelSprite;

enum UpdateType {
    UPDATE_DRAW = 0,   // appended by every Draw
    UPDATE_ERASE = 33, // appended by Invalidate and by the destruction of a bound sprite
};

struct UpdateRecord {
    qelSprite* sprite;  // not owned; for an erase record only compared, never followed
    qelSprite* target;  // the sprite's m_target when appended: the surface that is cleared
    int type;           // UPDATE_DRAW or UPDATE_ERASE
    RECT newRect;       // the sprite's m_destRect when appended: where it is to be shown
    RECT oldRect;       // the sprite's m_shownDestRect when appended: where it is shown now
    UpdateRecord* next; // null at the tail
};

// Owns its records, in the order they were appended; frees those still queued at exit.
struct UpdateList {
    UpdateRecord* head = nullptr;
    UpdateRecord* tail = nullptr;
    ~UpdateList();
};

extern UpdateList g_updateList;

// Appends a record for a sprite that has a target; null when it has none or memory ran out.
UpdateRecord* AddUpdate(qelSprite* sprite, int type);
void ClearUpdateList();
// Drops the records that would follow a sprite about to be destroyed: its draw records and
// every record whose target it is.
void ForgetSprite(const qelSprite* sprite);

// out[0] the part of shownDest inside clip, out[1] the matching part of shownSrc; 0 when they
// do not meet.
int ClipBlitRects(RECT* out, const RECT& clip, const RECT& shownDest, const RECT& shownSrc);
// b minus a as at most four allocated pieces (left, top, right, bottom; null when not needed)
// that the caller frees; 0 when memory ran out for a piece.
int SubtractRects(RECT* pieces[4], const RECT& a, const RECT& b);
int RedrawRecord(UpdateRecord* record);
int UpdateDirtyRegions();
int RedrawAll();
