// The particle every rocket copies: one small triangle facing the eye, and its indices.
#pragma once

#include "scene/mesh.h"

// Only the positions matter: the material's emissive colour gives the particle its colour; the
// normal points at the viewer so that lighting has a well-defined direction to work with.
inline constexpr MeshVertex kParticleVertices[3] = {
    {0.0f, -0.05f, -0.5f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f},
    {-0.05f, 0.05f, -0.5f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f},
    {0.05f, 0.05f, -0.5f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f},
};
inline constexpr WORD kParticleIndices[3] = {0, 1, 2};
