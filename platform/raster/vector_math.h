// Small vector and matrix helpers of the transform and lighting stages (row vectors, as
// Direct3D: a point p becomes p x M).
#pragma once

#include "platform/core/lanes.h"

#include <d3d.h>

#include <cstring>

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

// Four floats in one vector register.
using Float4 = float __attribute__((vector_size(16)));

// v's lane i in all four lanes. The integer shuffle takes a source and a destination
// register, where the float one overwrites its source and needs a copy first.
template <int i> inline Float4 Broadcast(Float4 v) {
    return lanes::castsi128_ps(lanes::shuffle_epi32<i * 0x55>(lanes::castps_si128(v)));
}

// A 4 x 4 matrix as four rows of lanes.
struct Matrix4 {
    Float4 row[4];
};

// Row i of a.
inline Float4 Row(const D3DMATRIX& a, int i) {
    Float4 r;
    std::memcpy(&r, reinterpret_cast<const unsigned char*>(&a) + i * sizeof r, sizeof r);
    return r;
}

// Row vectors times matrices, four lanes at once: each lane adds its products in the order
// of the scalar formula, ((a0 b0 + a1 b1) + a2 b2) + a3 b3, so that the results are the
// scalar ones, bit for bit.
//
// The row vector (x, y, z, 0) times m for p = (x, y, z, any): what the point's transform
// below has before m's last row is added.
inline Float4 LinearPart(Float4 p, const Matrix4& m) {
    return Broadcast<0>(p) * m.row[0] + Broadcast<1>(p) * m.row[1] + Broadcast<2>(p) * m.row[2];
}
// The row vector (x, y, z, 1) times m for p = (x, y, z, any): x, y, z and w in the lanes.
inline Float4 TransformPoint(Float4 p, const Matrix4& m) {
    return LinearPart(p, m) + m.row[3];
}

// The row vector x times m.
inline Float4 Transform(Float4 x, const D3DMATRIX& m) {
    return Broadcast<0>(x) * Row(m, 0) + Broadcast<1>(x) * Row(m, 1) + Broadcast<2>(x) * Row(m, 2) +
           Broadcast<3>(x) * Row(m, 3);
}

// The upper-left 3 x 3 of a: how it moves directions.
Mat3 Linear(const D3DMATRIX& a);
// The inverse transpose of m, which carries normals where m carries directions; zero when m
// is singular.
Mat3 NormalMatrix(const Mat3& m);

} // namespace plat::raster
