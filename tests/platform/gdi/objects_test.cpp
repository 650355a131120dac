// Stock objects, DCs, selection, deletion, GetObjectA and the system palette.
#include "tests/platform/gdi/gdi_fixture.h"

#include <cstring>

namespace {

// Adds one bitmap factory to the shared GDI fixture. Most tests here end by comparing
// LiveGdiObjects with an expected count, so a test must delete or release each handle it makes or
// that final check fails.
class ObjectsTest : public GdiTest {
protected:
    // The handle belongs to the caller, who must pass it to DeleteObject once no DC has it
    // selected.
    static HBITMAP SmallBitmap() {
        BmpLayout layout; // 2 x 2 at 24 bits
        // Two pixels of 3 bytes make 6, padded to a 4-byte boundary gives 8 bytes a row, so two
        // rows need 16. With every byte equal, each pixel reads back as RGB(0x40, 0x40, 0x40)
        // whatever the row or channel order.
        layout.pixels.assign(16, 0x40);
        return Load(BuildBmp(layout));
    }
};

TEST_F(ObjectsTest, StockObjectsAreSharedAndNeverCounted) {
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    EXPECT_NE(GetStockObject(WHITE_BRUSH), black);
    // Indexes outside the stock range, above or below, give null rather than some neighbouring
    // object.
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    // The call reports success even though the object stays, so code that deletes whatever it
    // holds can treat stock and created brushes alike.
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black) << "deleting a stock object does nothing";
    HDC dc = CreateCompatibleDC(nullptr);
    // SelectObject returns the object it replaces. The first call therefore yields the white
    // default, and the next yields black while putting the default back.
    EXPECT_EQ(SelectObject(dc, black), GetStockObject(WHITE_BRUSH)) << "the default brush";
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), black);
    DeleteDC(dc);
    // Only the DC was ever counted; the stock brushes fetched above add nothing to the total.
    EXPECT_EQ(plat::test::LiveGdiObjects(), 0);
}

TEST_F(ObjectsTest, MemoryDcHoldsADefaultBitmapUntilOneIsSelected) {
    HBITMAP bitmap = SmallBitmap();
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // The two are the bitmap and the DC. The DC's own default bitmap is left out of the count.
    EXPECT_EQ(plat::test::LiveGdiObjects(), 2);
    // Pixel (1, 1) lies outside a 1 x 1 bitmap, whose one pixel is (0, 0). The same read succeeds
    // further down, once the 2 x 2 bitmap is selected.
    EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID) << "the default bitmap is 1 x 1";
    HGDIOBJ original = SelectObject(dc, bitmap);
    ASSERT_NE(original, nullptr);
    BITMAP info{};
    // The default bitmap is still a valid handle after being replaced, so it can be queried and
    // later selected back.
    ASSERT_EQ(GetObjectA(original, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0x40, 0x40, 0x40));

    HDC other = CreateCompatibleDC(dc);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr) << "a bitmap is in one DC at a time";
    EXPECT_FALSE(DeleteObject(bitmap)) << "a selected bitmap stays";
    // Putting the original back frees the bitmap from the DC. That is why the DeleteObject below
    // succeeds where the one above was refused.
    EXPECT_EQ(SelectObject(dc, original), bitmap);
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(plat::test::LiveGdiObjects(), 0);
}

// Covers handles already deleted, pointers that were never handles, and live handles given to the
// wrong function. A refused call must leave the object alive, which the correct calls at the end
// confirm.
TEST_F(ObjectsTest, StaleAndWrongHandlesFailHarmlessly) {
    HBITMAP bitmap = SmallBitmap();
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    ASSERT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    BITMAP info{};
    EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), 0);
    // The address of a local is a non-null value that no GDI call ever returned.
    int local = 0;
    EXPECT_FALSE(DeleteObject(&local));
    EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(&local)), nullptr);

    HDC screen = GetDC(nullptr);
    EXPECT_FALSE(DeleteDC(screen)) << "a DC from GetDC goes back through ReleaseDC";
    // A DC made by CreateCompatibleDC is ended by DeleteDC alone: ReleaseDC answers 0 and
    // DeleteObject answers FALSE, and neither removes it.
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, memory), 0);
    EXPECT_FALSE(DeleteObject(memory));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    // The first release ended the handle, so a second one reports 0.
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
    DeleteDC(memory);
    EXPECT_EQ(plat::test::LiveGdiObjects(), 0);
}

