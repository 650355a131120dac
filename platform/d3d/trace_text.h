// Printable forms of Direct3D records for the call trace.
#pragma once

#include <d3d.h>

#include <string>

namespace plat::d3d {

// Each "null" for a null record. Matrices are traced by their caller directly, since they are
// set once a draw and a string per call would cost more than the draw.
std::string ViewportText(const D3DVIEWPORT7* viewport); // "x=0 y=0 width=640 ..."
std::string MaterialText(const D3DMATERIAL7* material);
std::string LightText(const D3DLIGHT7* light);

} // namespace plat::d3d
