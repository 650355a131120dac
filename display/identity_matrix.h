// The identity transform, the start of every frame, device and rocket matrix.
#pragma once

#include <d3d.h>

inline D3DMATRIX IdentityMatrix() {
    D3DMATRIX matrix = {};
    matrix._11 = matrix._22 = matrix._33 = matrix._44 = 1.0f;
    return matrix;
}
