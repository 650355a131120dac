// Printable forms of records for the call trace.
#pragma once

#include <string>
#include <windows.h>

namespace plat::ddraw {

// "(left,top,right,bottom)" or "null".
std::string RectText(const RECT* rect);
// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" or "null".
std::string GuidText(const GUID* guid);

} // namespace plat::ddraw
