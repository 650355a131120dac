// libFuzzer target: any file content as a sprite's bitmap (qelSprite::LoadBitmap through the
// surface cache), drawn and presented when it loads.
#include "fuzz/support/fuzz_display.h"
#include "sprites/sprite.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qelDisplay& display = FuzzDisplay();
    // Memory-backed when the machine offers it: the file is rewritten for every input.
    static const std::string path =
        std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/fuzz_sprite_bitmap_" +
        std::to_string(getpid()) + ".bmp";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    {
        qelSprite sprite;
        // Both kinds of memory, with and without the colour key, by the input's length.
        if (sprite.LoadBitmap(path.c_str(), size & 1, (size >> 1) & 1, 0)) {
            sprite.SetAlpha(size % 3 == 0 ? 0.5f : 1.0f);
            sprite.m_transition = static_cast<int>(size % 32);
            sprite.Draw(-3, 5);
            display.Present(0, 0);
        }
    }
    // The erase record of the destroyed sprite.
    display.Present(0, 0);
    return 0;
}
