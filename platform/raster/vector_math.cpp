// Vector and matrix helpers.
#include "platform/raster/vector_math.h"

#include <cmath>

namespace plat::raster {

// Scales a vector to unit length and derives the matrix for normals from a transform's 3 x 3 part;
// input too close to degenerate gives zeros.
Vec3 Normalize(Vec3 v) {
    float lengthSquared = Dot(v, v);
    // Negated so that a NaN length also ends in zero.
    if (!(lengthSquared > 1e-30f))
        return {0.0f, 0.0f, 0.0f};
    return v * (1.0f / std::sqrt(lengthSquared));
}

Mat3 Linear(const D3DMATRIX& a) {
    return {{{a._11, a._12, a._13}, {a._21, a._22, a._23}, {a._31, a._32, a._33}}};
}

Mat3 NormalMatrix(const Mat3& m) {
    // The cofactor matrix is the inverse transpose times the determinant.
    Mat3 c;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cyclic indices carry the cofactor's sign: i = 0, j = 1 gives m12 m20 - m10 m22, with
            // no separate factor of -1.
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            c.m[i][j] = m.m[i1][j1] * m.m[i2][j2] - m.m[i1][j2] * m.m[i2][j1];
        }
    float det = m.m[0][0] * c.m[0][0] + m.m[0][1] * c.m[0][1] + m.m[0][2] * c.m[0][2];
    float scale = std::fabs(det) > 1e-30f ? 1.0f / det : 0.0f;
    for (auto& row : c.m)
        for (float& e : row)
            e *= scale;
    return c;
}

} // namespace plat::raster
