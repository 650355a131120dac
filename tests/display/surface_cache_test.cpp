// The surface cache: sharing by name, reference counts, blank and file surfaces with their
// colour keys, the failures of loading, and the restore after surface loss.
#include "tests/display/display_fixture.h"

#include <gtest/gtest.h>

using namespace display_test;

namespace {

// Exercises the display's list of named surfaces through its find-or-create, release and restore
// calls, then reads back the entry's fields, the DirectDraw surface and the call trace. The cache
// tests count entries against a baseline, because a created display already holds some of its own.
// Failures are armed by call name through plat::test::FailCall before the call that is to meet
// them. The restore tests use a separate fixture: they lose surfaces through a full-screen switch
// or a cooperative-level change, then check which entries kept their surface and which got a new
// one.
class SurfaceCacheTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_EQ(CreateDisplay(), 1);
        // Taken after CreateDisplay, since the back buffer is in the cache by then; an earlier
        // baseline would count it as added by the test.
        baseEntries = CacheEntries(*display).size();
    }

    // The subtraction is unsigned: if the cache shrank below the baseline, the result would wrap
    // to a huge number and still fail a comparison with 0.
    size_t AddedEntries() const { return CacheEntries(*display).size() - baseEntries; }

    // Two pixels, blue then red: 0x001F and 0xF800 on a 5-6-5 surface.
    BitmapFile BlueRedBitmap() {
        // Full blue fills the low five bits, 31 = 0x001F; full red fills the top five, 31 << 11 =
        // 0xF800.
        return WriteBitmapFile("qel_blue_red.bmp", 2, 1, {RGB(0, 0, 255), RGB(255, 0, 0)});
    }

    size_t baseEntries = 0;
};

// Returns the source colour key, or CLR_INVALID when the surface has none. The two bounds start
// out different, so a GetColorKey that reports success without writing them fails the equality
// check.
DWORD ColorKeyOf(IDirectDrawSurface7* surface) {
    DDCOLORKEY key = {0xDEAD, 0xBEEF};
    if (surface->GetColorKey(DDCKEY_SRCBLT, &key) != DD_OK)
        return CLR_INVALID;
    EXPECT_EQ(key.dwColorSpaceLowValue, key.dwColorSpaceHighValue);
    return key.dwColorSpaceLowValue;
}

TEST_F(SurfaceCacheTest, SharedRequestsShareOneEntry) {
    SurfaceEntry* first = display->FindOrCreateSurface("BACKBUFFER", 0, 0, 640, 480, 1);
    SurfaceEntry* second = display->FindOrCreateSurface("BACKBUFFER", 0, 0, 640, 480, 1);
    // Even the first request finds the entry made with the display, so the two requests raise its
    // count from 1 to 3 and add nothing to the list.
    ASSERT_EQ(first, display->m_backBuffer->m_surface);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->refCount, 3); // the back-buffer sprite holds one too
    EXPECT_EQ(AddedEntries(), 0u);
}

TEST_F(SurfaceCacheTest, TheLastReleaseFreesTheEntry) {
    SurfaceEntry* entry = display->FindOrCreateSurface("PICTURE", 0, 0, 16, 16, 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->refCount, 1);
    ASSERT_EQ(display->FindOrCreateSurface("PICTURE", 0, 0, 16, 16, 1), entry);
    EXPECT_EQ(entry->refCount, 2);
    // Counted while the surface is alive and both references are held, so the two releases
    // together must destroy exactly one COM object.
    const int live = plat::test::LiveComObjects();

    EXPECT_EQ(display->ReleaseSurface(entry), 1);
    EXPECT_EQ(entry->refCount, 1);
    EXPECT_EQ(AddedEntries(), 1u);
    // The entry is freed here and must not be read again; the checks after it go through the list
    // and the object count instead.
    EXPECT_EQ(display->ReleaseSurface(entry), 1);
    EXPECT_EQ(AddedEntries(), 0u);
    EXPECT_EQ(plat::test::LiveComObjects(), live - 1);
}

