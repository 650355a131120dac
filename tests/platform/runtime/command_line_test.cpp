// The argument string that the program entry hands to WinMain.
#include "platform/runtime/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CommandLineTest, JoinsTheArgumentsAfterTheProgramName) {
    struct Case {
        std::vector<const char*> argv;
        std::string expected;
    };
    // Arguments are joined by one space. One that is empty or holds a space is put in quotes, so
    // that it still reads as a single argument, and a null entry counts as an empty one.
    const Case cases[] = {
        {{"fireworks"}, ""},
        {{"fireworks", "/s"}, "/s"},
        {{"fireworks", "/S"}, "/S"},
        {{"fireworks", "-s"}, "-s"},
        {{"fireworks", "/p", "1234"}, "/p 1234"},
        {{"fireworks", "/c:5678"}, "/c:5678"},
        {{"fireworks", "with space"}, "\"with space\""},
        {{"fireworks", ""}, "\"\""},
        {{"fireworks", "", "/s"}, "\"\" /s"},
        {{"fireworks", nullptr}, "\"\""},
        {{"fireworks", "a", "b c", "d"}, "a \"b c\" d"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        // The builder takes a char** as main does, so the const of the literals is cast away here;
        // they must still not be written to.
        for (const char* arg : c.argv)
            argv.push_back(const_cast<char*>(arg));
        EXPECT_EQ(plat::BuildCommandLine(static_cast<int>(argv.size()), argv.data()), c.expected)
            << "arguments: " << argv.size();
    }
}

TEST(CommandLineTest, NoArgumentVectorAtAll) {
    // With a count of zero the null vector must not be read, not even for the program name.
    EXPECT_EQ(plat::BuildCommandLine(0, nullptr), "");
}

} // namespace
