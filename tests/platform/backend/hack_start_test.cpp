// The X screen-saver hacks' starts on the command line: which name a window, and which not.
#include "platform/backend/backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Passes whole command lines to ParseHackStart and compares its verdict, the root flag and the
// window id. A line is accepted only if the switch, in exact case with one or two dashes, and its
// value where it takes one, are all that follows the program name. So -root passes, while -root -s
// does not.
TEST(HackStart, OnlyTheWholeCommandLineOfAHackSwitchNamesAWindow) {
    struct Case {
        std::vector<const char*> argv;
        bool hack;
        bool root;
        const char* id;
    };
    const Case cases[] = {
        {{"fireworks", "-root"}, true, true, nullptr},
        {{"fireworks", "--root"}, true, true, nullptr},
        {{"fireworks", "-window-id", "0x2a"}, true, false, "0x2a"},
        {{"fireworks", "--window-id", "42"}, true, false, "42"},
        {{"fireworks", "-window-id", ""}, true, false, ""},
        {{"fireworks"}, false, false, nullptr},
        {{"fireworks", "/s"}, false, false, nullptr},
        {{"fireworks", "-s"}, false, false, nullptr},
        {{"fireworks", "root"}, false, false, nullptr},
        {{"fireworks", "/root"}, false, false, nullptr},
        {{"fireworks", "---root"}, false, false, nullptr},
        {{"fireworks", "-Root"}, false, false, nullptr},
        {{"fireworks", "-root", "-s"}, false, false, nullptr},
        {{"fireworks", "-window-id"}, false, false, nullptr},
        {{"fireworks", "-window-id", "1", "2"}, false, false, nullptr},
        {{"fireworks", "-windowid", "1"}, false, false, nullptr},
        {{"fireworks", "-window-id=1"}, false, false, nullptr},
        {{"fireworks", "-"}, false, false, nullptr},
        {{"fireworks", nullptr}, false, false, nullptr},
    };
    for (const Case& c : cases) {
        // ParseHackStart takes mutable argument pointers, so the literals are cast.
        std::vector<char*> argv;
        std::string text;
        for (const char* arg : c.argv) {
            // A null argument is a case too, and a std::string cannot be built from it.
            argv.push_back(const_cast<char*>(arg));
            text += std::string(arg ? arg : "(null)") + " ";
        }
        // Fresh for each case, so no earlier result shows through.
        plat::StartWindow window;
        EXPECT_EQ(plat::ParseHackStart(static_cast<int>(argv.size()), argv.data(), &window), c.hack)
            << text;
        EXPECT_EQ(window.root, c.root) << text;
        // Keeps an empty id, which is accepted, apart from no id.
        EXPECT_EQ(window.id ? std::string(window.id) : "(none)", c.id ? c.id : "(none)") << text;
    }
}

} // namespace
