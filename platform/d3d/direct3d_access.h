// How DirectDraw hands out its Direct3D interface (QueryInterface for IID_IDirect3D7).
#pragma once

#include <d3d.h>

namespace plat::d3d {

// A new IDirect3D7 bound to owner (which it keeps a reference to), or an error result.
HRESULT CreateDirect3D(IDirectDraw7* owner, IDirect3D7** out);

} // namespace plat::d3d
