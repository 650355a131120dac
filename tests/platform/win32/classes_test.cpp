// Window classes: one registration per name, refused registrations, unregistering.
#include "tests/platform/win32/win32_fixture.h"

namespace {

using ClassTest = Win32Test;

// Fields not set here stay zero, so the record has a null instance, no icon and no background.
WNDCLASSA ClassNamed(const char* name, WNDPROC proc = LoggingProc) {
    WNDCLASSA c{};
    c.lpfnWndProc = proc;
    c.lpszClassName = name;
    return c;
}

TEST_F(ClassTest, SecondRegistrationOfANameFailsWhateverItsCase) {
    WNDCLASSA first = ClassNamed("Frame");
    WNDCLASSA again = ClassNamed("Frame");
    // Differs from the first only in case, and must be refused as the same name.
    WNDCLASSA upper = ClassNamed("FRAME");
    ATOM atom = RegisterClassA(&first);
    EXPECT_NE(atom, 0);
    EXPECT_EQ(RegisterClassA(&again), 0);
    EXPECT_EQ(RegisterClassA(&upper), 0);
    // The class of the fixture and this one are distinct atoms.
    WNDCLASSA other = ClassNamed("Other");
    ATOM otherAtom = RegisterClassA(&other);
    EXPECT_NE(otherAtom, 0);
    EXPECT_NE(otherAtom, atom);
}

TEST_F(ClassTest, RefusesIncompleteRecords) {
    struct Case {
        const char* what;
        WNDCLASSA record;
    };
    // MAKEINTRESOURCE(7) is a number in the place of a pointer. It has to be recognised before
    // anything reads it as text.
    const Case cases[] = {
        {"null name", ClassNamed(nullptr)},
        {"empty name", ClassNamed("")},
        {"integer name", ClassNamed(MAKEINTRESOURCE(7))},
        {"no procedure", ClassNamed("no proc", nullptr)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegisterClassA(&c.record), 0) << c.what;
    EXPECT_EQ(RegisterClassA(nullptr), 0);
}

TEST_F(ClassTest, UnregisterWaitsForTheLastWindowOfTheClass) {
    HWND hwnd = Open();
    ASSERT_NE(hwnd, nullptr);
    // Refused while a window of the class lives. Once that window is destroyed the same call
    // succeeds, and a further one fails because the name is no longer registered.
    EXPECT_FALSE(UnregisterClassA(kClass, ProgramInstance()));
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassA(kClass, ProgramInstance()));
    EXPECT_FALSE(UnregisterClassA(kClass, ProgramInstance()));
    EXPECT_EQ(Open(), nullptr) << "the class is gone";
    // After unregistering, the name is free to be taken again.
    WNDCLASSA again = ClassNamed(kClass);
    EXPECT_NE(RegisterClassA(&again), 0);
}

TEST_F(ClassTest, WindowsNameTheirClassByNameInAnyCaseOrByAtom) {
    WNDCLASSA c = ClassNamed("Atom Class");
    ATOM atom = RegisterClassA(&c);
    // The atom travels as a small integer in the pointer, so this entry is not a string and must
    // not be printed as one directly.
    const char* names[] = {"Atom Class", "atom class", MAKEINTRESOURCE(atom)};
    for (const char* name : names) {
        HWND hwnd = CreateWindowExA(0, name, "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    nullptr);
        EXPECT_NE(hwnd, nullptr) << plat::Str(name);
        DestroyWindow(hwnd);
    }
    EXPECT_EQ(CreateWindowExA(0, "no such class", "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
}

TEST_F(ClassTest, FailedRegistrationLeavesNoClass) {
    plat::test::FailCall("RegisterClassA");
    WNDCLASSA c = ClassNamed("Later");
    EXPECT_EQ(RegisterClassA(&c), 0);
    // The injected failure covers one call. Had that call left the class behind, this one would be
    // refused as a duplicate.
    EXPECT_NE(RegisterClassA(&c), 0);
}

TEST_F(ClassTest, ResetForgetsEveryClass) {
    plat::test::Reset();
    // The class registered by the fixture is gone as well, so no window can be opened until it is
    // registered again.
    EXPECT_EQ(Open(), nullptr);
    WNDCLASSA c = ClassNamed(kClass);
    EXPECT_NE(RegisterClassA(&c), 0);
}

} // namespace
