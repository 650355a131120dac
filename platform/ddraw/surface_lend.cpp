// Whole copies to the primary surface by handing memory over, taken back when needed.
#include "platform/ddraw/surface.h"

#include <cstring>
#include <utility>

namespace plat::ddraw {

bool Surface::LendTo(Surface& primary) {
    const PixelBuffer& to = primary.m_pixels;
    // Textures and Z-buffers never are: the device reads them without asking.
    const bool lendable = &primary != this && primary.IsPrimary() && !IsPrimary() &&
                          !(m_caps & (DDSCAPS_TEXTURE | DDSCAPS_ZBUFFER)) &&
                          to.width == m_pixels.width && to.height == m_pixels.height &&
                          to.pitch == m_pixels.pitch && to.bytes.size() == m_pixels.bytes.size();
    if (!lendable)
        return false;
    // Lent before and neither touched since: the primary holds these pixels already.
    // The primary is shown once what is known of its pixels is noted.
    if (m_lentTo == &primary) {
        const bool holds = primary.m_memory.FillHolds();
        primary.m_memory.Changed();
        primary.m_memory.NoteFill(holds);
        primary.Written();
        return true;
    }
    Touch();
    primary.Touch(true);
    const bool mine = m_memory.FillHolds(), theirs = primary.m_memory.FillHolds();
    m_pixels.bytes.swap(primary.m_pixels.bytes);
    std::swap(m_memory.Fill(), primary.m_memory.Fill());
    m_lentTo = &primary;
    primary.m_holdsFor = this;
    m_memory.HearUse(true);
    primary.m_memory.HearUse(true);
    // The memory under the pixels changed: readers that compare write counts look again, and
    // the Direct3D device takes the pixels back before it draws.
    m_memory.Changed();
    primary.m_memory.Changed();
    m_memory.NoteFill(theirs);
    primary.m_memory.NoteFill(mine);
    primary.Written();
    return true;
}

void Surface::Touch(bool whole) {
    // The lender takes its pixels back before they change here.
    if (m_holdsFor)
        m_holdsFor->Touch();
    if (!m_lentTo)
        return;
    if (!whole) {
        std::memcpy(m_pixels.bytes.data(), m_lentTo->m_pixels.bytes.data(), m_pixels.bytes.size());
        const bool holds = m_lentTo->m_memory.FillHolds();
        m_memory.Fill() = m_lentTo->m_memory.Fill();
        m_memory.NoteFill(holds);
    }
    m_lentTo->m_holdsFor = nullptr;
    m_lentTo->m_memory.HearUse(false);
    m_lentTo = nullptr;
    m_memory.HearUse(false);
}

} // namespace plat::ddraw
