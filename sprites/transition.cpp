// BlitTransition: the software frame around the transition patterns and the choice of pattern.
#include "sprites/sprite.h"

#include "sprites/software_blit.h"

namespace {

using PatternOp = int (qelSprite::*)(const WORD*, int, WORD*, int, int, int, int, int, int, int);

// The pattern of a transition type 2 to 31; null for any other.
PatternOp PatternOf(int type) {
    if (type >= 2 && type <= 4)
        return &qelSprite::DrawDissolve;
    if (type >= 5 && type <= 8)
        return &qelSprite::DrawWipe;
    if (type >= 9 && type <= 11)
        return &qelSprite::DrawCheckerboard;
    if (type >= 12 && type <= 17)
        return &qelSprite::DrawBlinds;
    if (type >= 18 && type <= 23)
        return &qelSprite::DrawSerpentine;
    if (type >= 24 && type <= 31)
        return &qelSprite::DrawBricks;
    return nullptr;
}

} // namespace

int qelSprite::BlitTransition(const RECT& destRect, const RECT& srcRect, int maskX, int maskY) {
    // Any other type still stages, locks and copies back, and draws nothing.
    return RunSoftwareBlit(*this, destRect, srcRect, [&](const SoftwareArea& a) {
        if (m_transition == 1) {
            DrawFade(a.src, a.srcPitch, a.dst, a.dstPitch, a.height, a.width, maskX, maskY);
        } else if (PatternOp pattern = PatternOf(m_transition)) {
            (this->*pattern)(a.src, a.srcPitch, a.dst, a.dstPitch, a.height, a.width, srcRect.left,
                             srcRect.top, maskX, maskY);
        }
    });
}
