// libFuzzer target: LoadImageA on any file content, then the bitmap drawn into a 16-bit
// surface DC the way the surface cache loads bitmaps.
#include "platform/core/pixels.h"
#include "platform/gdi/dc_access.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string InputPath() {
    // Memory-backed when the machine offers it: the file is rewritten for every input.
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/fuzz_load_image_" + std::to_string(getpid()) + ".bmp";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = InputPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    HANDLE image = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                              LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!image)
        return 0;
    BITMAP info{};
    GetObjectA(image, sizeof info, &info);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, image);
    plat::PixelBuffer target;
    target.Allocate(64, 64, plat::Format565());
    HDC surface = plat::gdi::CreateSurfaceDC(&target, nullptr);
    BitBlt(surface, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    GetPixel(memory, info.bmWidth - 1, info.bmHeight - 1);
    plat::gdi::DeleteSurfaceDC(surface);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(image);
    return 0;
}
