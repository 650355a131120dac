// Printable: everything outside printable ASCII escaped.
#include "platform/files/printable.h"

namespace files {

// Walks the text once, keeping bytes 0x20 to 0x7E and writing each other byte as two uppercase hex
// digits, so a newline becomes \x0A.
std::string Printable(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would otherwise index before kHex.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        }
    }
    return shown;
}

} // namespace files