TEST_F(ObjectsTest, GetObjectFillsNoMoreThanItIsGiven) {
    HBITMAP bitmap = SmallBitmap();
    // A null buffer asks how many bytes are needed and nothing is copied.
    EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    BITMAP info{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmPlanes, 1);
    // The source was 24 bits, but the loaded bitmap reports 32. Its row is therefore 2 pixels of 4
    // bytes, the 8 expected below.
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidthBytes, 8);

    unsigned char buffer[sizeof(BITMAP) + 8];
    // The fill value marks bytes that were not written, so the loop below can name the first one
    // touched past the sixth.
    std::memset(buffer, 0xCC, sizeof buffer);
    // Six bytes hold the 4-byte bmType and the low half of bmWidth. A short count gives a cut-off
    // structure, not a failure.
    EXPECT_EQ(GetObjectA(bitmap, 6, buffer), 6);
    EXPECT_EQ(buffer[4], 2) << "bmWidth's low byte";
    for (size_t i = 6; i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], 0xCC) << "byte " << i << " was written";
    EXPECT_EQ(GetObjectA(bitmap, -5, buffer), 0);
    // A count larger than the structure is reduced to its size, in contrast to the negative count
    // above, which returns 0.
    EXPECT_EQ(GetObjectA(bitmap, 1000, buffer), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObjectA(GetStockObject(BLACK_BRUSH), sizeof info, &info), 0);
    DeleteObject(bitmap);
}

TEST_F(ObjectsTest, ScreenDcForTheDesktopAndLiveWindowsOnly) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(plat::test::LiveGdiObjects(), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    int local = 0;
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(&local)), nullptr) << "not a window";
    EXPECT_EQ(plat::test::LiveGdiObjects(), 0);
}

TEST_F(ObjectsTest, SystemPaletteEntries) {
    // The three channels differ, so a swapped red, green or blue would show up in the comparison
    // below.
    plat::test::Config().systemPalette[7] = {1, 2, 3, 0};
    HDC screen = GetDC(nullptr);
    PALETTEENTRY entries[256]{};
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, entries), 256u);
    EXPECT_EQ(entries[7].peGreen, 2);
    EXPECT_EQ(entries[255].peRed, plat::test::Config().systemPalette[255].peRed);
    // Eight entries are enough only because of the clamp: from 250 there are 256 - 250 = 6 left,
    // although 100 are asked for.
    PALETTEENTRY tail[8]{};
    EXPECT_EQ(GetSystemPaletteEntries(screen, 250, 100, tail), 6u) << "clamped to 256";
    EXPECT_EQ(GetSystemPaletteEntries(screen, 300, 1, tail), 0u);
    // With no buffer the call reports the size of the palette, even for a count of 0.
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 0, nullptr), 256u);
    EXPECT_EQ(GetSystemPaletteEntries(nullptr, 0, 256, entries), 0u);
    ReleaseDC(nullptr, screen);
}

TEST_F(ObjectsTest, InjectedFailuresMakeNothing) {
    // All three failures are armed before any of the calls is made, so each must be held under its
    // own name until that function runs.
    const char* ops[] = {"GetDC", "CreateCompatibleDC", "GetStockObject"};
    for (const char* op : ops)
        plat::test::FailCall(op);
    EXPECT_EQ(GetDC(nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), nullptr);
    EXPECT_EQ(plat::test::LiveGdiObjects(), 0);

    // An armed failure is used up by one call. This CreateCompatibleDC works again, and the same
    // DeleteDC and DeleteObject calls that fail below succeed when repeated.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = SmallBitmap();
    plat::test::FailCall("SelectObject");
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
    plat::test::FailCall("DeleteDC");
    EXPECT_FALSE(DeleteDC(dc));
    plat::test::FailCall("DeleteObject");
    EXPECT_FALSE(DeleteObject(bitmap));
    plat::test::FailCall("GetObjectA");
    BITMAP info{};
    EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(plat::test::LiveGdiObjects(), 2) << "the failed deletions freed nothing";
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(bitmap));

    HDC screen = GetDC(nullptr);
    // The sevens are a marker: a failed query must leave the caller's entry as it was.
    PALETTEENTRY entry{7, 7, 7, 7};
    plat::test::FailCall("GetSystemPaletteEntries");
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 1, &entry), 0u);
    EXPECT_EQ(entry.peRed, 7);
    plat::test::FailCall("ReleaseDC");
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
    EXPECT_EQ(plat::test::LiveGdiObjects(), 1) << "the screen DC is still out";
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

} // namespace
