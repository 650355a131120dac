// The gate of every platform operation: call counts, failure injection and the trace.
#include "tests/support/platform_fixture.h"

#include "platform/core/calls.h"

namespace {

using CallsTest = PlatformTest;

// Enter checks its format against the argument types at compile time, as printf's are.
template <class... Args> consteval bool Takes(const char* format) {
    // Takes is consteval, so the asserts below settle during compilation and a wrong answer from
    // Matches stops the build before a test can run.
    return plat::gate::TraceFormat<Args...>::Matches(format);
}
// A null format goes with an empty argument list, and %% prints a percent sign without using up an
// argument.
static_assert(Takes<>(nullptr) && Takes<>("none") && Takes<>("100%%"));
static_assert(Takes<int, const char*>("%d, %s") && Takes<unsigned>("%#x"));
static_assert(Takes<unsigned long long>("%#llx") && Takes<DWORD>("0x%08X"));
static_assert(Takes<void*, float, double>("%p %g %5.2f") && Takes<bool, char>("%d %c"));
// The number of conversions must equal the number of arguments in both directions: an argument
// without a format, a conversion without an argument and a second int left over are all refused.
static_assert(!Takes<int>(nullptr) && !Takes<>("%d") && !Takes<int, int>("%d"));
static_assert(!Takes<int>("%s") && !Takes<double>("%d") && !Takes<void*>("%u"));
// Size counts as well as kind: a 64-bit value under %u would be read short, and an int under %llx
// would be read past its end.
static_assert(!Takes<unsigned long long>("%u") && !Takes<int>("%llx"));

// Element i holds what plat::Enter returned for call i + 1, where true means that the call is to
// fail. Tests that need the calls but not the outcome drop the result.
std::vector<bool> Enter(const char* op, int times) {
    std::vector<bool> failed;
    for (int i = 0; i < times; ++i)
        failed.push_back(plat::Enter(op));
    return failed;
}

TEST_F(CallsTest, NthCallFailsOnce) {
    struct Case {
        int nth;
        bool persistent;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {1, false, {true, false, false, false}},
        {3, false, {false, false, true, false}},
        {2, true, {false, true, true, true}},
        {0, false, {true, false, false, false}}, // counted as the next call
    };
    for (const Case& c : cases) {
        // Clearing drops the failure but leaves the call counts. The second case therefore starts
        // after four counted calls, and its nth of 3 hits the seventh call overall: nth is counted
        // from FailCall, not from the first call ever made.
        plat::test::ClearFailures();
        plat::test::FailCall("Test::Op", c.nth, c.persistent);
        EXPECT_EQ(Enter("Test::Op", 4), c.expected) << "nth " << c.nth << " " << c.persistent;
    }
}

TEST_F(CallsTest, FailuresConcernTheirOwnOperationOnly) {
    // Both failures are pending at once. The calls of Test::C must neither fail nor use up the
    // count of either, so Test::A still fails on its own second call.
    plat::test::FailCall("Test::A", 2);
    plat::test::FailCall("Test::B", 1);
    EXPECT_EQ(Enter("Test::C", 2), (std::vector<bool>{false, false}));
    EXPECT_EQ(Enter("Test::A", 3), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Enter("Test::B", 2), (std::vector<bool>{true, false}));
}

TEST_F(CallsTest, ClearFailuresAndResetDropEveryFailure) {
    // The failure is persistent so that, had it survived, both calls after it would show it.
    plat::test::FailCall("Test::Op", 1, true);
    plat::test::ClearFailures();
    EXPECT_EQ(Enter("Test::Op", 2), (std::vector<bool>{false, false}));
    plat::test::FailCall("Test::Op", 1, true);
    plat::test::Reset();
    EXPECT_EQ(Enter("Test::Op", 2), (std::vector<bool>{false, false}));
}

TEST_F(CallsTest, CountsInFirstCallOrder) {
    Enter("Test::B", 2);
    Enter("Test::A", 1);
    Enter("Test::B", 1);
    using Counts = std::vector<std::pair<std::string, int>>;
    // Test::B leads because it was called first. Its later call adds to the entry it has, giving 2
    // + 1 = 3, instead of opening a new one after Test::A.
    EXPECT_EQ(plat::test::CallCounts(), (Counts{{"Test::B", 3}, {"Test::A", 1}}));
    plat::test::Reset();
    EXPECT_TRUE(plat::test::CallCounts().empty());
}

TEST_F(CallsTest, OneNameAtTwoAddressesIsOneOperation) {
    const std::string copy = "Test::Op"; // the same text as the literal, elsewhere
    plat::Enter("Test::Op");
    plat::Enter(copy.c_str());
    plat::Enter("Test::Other");
    plat::Enter(copy.c_str());
    using Counts = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(plat::test::CallCounts(), (Counts{{"Test::Op", 3}, {"Test::Other", 1}}));
    // Counting starts here, so the three earlier calls do not matter. The call through the copy is
    // the first and the one through the literal the second, which fails although the two pointers
    // differ.
    plat::test::FailCall("Test::Op", 2);
    EXPECT_FALSE(plat::Enter(copy.c_str()));
    EXPECT_TRUE(plat::Enter("Test::Op"));
}

TEST_F(CallsTest, CountsSurviveTheCounterTableGrowing) {
    // More names than the first tables hold, each at an address of its own, called in turns.
    constexpr size_t kNames = 1000;
    // The names are all built before the first call, because a growing vector moves its strings
    // and the characters of short ones can move with them.
    std::vector<std::string> names;
    for (size_t i = 0; i < kNames; ++i)
        names.push_back("Test::Op" + std::to_string(i));
    // Name i is called in rounds 0 to i % 3, so i % 3 + 1 times: name 4 has remainder 1 and is
    // called in rounds 0 and 1. Round 0 calls every name in order, which is why counts[i] belongs
    // to names[i].
    for (size_t round = 0; round < 3; ++round)
        for (size_t i = 0; i < kNames; ++i)
            if (i % 3 >= round)
                plat::Enter(names[i].c_str());
    std::vector<std::pair<std::string, int>> counts = plat::test::CallCounts();
    ASSERT_EQ(counts.size(), kNames);
    for (size_t i = 0; i < kNames; ++i)
        EXPECT_EQ(counts[i], std::make_pair(names[i], static_cast<int>(i % 3) + 1));
}

TEST_F(CallsTest, CallsCountAlikeWhetherWatchedOrNot) {
    plat::Enter("Test::Op");
    plat::test::StartTrace();
    plat::Enter("Test::Op", "%d", 1);
    plat::test::StopTrace();
    plat::test::FailCall("Test::Other", 5); // watched from here on, though not traced
    plat::Enter("Test::Op", "%d", 2);
    plat::test::ClearFailures();
    plat::Enter("Test::Op", "%d", 3);
    using Counts = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(plat::test::CallCounts(), (Counts{{"Test::Op", 4}}));
    std::vector<plat::test::TraceEntry> trace = plat::test::TakeTrace();
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].args, "1");
}

