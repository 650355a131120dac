// qelSprite: a 2D image bound to one surface-cache entry and drawn, in retained fashion,
// onto a target sprite (the display's back buffer). Blits, blends and transitions live in
// sprite_blit.cpp and the transition files.
#pragma once

#include <windows.h>
#include <ddraw.h>

#include "display/surface_cache.h"
#include "sprites/sprite_mask.h"

class qelDisplay;

class qelSprite {
public:
    qelSprite();
    virtual ~qelSprite(); // slot 0
    virtual int LoadBitmap(const char* fileName, int colorKeyed, int systemMemory,
                           int share);                           // slot 1
    virtual void SetAlpha(float alpha);                          // slot 2
    virtual void Invalidate();                                   // slot 3
    virtual void Restore();                                      // slot 4
    virtual int Draw(int x, int y);                              // slot 5
    virtual SIZE* GetSize(SIZE* size);                           // slot 6
    virtual int Blit(const RECT& destRect, const RECT& srcRect); // slot 7

    int Create(const char* name, int fromFile, int width, int height, DWORD caps, int colorKeyed,
               int share);
    int DrawPart(int x, int y, const RECT* srcRect);
    int Fill(const RECT* rect, COLORREF color);
    SurfaceEntry* GetSurfaceEntry() { return m_surface; }
    // The DirectDraw surface of the entry; null while unbound or when a restore failed.
    IDirectDrawSurface7* GetSurface() const { return m_surface ? m_surface->surface : nullptr; }
    // The sprite and its target both have surfaces, so drawing it can reach pixels.
    bool IsDrawable() const { return GetSurface() && m_target && m_target->GetSurface(); }
    int Redraw();

    // Steps of DrawPart. ClipToTarget clamps *rect (in: the source S, out: the clipped source
    // R) and gives the destination origin.
    void ClipToTarget(int x, int y, RECT* rect, POINT* origin);
    int HasChanged(const RECT& dest, const RECT& src);
    void QueueDraw(const RECT& dest, const RECT& src);

    // Blits and software blends.
    int BlitPlain(const RECT& destRect, const RECT& srcRect, int maskX, int maskY);
    int BlitMasked(const RECT& destRect, const RECT& srcRect, int maskX, int maskY);
    int BlitTransition(const RECT& destRect, const RECT& srcRect, int maskX, int maskY);

    // Transition patterns; pitches in pixels, src and dst at the area's first pixel.
    int DrawFade(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height, int width,
                 int maskX, int maskY);
    int DrawDissolve(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height, int width,
                     int x0, int y0, int maskX, int maskY);
    int DrawWipe(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height, int width,
                 int x0, int y0, int maskX, int maskY);
    int DrawCheckerboard(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height,
                         int width, int x0, int y0, int maskX, int maskY);
    int DrawBlinds(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height, int width,
                   int x0, int y0, int maskX, int maskY);
    int DrawSerpentine(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height,
                       int width, int x0, int y0, int maskX, int maskY);
    int DrawBricks(const WORD* src, int srcPitch, WORD* dst, int dstPitch, int height, int width,
                   int x0, int y0, int maskX, int maskY);
    int WipeColumnsLow(const BYTE* ramp, const WORD* src, int srcPitch, WORD* dst, int dstPitch,
                       int height, int width, int offset, int maskX, int maskY);
    int WipeColumnsHigh(const BYTE* ramp, const WORD* src, int srcPitch, WORD* dst, int dstPitch,
                        int height, int width, int offset, int maskX, int maskY);
    int WipeRowsLow(const BYTE* ramp, const WORD* src, int srcPitch, WORD* dst, int dstPitch,
                    int height, int width, int offset, int maskX, int maskY);
    int WipeRowsHigh(const BYTE* ramp, const WORD* src, int srcPitch, WORD* dst, int dstPitch,
                     int height, int width, int offset, int maskX, int maskY);
    void ShuffleDitherMatrix();

    SpriteMask* m_mask;       // owned, optional per-pixel mask
    qelSprite* m_target;      // not owned: the sprite drawn onto
    SurfaceEntry* m_surface;  // one reference held
    int m_colorKeyed;         // skip source pixels equal to the entry's colour key
    int m_transition;         // 0 none, 1 to 31 the transition modes
    float m_alpha;            // opacity / transition progress
    float m_drawnAlpha;       // m_alpha when the last changed Draw was accepted
    RECT m_destRect;          // destination on the target, as of the last changed Draw
    RECT m_srcRect;           // source in the surface, as of the last changed Draw
    RECT m_shownDestRect;     // destination of the last blit by the compositor
    RECT m_shownSrcRect;      // source of that blit
    int m_needsRedraw;        // the compositor repaints this sprite's draw records
    int m_contentChanged;     // pixels changed; consumed by the next change test
    int m_ditherMatrix[4][4]; // dissolve order, [cell column][cell row]
};

// The 5-bit weighted blend of two 16-bit pixels in the current pixel format.
int BlendPixel(int source, int destination, int weight);

// Makes display current for all sprites, reads the 16-bit masks and binds the work sprites.
int InitSpriteSystem(qelDisplay* display);

extern qelDisplay* g_currentDisplay;
extern DWORD g_redMask;
extern DWORD g_greenMask;
extern DWORD g_blueMask;
extern qelSprite* g_alphaDestSprite; // "QELSPRITEALPHADEST"
extern qelSprite* g_alphaSrcSprite;  // "QELSPRITEALPHASRC"
