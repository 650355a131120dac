// A display that takes the connection and never answers: the programs that open it end with
// 1 and one line a few seconds later instead of waiting for ever. Needs no X server.
#include "x_session.h"

#include <gtest/gtest.h>

namespace {

using namespace e2e;

struct SilentCase {
    const char* name;
    XSession::Silent where;
    std::vector<std::string> argv;
    const char* program; // as it names itself
};

void PrintTo(const SilentCase& c, std::ostream* out) {
    *out << c.name;
}

class SilentDisplayTest : public testing::TestWithParam<SilentCase> {};

TEST_P(SilentDisplayTest, TheProgramEndsWithOneAndSaysSo) {
    const SilentCase& c = GetParam();
    XSession x;
    std::string why;
    ASSERT_TRUE(x.StartSilent(c.where, &why)) << why;
    const pid_t pid = x.Spawn(c.argv);
    ASSERT_GT(pid, 0);
    // Beyond the few seconds the programs give a display: a hang, not a slow machine.
    EXPECT_EQ(x.WaitExit(pid, kPatience), 1) << "it waits for the display: " << x.ErrorOutput(pid);
    EXPECT_EQ(x.ErrorOutput(pid),
              std::string(c.program) + ": the display " + x.Display() + " does not answer\n");
}

INSTANTIATE_TEST_SUITE_P(
    Programs, SilentDisplayTest,
    testing::Values(
        SilentCase{"SaverOnALocalSocket", XSession::Silent::Local, {FIREWORKS, "/s"}, "fireworks"},
        SilentCase{"SaverOnTheNetwork", XSession::Silent::Network, {FIREWORKS, "/s"}, "fireworks"},
        SilentCase{"Probe", XSession::Silent::Local, {DISPLAY_PROBE}, "display-probe"}),
    [](const testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.name); });

} // namespace
