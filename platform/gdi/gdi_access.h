// What the tests may ask of GDI beyond the public API.
#pragma once

namespace plat::gdi {

// DCs and bitmaps alive, stock objects excluded.
int LiveObjects();

} // namespace plat::gdi
