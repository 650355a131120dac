// Areas go at the head, or at the start when they do not fit before the end; what is in
// flight is kept oldest first, so that the areas a new one overlaps are the oldest.
#include "platform/backend/sdl/put_ring.h"

#include <algorithm>

namespace plat::sdl {

std::optional<PutRing::Place> PutRing::Reserve(size_t bytes) {
    if (bytes == 0 || bytes > m_capacity)
        return std::nullopt;
    if (m_capacity - m_head < bytes)
        m_head = 0;
    Place place{m_head, 0};
    for (const InFlight& f : m_inFlight)
        if (f.begin < m_head + bytes && m_head < f.end)
            place.awaits = std::max(place.awaits, f.request);
    m_reserved = bytes;
    return place;
}

void PutRing::Sent(uint64_t request) {
    m_inFlight.push_back(InFlight{m_head, m_head + m_reserved, request});
    m_head += m_reserved;
    m_reserved = 0;
}

void PutRing::Processed(uint64_t request) {
    while (!m_inFlight.empty() && m_inFlight.front().request <= request)
        m_inFlight.pop_front();
}

} // namespace plat::sdl
