// The GDI tests' shared helpers.
#include "tests/platform/gdi/gdi_fixture.h"

// Turns BMP bytes into a bitmap by way of a temporary file, which is removed whether or not
// loading worked, and reads bitmaps back as colours.
HBITMAP GdiTest::Load(const std::vector<uint8_t>& bytes, const std::string& name) {
    const std::string path = WriteTempFile(name, bytes);
    HANDLE image = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                              LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    std::remove(path.c_str());
    return static_cast<HBITMAP>(image);
}

BITMAP GdiTest::Info(HBITMAP bitmap) {
    BITMAP info{};
    // GetObjectA returns the number of bytes it stored.
    EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    return info;
}

std::vector<COLORREF> GdiTest::Colours(HBITMAP bitmap) {
    const BITMAP info = Info(bitmap);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    EXPECT_NE(previous, nullptr);
    std::vector<COLORREF> colours;
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            colours.push_back(GetPixel(dc, x, y));
    // The bitmap is deselected before the DC goes, leaving the caller free to delete it.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return colours;
}
