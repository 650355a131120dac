// Trace forms of Direct3D records.
#include "platform/d3d/trace_text.h"

#include <cstdio>

namespace plat::d3d {

namespace {

// Builds the trace text of viewports, materials and lights. Each call of this helper prints one
// piece through a fixed buffer, cut at 255 characters, and longer records are joined from several
// pieces so that the limit applies to each piece and not to the whole. The values go to a C
// variadic function, so they must match the format's conversions in type and number.
std::string Format(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

std::string ColorText(const D3DCOLORVALUE& c) {
    // %g keeps six significant digits, so 0.1234567 is shown as 0.123457 and values that differ
    // only beyond that look equal.
    return Format("(%g,%g,%g,%g)", static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b), static_cast<double>(c.a));
}

std::string VectorText(const D3DVECTOR& v) {
    return Format("(%g,%g,%g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
}

} // namespace

std::string ViewportText(const D3DVIEWPORT7* v) {
    if (!v)
        return "null";
    return Format("x=%u y=%u width=%u height=%u minZ=%g maxZ=%g", v->dwX, v->dwY, v->dwWidth,
                  v->dwHeight, static_cast<double>(v->dvMinZ), static_cast<double>(v->dvMaxZ));
}

std::string MaterialText(const D3DMATERIAL7* m) {
    if (!m)
        return "null";
    return "diffuse=" + ColorText(m->diffuse) + " ambient=" + ColorText(m->ambient) +
           " specular=" + ColorText(m->specular) + " emissive=" + ColorText(m->emissive) +
           Format(" power=%g", static_cast<double>(m->power));
}

std::string LightText(const D3DLIGHT7* l) {
    if (!l)
        return "null";
    // The type is printed as its number, and the same fields are printed whatever it is, so a
    // directional light shows a position and range too.
    return Format("type=%d diffuse=", static_cast<int>(l->dltType)) + ColorText(l->dcvDiffuse) +
           " specular=" + ColorText(l->dcvSpecular) + " ambient=" + ColorText(l->dcvAmbient) +
           " position=" + VectorText(l->dvPosition) + " direction=" + VectorText(l->dvDirection) +
           Format(" range=%g attenuation=(%g,%g,%g)", static_cast<double>(l->dvRange),
                  static_cast<double>(l->dvAttenuation0), static_cast<double>(l->dvAttenuation1),
                  static_cast<double>(l->dvAttenuation2));
}

} // namespace plat::d3d
