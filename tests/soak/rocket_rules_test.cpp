// The rocket rules hold for the saver's own steps, and each kind of fault breaks them.
#include "tests/soak/rocket_rules.h"
#include "tests/support/platform_fixture.h"

#include <cstdlib>
#include <functional>

namespace {

// The saver's simulation alone: steps without a display.
class SimulationTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // A fixed seed gives each run the same rand() sequence, so a failure can be repeated.
        srand(4242);
        app.m_particleMesh = new qelMeshData;
    }

    FireworksApp app;
    // Each test gets a fresh fixture, so app and rules both start before step 1, as the rule for
    // the first launch requires.
    RocketRules rules;
};

TEST_F(SimulationTest, SaverStepsKeepTheRules) {
    for (int step = 1; step <= 3000; ++step) {
        app.FrameMove();
        const std::string problem = rules.Step(StatesOf(app.m_rockets));
        ASSERT_TRUE(problem.empty()) << problem;
    }
    // With the longest gap of 90, launches fall on steps 1, 91, 181 and so on, which makes 34 in
    // 3000 steps.
    EXPECT_GT(rules.Launches(), 30);
    // The longest flight is over 510 steps after its launch, so at least the 28 launches up to
    // step 2490 have ended.
    EXPECT_GT(rules.Removals(), 20);
    // Even the shortest flight appears in 301 + 31 + 29 = 361 lists, and launches 90 steps apart
    // put a fifth rocket in the last of them.
    EXPECT_GE(rules.MaxAlive(), 5);
}

struct FaultCase {
    const char* name;
    // Changes the rockets when it applies to them; false leaves them for a later step.
    std::function<bool(std::vector<RocketState>&)> apply;
    const char* expected; // part of the report
};

class RuleFaultTest : public SimulationTest, public ::testing::WithParamInterface<FaultCase> {};

// Runs the real simulation and alters one snapshot on its way to the rules; the app's own rockets
// stay as they are.
TEST_P(RuleFaultTest, IsReported) {
    const FaultCase& c = GetParam();
    for (int step = 1; step <= 3000; ++step) {
        app.FrameMove();
        std::vector<RocketState> rockets = StatesOf(app.m_rockets);
        // By step 100 rockets are in flight. The test on the left keeps apply from being called,
        // and so from changing anything, before then.
        const bool applied = step > 100 && c.apply(rockets);
        const std::string problem = rules.Step(rockets);
        if (!applied) {
            // Steps before the fault must pass, so that the report can be put down to the fault.
            ASSERT_TRUE(problem.empty()) << problem;
            continue;
        }
        EXPECT_NE(problem.find(c.expected), std::string::npos)
            << "expected a report of \"" << c.expected << "\", got: " << problem;
        // The rules now track the altered state, so later steps would report differences of their
        // own.
        return;
    }
    FAIL() << "the fault never applied";
}

// Repeats the phase tests of rocket_rules.cpp, which are local to that file; the two must agree or
// a fault lands in the wrong phase.
bool Rising(const RocketState& r) {
    return r.y < r.burstHeight;
}
bool Spreading(const RocketState& r) {
    return !Rising(r) && r.spread < 0.6;
}

// Applies change to the first rocket that matches.
std::function<bool(std::vector<RocketState>&)> First(std::function<bool(const RocketState&)> match,
                                                     std::function<void(RocketState&)> change) {
    // Captured by value, because the returned function outlives the parameters of First.
    return [=](std::vector<RocketState>& rockets) {
        for (RocketState& r : rockets)
            if (match(r)) {
                change(r);
                return true;
            }
        return false;
    };
}

// The holding fault finds no rocket until one has risen for at least 301 steps and spread for 31,
// so it waits well past step 100.
INSTANTIATE_TEST_SUITE_P(
    Faults, RuleFaultTest,
    ::testing::Values(
        FaultCase{"RisesTooFast", First(Rising, [](RocketState& r) { r.y += 0.01f; }), "y "},
        FaultCase{"SpreadsTooFast", First(Spreading, [](RocketState& r) { r.spread += 0.02f; }),
                  "spread "},
        FaultCase{"HoldsTooLong",
                  First([](const RocketState& r) { return !Rising(r) && !Spreading(r); },
                        [](RocketState& r) { r.life += 1.0f; }),
                  "life "},
        FaultCase{"RemovedEarly",
                  [](std::vector<RocketState>& rockets) {
                      if (rockets.empty())
                          return false;
                      // At step 101 the first rocket is still climbing, since a climb takes at
                      // least 301 steps.
                      rockets.erase(rockets.begin());
                      return true;
                  },
                  "removed before its last holding step"},
        FaultCase{"LaunchedTooSoon",
                  [](std::vector<RocketState>& rockets) {
                      // The values of a rocket right after its launch step: -6 + 0.02 high, no
                      // spread yet and full life.
                      rockets.push_back({-5.98f, 1.0f, 1.0f, 1.0f, 0.0f, 30.0f});
                      return true;
                  },
                  "steps after the last"},
        FaultCase{
            "EighteenAlive",
            [](std::vector<RocketState>& rockets) {
                // The list size serves as z, which gives each added rocket its own identity. The
                // report will hold launch faults as well; the test looks for the count among them.
                while (rockets.size() < 18)
                    rockets.push_back({-5.98f, 2.0f, float(rockets.size()), 1.0f, 0.0f, 30.0f});
                return true;
            },
            "18 rockets alive"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