TEST_F(CallsTest, TracingTellsWhetherArgumentsAreRecorded) {
    EXPECT_FALSE(plat::Tracing());
    plat::test::StartTrace();
    EXPECT_TRUE(plat::Tracing());
    plat::test::StopTrace();
    EXPECT_FALSE(plat::Tracing());
    plat::test::StartTrace();
    // Reset comes while a trace is running, so that there is something for it to switch off.
    plat::test::Reset();
    EXPECT_FALSE(plat::Tracing()) << "a fresh machine does not trace";
}

TEST_F(CallsTest, FailedCallsAreCountedAndTraced) {
    plat::test::StartTrace();
    // With the further arguments left out, the very next call fails.
    plat::test::FailCall("Test::Op");
    EXPECT_TRUE(plat::Enter("Test::Op", "%d", 1));
    EXPECT_EQ(plat::test::CallCounts().at(0).second, 1);
    EXPECT_EQ(plat::test::TraceOf("Test::Op").size(), 1u);
}

TEST_F(CallsTest, TraceRecordsWhileStartedAndTakesOnce) {
    plat::Enter("Test::Before", "%d", 0);
    plat::test::StartTrace();
    plat::Enter("Test::A", "%d, %s", 5, "x");
    plat::Enter("Test::B");
    plat::Enter("Test::A", "%#x", 255u);
    plat::test::StopTrace();
    plat::Enter("Test::After", "%d", 0);

    // TraceOf must leave the entries in place, since TakeTrace below still expects all three.
    // Taking first would leave nothing to filter.
    std::vector<plat::test::TraceEntry> onlyA = plat::test::TraceOf("Test::A");
    ASSERT_EQ(onlyA.size(), 2u);
    EXPECT_EQ(onlyA[0].args, "5, x");
    EXPECT_EQ(onlyA[1].args, "0xff");

    std::vector<std::string> ops, args;
    for (const auto& e : plat::test::TakeTrace()) {
        ops.push_back(e.op);
        args.push_back(e.args);
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"Test::A", "Test::B", "Test::A"}));
    // A call without a format is still traced, with empty arguments.
    EXPECT_EQ(args, (std::vector<std::string>{"5, x", "", "0xff"}));
    EXPECT_TRUE(plat::test::TakeTrace().empty()) << "taken once";
}

TEST_F(CallsTest, LongArgumentsAreCutNotOverrun) {
    plat::test::StartTrace();
    std::string huge(2000, 'z');
    plat::Enter("Test::Long", "%s", huge.c_str());
    std::vector<plat::test::TraceEntry> trace = plat::test::TakeTrace();
    ASSERT_EQ(trace.size(), 1u);
    // The bounds leave the exact limit open: the text must keep more than 100 characters yet lose
    // some of the 2000.
    EXPECT_GT(trace[0].args.size(), 100u);
    EXPECT_LT(trace[0].args.size(), huge.size());
    // Every character kept comes from the argument, so neither a mark for the cut nor stray bytes
    // may follow.
    EXPECT_EQ(trace[0].args.find_first_not_of('z'), std::string::npos);
}

TEST_F(CallsTest, StrPrintsNullIdsAndText) {
    EXPECT_EQ(plat::Str(nullptr), "(null)");
    // Win32 passes small integer ids in string pointers. Such a value has to be printed as a
    // number, because reading through address 101 would crash.
    EXPECT_EQ(plat::Str(reinterpret_cast<const char*>(uintptr_t{101})), "#101");
    EXPECT_EQ(plat::Str("D3DIM"), "\"D3DIM\"");
}

} // namespace
