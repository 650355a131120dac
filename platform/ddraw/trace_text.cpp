// Printable forms of records for the call trace.
#include "platform/ddraw/trace_text.h"

#include <cstdio>

namespace plat::ddraw {

// Formats rectangles and GUIDs into fixed stack buffers and returns them as strings, with "null"
// for a null pointer.
std::string RectText(const RECT* rect) {
    if (!rect)
        return "null";
    // Four 32-bit numbers of up to 11 characters, five punctuation marks and the terminator need
    // 50.
    char text[64];
    std::snprintf(text, sizeof text, "(%ld,%ld,%ld,%ld)", static_cast<long>(rect->left),
                  static_cast<long>(rect->top), static_cast<long>(rect->right),
                  static_cast<long>(rect->bottom));
    return text;
}

std::string GuidText(const GUID* guid) {
    if (!guid)
        return "null";
    // 32 digits, four hyphens, two braces and the terminator need 39.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  guid->Data1, guid->Data2, guid->Data3, guid->Data4[0], guid->Data4[1],
                  guid->Data4[2], guid->Data4[3], guid->Data4[4], guid->Data4[5], guid->Data4[6],
                  guid->Data4[7]);
    return text;
}

} // namespace plat::ddraw
