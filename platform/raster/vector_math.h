// Small vector and matrix helpers of the transform and lighting stages (row vectors, as
// Direct3D: a point p becomes p x M).
#pragma once

#include <d3d.h>

namespace plat::raster {

struct Vec3 {
    float x, y, z;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Clamps to 0..1; NaN becomes 0.
inline float Clamp01(float x) {
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}

// The unit vector along v; a zero (or denormal-short) vector stays zero instead of becoming
// NaN.
Vec3 Normalize(Vec3 v);

// 3 x 3 matrix for directions, row-vector convention.
struct Mat3 {
    float m[3][3];
};

inline Vec3 TransformDirection(Vec3 v, const Mat3& a) {
    return {v.x * a.m[0][0] + v.y * a.m[1][0] + v.z * a.m[2][0],
            v.x * a.m[0][1] + v.y * a.m[1][1] + v.z * a.m[2][1],
            v.x * a.m[0][2] + v.y * a.m[1][2] + v.z * a.m[2][2]};
}

inline Vec3 TransformPoint(Vec3 p, const D3DMATRIX& a) {
    return {p.x * a._11 + p.y * a._21 + p.z * a._31 + a._41,
            p.x * a._12 + p.y * a._22 + p.z * a._32 + a._42,
            p.x * a._13 + p.y * a._23 + p.z * a._33 + a._43};
}

// a x b, row-major.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b);
// The upper-left 3 x 3 of a: how it moves directions.
Mat3 Linear(const D3DMATRIX& a);
// The inverse transpose of the upper-left 3 x 3 of a, which carries normals; zero when a is
// singular there.
Mat3 NormalMatrix(const D3DMATRIX& a);

} // namespace plat::raster
