// As on the real platform: letters and digits by meaning, and four punctuation codes.
#include "platform/backend/desktop/key_meaning.h"

#include <windows.h>

namespace plat::desktop {

uint32_t VirtualKeyByMeaning(uint32_t character) {
    if (character >= 'a' && character <= 'z')
        return character - 'a' + 'A';
    if (character >= '0' && character <= '9')
        return character;
    switch (character) {
    case ',':
        return VK_OEM_COMMA;
    case '.':
        return VK_OEM_PERIOD;
    case '-':
        return VK_OEM_MINUS;
    case '=':
    case '+':
        return VK_OEM_PLUS;
    default:
        return 0;
    }
}

} // namespace plat::desktop
