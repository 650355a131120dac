// Raster targets over buffers no surface owns, for tests and benchmarks that drive the
// pipeline directly: memories of their own, so nothing is known of the pixels (which the
// caller writes freely) and no draw through them is taken for a repeat.
#pragma once

#include "platform/raster/raster.h"

#include <optional>

class PlainTargets {
public:
    PlainTargets(plat::PixelBuffer& color, plat::PixelBuffer* depth,
                 plat::PixelBuffer* texture = nullptr)
        : m_colorMemory(color), m_colorWrite(m_colorMemory) {
        if (depth) {
            m_depthMemory.emplace(*depth);
            m_depthWrite.emplace(*m_depthMemory);
        }
        if (texture)
            m_textureMemory.emplace(*texture);
        m_surfaces = {&m_colorMemory, m_depthMemory ? &*m_depthMemory : nullptr,
                      m_textureMemory ? &*m_textureMemory : nullptr};
        m_targets = {&m_colorWrite, m_depthWrite ? &*m_depthWrite : nullptr, m_surfaces.texture};
    }
    PlainTargets(const PlainTargets&) = delete;
    PlainTargets& operator=(const PlainTargets&) = delete;

    operator const plat::raster::Targets&() const { return m_targets; }
    // For a draw, which opens writes of its own inside these.
    operator const plat::raster::Surfaces&() const { return m_surfaces; }

private:
    plat::SurfaceMemory m_colorMemory;
    plat::SurfaceWrite m_colorWrite;
    std::optional<plat::SurfaceMemory> m_depthMemory, m_textureMemory;
    std::optional<plat::SurfaceWrite> m_depthWrite;
    plat::raster::Surfaces m_surfaces;
    plat::raster::Targets m_targets;
};