TEST_F(SurfaceCacheTest, UnsharedRequestsAppendAndSharedOnesFindTheFirst) {
    SurfaceEntry* shared = display->FindOrCreateSurface("PICTURE", 0, 0, 16, 16, 1);
    SurfaceEntry* own = display->FindOrCreateSurface("PICTURE", 0, 0, 16, 16, 0);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->refCount, 1);
    // An unshared entry goes to the end of the list, so a later shared request under the same name
    // meets the older entry first.
    EXPECT_EQ(CacheEntries(*display).back(), own);
    EXPECT_EQ(display->FindOrCreateSurface("PICTURE", 0, 0, 16, 16, 1), shared);
    EXPECT_EQ(shared->refCount, 2);
    EXPECT_EQ(own->refCount, 1);
}

TEST_F(SurfaceCacheTest, NamesAreCaseSensitive) {
    SurfaceEntry* lower = display->FindOrCreateSurface("backbuffer", 0, 0, 16, 16, 1);
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, display->m_backBuffer->m_surface);
    EXPECT_STREQ(lower->name, "backbuffer");
    EXPECT_EQ(AddedEntries(), 1u);
}

TEST_F(SurfaceCacheTest, NameIsAnOwnedCopy) {
    char name[] = "PICTURE";
    SurfaceEntry* entry = display->FindOrCreateSurface(name, 0, 0, 16, 16, 1);
    ASSERT_NE(entry, nullptr);
    // An entry that kept the caller's pointer would now read "XICTURE".
    name[0] = 'X';
    EXPECT_STREQ(entry->name, "PICTURE");
}

TEST_F(SurfaceCacheTest, ReleasingAnEntryOfNoListChangesNothing) {
    SurfaceEntry stranger = {};
    // With a count of 1, a release that did not first look the entry up in the list would drop it
    // to 0 and free an object on the stack.
    stranger.refCount = 1;
    const auto before = CacheEntries(*display);
    EXPECT_EQ(display->ReleaseSurface(&stranger), 1);
    EXPECT_EQ(display->ReleaseSurface(nullptr), 1);
    EXPECT_EQ(stranger.refCount, 1);
    EXPECT_EQ(CacheEntries(*display), before);
}

TEST_F(SurfaceCacheTest, BlankSurfaceHasKeyZeroAndItsRealCaps) {
    plat::test::StartTrace();
    SurfaceEntry* entry =
        display->FindOrCreateSurface("PICTURE", 0, DDSCAPS_OFFSCREENPLAIN, 24, 8, 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 24);
    EXPECT_EQ(entry->height, 8);
    EXPECT_EQ(entry->fromFile, 0);
    EXPECT_EQ(entry->colorKey, 0u);
    EXPECT_EQ(ColorKeyOf(entry->surface), 0u);
    DDSCAPS2 caps = {};
    ASSERT_EQ(entry->surface->GetCaps(&caps), DD_OK);
    // The stored caps are those DirectDraw reports, not those asked for: the request named only an
    // off-screen surface, and the memory it landed in was added on creation.
    EXPECT_EQ(entry->caps, caps.dwCaps);
    EXPECT_TRUE(entry->caps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY));
    const auto keys = TracedArgs("IDirectDrawSurface7::SetColorKey");
    ASSERT_EQ(keys.size(), 1u);
    // 0x8 is DDCKEY_SRCBLT, the same key that ColorKeyOf reads.
    EXPECT_EQ(TraceArg(keys[0], "flags"), "0x8");
}

