// The cursor's display counter and the icon and cursor resources.
#include "tests/platform/win32/win32_fixture.h"

#include "platform/backend/backend.h"

namespace {

using CursorTest = Win32Test;
using ResourceTest = Win32Test;

// Static storage lets the captureless showCursor lambda below reach this list. It outlives a
// single test, so a test has to clear it before recording.
std::vector<bool> g_shown;

TEST_F(CursorTest, CounterTellsTheBackendWhenVisibilityChanges) {
    plat::Backend recording = *plat::HeadlessBackend();
    recording.showCursor = [](void*, bool visible) { g_shown.push_back(visible); };
    plat::SelectBackend(&recording);
    // Cleared after the backend is selected, so that the list holds only the reports caused by the
    // steps below.
    g_shown.clear();
    EXPECT_EQ(plat::test::CursorDisplayCount(), 0);
    // Each pair is the argument and the count returned. The cursor shows at 0 or above, so only a
    // crossing between 0 and -1 is reported: the first FALSE hides, the second TRUE (-1 to 0)
    // shows and the last FALSE hides again. Seven calls give three reports.
    const std::pair<BOOL, int> steps[] = {{FALSE, -1}, {FALSE, -2}, {TRUE, -1}, {TRUE, 0},
                                          {TRUE, 1},   {FALSE, 0},  {FALSE, -1}};
    for (auto [show, count] : steps) {
        EXPECT_EQ(ShowCursor(show), count);
        EXPECT_EQ(plat::test::CursorDisplayCount(), count);
    }
    EXPECT_EQ(g_shown, (std::vector<bool>{false, true, false}));
    plat::test::FailCall("ShowCursor");
    // The steps ended at -1, and a call that worked would have returned 0.
    EXPECT_EQ(ShowCursor(TRUE), -1) << "a failed call leaves the count";
    plat::test::Reset();
    EXPECT_EQ(plat::test::CursorDisplayCount(), 0);
}

TEST_F(ResourceTest, ProgramResourcesByIdAndTheStandardOnes) {
    HINSTANCE program = ProgramInstance();
    const int id = plat::test::Config().resourceId;
    struct Case {
        const char* what;
        bool hasIcon, hasCursor;
        HINSTANCE instance;
        LPCSTR name;
        bool icon, cursor; // a handle expected from LoadIconA, LoadCursorA
    };
    // An id has to match exactly, and a string name finds nothing even with both resources
    // present. A null instance looks only among the standard resources: IDC_ARROW loads with both
    // flags off, while the program's own id fails with both on.
    const Case cases[] = {
        {"program id", true, false, program, MAKEINTRESOURCE(id), true, false},
        {"with a cursor", true, true, program, MAKEINTRESOURCE(id), true, true},
        {"no icon", false, true, program, MAKEINTRESOURCE(id), false, true},
        {"other id", true, true, program, MAKEINTRESOURCE(id + 1), false, false},
        {"by name", true, true, program, "ICON", false, false},
        {"standard", false, false, nullptr, IDC_ARROW, true, true},
        {"standard other", true, true, nullptr, MAKEINTRESOURCE(id), false, false},
    };
    for (const Case& c : cases) {
        plat::test::Config().hasIconResource = c.hasIcon;
        plat::test::Config().hasCursorResource = c.hasCursor;
        EXPECT_EQ(LoadIconA(c.instance, c.name) != nullptr, c.icon) << c.what;
        EXPECT_EQ(LoadCursorA(c.instance, c.name) != nullptr, c.cursor) << c.what;
    }
    // The icon comparison below also needs hasIconResource, which the last row left on.
    plat::test::Config().hasCursorResource = true;
    EXPECT_NE(LoadCursorA(program, MAKEINTRESOURCE(id)), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_NE(LoadIconA(program, MAKEINTRESOURCE(id)), LoadIconA(nullptr, IDI_APPLICATION));
    // Loading the same standard cursor twice yields the same handle.
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), LoadCursorA(nullptr, IDC_ARROW));
}

} // namespace