TEST_F(SurfaceCacheTest, TextureRequestsNameTextureStageZero) {
    plat::test::StartTrace();
    SurfaceEntry* texture = display->FindOrCreateSurface("TEXTURE", 0, DDSCAPS_TEXTURE, 64, 64, 0);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(display->FindOrCreateSurface("PLAIN", 0, DDSCAPS_OFFSCREENPLAIN, 64, 64, 0), nullptr);
    const auto creates = TracedArgs("IDirectDraw7::CreateSurface");
    ASSERT_EQ(creates.size(), 2u);
    // 0x7 is caps, height and width; the texture request adds DDSD_TEXTURESTAGE, 0x100000, which
    // makes the stage field count.
    EXPECT_EQ(TraceArg(creates[0], "flags"), "0x100007");
    EXPECT_EQ(TraceArg(creates[1], "flags"), "0x7");
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    ASSERT_EQ(texture->surface->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_TRUE(desc.dwFlags & DDSD_TEXTURESTAGE);
    EXPECT_EQ(desc.dwTextureStage, 0u);
}

TEST_F(SurfaceCacheTest, BitmapGivesSizeAndTheFirstWordAsColourKey) {
    const BitmapFile bitmap = BlueRedBitmap();
    const std::string& path = bitmap.path;
    SurfaceEntry* entry =
        display->FindOrCreateSurface(path.c_str(), 1, DDSCAPS_OFFSCREENPLAIN, 0, 0, 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->fromFile, 1);
    EXPECT_EQ(entry->width, 2);
    EXPECT_EQ(entry->height, 1);
    EXPECT_EQ(PixelAt(entry->surface, 0, 0), 0x001Fu);
    EXPECT_EQ(PixelAt(entry->surface, 1, 0), 0xF800u);
    // The key is one 32-bit word spanning two 16-bit pixels: the first, 0x001F, is the low half
    // and the second, 0xF800, the high half.
    EXPECT_EQ(entry->colorKey, 0xF800001Fu);
    EXPECT_EQ(ColorKeyOf(entry->surface), 0xF800001Fu);
    EXPECT_STREQ(entry->name, path.c_str());
}

// One call that fails during a file load. The name becomes part of the test's name, so it must be
// unique and made of letters and digits; op goes to FailCall unchanged.
struct LoadFailure {
    const char* name;
    const char* op;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoadFailure; without it a failing case would be printed as raw bytes.
void PrintTo(const LoadFailure& c, std::ostream* out) {
    *out << c.name;
}

const LoadFailure kLoadFailures[] = {
    {"NoBitmap", "LoadImageA"},
    {"NoSurface", "IDirectDraw7::CreateSurface"},
    {"NoMemoryDC", "CreateCompatibleDC"},
    {"NoLock", "IDirectDrawSurface7::Lock"},
};

class LoadFailureTest : public SurfaceCacheTest,
                        public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(LoadFailureTest, LeavesNoEntryAndNoObject) {
    const BitmapFile bitmap = BlueRedBitmap();
    const std::string& path = bitmap.path;
    // Both counts are taken before the failure is armed, so whatever the load acquired before the
    // failing step must be given back for them to match.
    const int com = plat::test::LiveComObjects();
    const int gdi = plat::test::LiveGdiObjects();
    plat::test::FailCall(GetParam().op);
    EXPECT_EQ(display->FindOrCreateSurface(path.c_str(), 1, DDSCAPS_OFFSCREENPLAIN, 0, 0, 1),
              nullptr);
    EXPECT_EQ(AddedEntries(), 0u);
    EXPECT_EQ(plat::test::LiveComObjects(), com);
    EXPECT_EQ(plat::test::LiveGdiObjects(), gdi);
}

INSTANTIATE_TEST_SUITE_P(EachStep, LoadFailureTest, ::testing::ValuesIn(kLoadFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurfaceCacheTest, MissingFileGivesNoEntry) {
    const std::string path = ::testing::TempDir() + "qel_no_such_file.bmp";
    EXPECT_EQ(display->FindOrCreateSurface(path.c_str(), 1, DDSCAPS_OFFSCREENPLAIN, 0, 0, 1),
              nullptr);
    EXPECT_EQ(AddedEntries(), 0u);
}

TEST_F(SurfaceCacheTest, FailedBlankSurfaceGivesNoEntry) {
    plat::test::FailCall("IDirectDraw7::CreateSurface");
    EXPECT_EQ(display->FindOrCreateSurface("PICTURE", 0, 0, 16, 16, 1), nullptr);
    EXPECT_EQ(AddedEntries(), 0u);
}

TEST_F(SurfaceCacheTest, LoadWithoutSurfaceDCStillMakesTheEntry) {
    const BitmapFile bitmap = BlueRedBitmap();
    const std::string& path = bitmap.path;
    // Unlike the steps in kLoadFailures, a failed GetDC does not abandon the load: the entry is
    // still made.
    plat::test::FailCall("IDirectDrawSurface7::GetDC");
    EXPECT_NE(display->FindOrCreateSurface(path.c_str(), 1, DDSCAPS_OFFSCREENPLAIN, 0, 0, 1),
              nullptr);
    EXPECT_EQ(AddedEntries(), 1u);
}

TEST_F(SurfaceCacheTest, ReleaseAllFreesEntriesWhateverTheirCount) {
    SurfaceEntry* entry = display->FindOrCreateSurface("PICTURE", 0, 0, 16, 16, 1);
    ASSERT_NE(entry, nullptr);
    display->FindOrCreateSurface("PICTURE", 0, 0, 16, 16, 1);
    display->ReleaseAll();
    EXPECT_EQ(display->m_surfaceList, nullptr);
    // The entry had two references and is gone all the same. Zero live objects also means that
    // ReleaseAll let go of the DirectDraw objects outside the cache.
    EXPECT_EQ(plat::test::LiveComObjects(), 0);
}

// ------------------------------------------------------------------ restore

class RestoreTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        plat::test::Config().desktopBits = 16; // so that the toggle really changes the mode
        ASSERT_EQ(CreateDisplay(), 1);
    }
};

TEST_F(RestoreTest, LostSurfaceThatRestoresKeepsItsSurfaceAndCaps) {
    SurfaceEntry* entry = display->FindOrCreateSurface(
        "PICTURE", 0, DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN, 16, 16, 1);
    ASSERT_NE(entry, nullptr);
    IDirectDrawSurface7* surface = entry->surface;
    const DWORD caps = entry->caps;
    ASSERT_EQ(display->ToggleFullscreen(), 1);
    // The same pointer shows that the surface was restored in place and not replaced.
    EXPECT_EQ(entry->surface, surface);
    EXPECT_EQ(entry->caps, caps);
    EXPECT_EQ(entry->surface->IsLost(), DD_OK);
}

TEST_F(RestoreTest, LostBlankSurfaceWhoseRestoreFailsComesBackReduced) {
    SurfaceEntry* entry = display->FindOrCreateSurface(
        "PICTURE", 0, DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN, 16, 16, 1);
    ASSERT_NE(entry, nullptr);
    // Guards the premise: a mode change loses surfaces in video memory, while one in system memory
    // would survive and the test would prove nothing.
    ASSERT_TRUE(entry->caps & DDSCAPS_VIDEOMEMORY);
    plat::test::FailCall("IDirectDrawSurface7::Restore", 1, true);

    ASSERT_EQ(display->ToggleFullscreen(), 1);
    ASSERT_NE(entry->surface, nullptr);
    EXPECT_EQ(entry->surface->IsLost(), DD_OK);
    // Caps of 0 mark a surface that was made anew; one restored in place keeps its caps, as the
    // test above shows.
    EXPECT_EQ(entry->caps, 0u);
    DDSCAPS2 caps = {};
    ASSERT_EQ(entry->surface->GetCaps(&caps), DD_OK);
    EXPECT_FALSE(caps.dwCaps & DDSCAPS_3DDEVICE);
    // A re-made blank surface has no source key, although a newly created one has key 0. A re-made
    // file surface does get its key back.
    EXPECT_EQ(ColorKeyOf(entry->surface), CLR_INVALID);
    EXPECT_EQ(entry->width, 16);
    EXPECT_EQ(display->m_redrawAll, 1);
}

TEST_F(RestoreTest, LostFileSurfaceWhoseRestoreFailsIsLoadedAgain) {
    const BitmapFile bitmap =
        WriteBitmapFile("qel_restore.bmp", 2, 1, {RGB(0, 0, 255), RGB(255, 0, 0)});
    const std::string& path = bitmap.path;
    SurfaceEntry* entry =
        display->FindOrCreateSurface(path.c_str(), 1, DDSCAPS_OFFSCREENPLAIN, 0, 0, 1);
    ASSERT_NE(entry, nullptr);
    plat::test::FailCall("IDirectDrawSurface7::Restore", 1, true);

    ASSERT_EQ(display->ToggleFullscreen(), 1);
    ASSERT_NE(entry->surface, nullptr);
    EXPECT_EQ(entry->caps, 0u);
    // The red pixel can only come from reading the bitmap again, so the file must still be on disk
    // at the switch.
    EXPECT_EQ(PixelAt(entry->surface, 1, 0), 0xF800u);
    EXPECT_EQ(ColorKeyOf(entry->surface), 0xF800001Fu);
}

TEST_F(RestoreTest, SurfaceThatCannotBeRemadeIsReportedAndSkippedLater) {
    SurfaceEntry* broken = display->FindOrCreateSurface("BROKEN", 0, 0, 16, 16, 1);
    SurfaceEntry* fine = display->FindOrCreateSurface("FINE", 0, 0, 16, 16, 1);
    ASSERT_NE(broken, nullptr);
    ASSERT_NE(fine, nullptr);
    // A cooperative-level change behind the display's back loses every video-memory surface.
    ASSERT_EQ(display->m_directDraw->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    ASSERT_NE(broken->surface->IsLost(), DD_OK);

    // Lost entries are re-made in list order; the re-make of BROKEN is to fail.
    int remakesBefore = 0;
    // Counts the lost entries ahead of BROKEN, each of which uses up one CreateSurface call. With
    // two of them, calls 1 and 2 serve those and call 3 is the one to fail.
    for (SurfaceEntry* entry = display->m_surfaceList; entry != broken; entry = entry->next)
        remakesBefore += entry->surface->IsLost() != DD_OK;
    // The entries before BROKEN must fail to restore as well; one that restored would make no
    // CreateSurface call and the count above would be off.
    plat::test::FailCall("IDirectDrawSurface7::Restore", 1, true);
    plat::test::FailCall("IDirectDraw7::CreateSurface", remakesBefore + 1);
    // Cleared so that the 1 checked below can only come from this restore.
    display->m_redrawAll = 0;
    EXPECT_EQ(display->RestoreSurfaces(), 0);
    EXPECT_EQ(broken->surface, nullptr);
    // FINE comes after BROKEN in the list, so its new surface shows that one failure does not stop
    // the pass, though the result is 0.
    ASSERT_NE(fine->surface, nullptr);
    EXPECT_EQ(fine->surface->IsLost(), DD_OK);
    EXPECT_EQ(display->m_redrawAll, 1);

    // The entry stays listed with a null surface, which the second pass neither retries nor counts
    // as a failure. Code that walks the list must expect such entries.
    EXPECT_EQ(display->RestoreSurfaces(), 1);
    EXPECT_EQ(broken->surface, nullptr);
}

// No display is created here, so the list is empty: the redraw request does not depend on finding
// a lost surface.
TEST_F(DisplayTest, RestoringAnEmptyCacheAsksForARedraw) {
    EXPECT_EQ(display->RestoreSurfaces(), 1);
    EXPECT_EQ(display->m_redrawAll, 1);
}

} // namespace
