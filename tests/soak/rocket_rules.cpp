// The rocket rules, with the simulation's own single-precision arithmetic.
#include "tests/soak/rocket_rules.h"

#include <algorithm>
#include <sstream>

namespace {

// Predicts each rocket's next state from its last one and puts every difference into words.
// StatesOf copies the linked list; Step pairs that copy with the rockets tracked from the step
// before and passes each to Update, Removal or Launch. The predictions are compared with exact
// equality, so they must use the same float operations as the simulation. Step has to see each
// step from the first on, because launch gaps and phase lengths are counted in calls.
const float kStartHeight = -6.0f;
const float kRisePerStep = 0.02f;
const float kSpreadPerStep = 0.02f;
// Thirty additions of 0.02f end just short of this, which is why the spreading phase takes 31
// steps.
const double kFullSpread = 0.6;
const float kHoldSteps = 30.0f;
// Climbing from -6 to a burst height between 0 and 3 is 6 to 9 units, or about 300 to 450 steps of
// 0.02. The launch step is included in the count.
const int kMinRising = 301, kMaxRising = 450;
const int kSpreadingSteps = 31;
const int kHoldingSteps = 30;
const int kMinLaunchGap = 31, kMaxLaunchGap = 90;
// A rocket appears in at most 450 + 31 + 29 = 510 lists. With launches 31 steps apart, the 17th
// comes 16 * 31 = 496 steps after the first, which is still there; the 18th would come after 527.
const int kMaxAlive = 17;

// Position and burst height stay fixed during a flight, so together they serve as the rocket's
// identity. A change in one of them shows up as a removal.
bool SameRocket(const RocketState& a, const RocketState& b) {
    return a.x == b.x && a.z == b.z && a.burstHeight == b.burstHeight;
}

// The climb is clamped to the burst height, so this turns false exactly when y reaches it.
bool Rising(const RocketState& r) {
    return r.y < r.burstHeight;
}
bool Spreading(const RocketState& r) {
    return !Rising(r) && r.spread < kFullSpread;
}

std::string Describe(const RocketState& r) {
    std::ostringstream text;
    // Nine significant digits tell any two different floats apart, so a mismatch in the last bit
    // is still visible in the report.
    text.precision(9);
    text << "(y " << r.y << ", x " << r.x << ", z " << r.z << ", burst " << r.burstHeight
         << ", spread " << r.spread << ", life " << r.life << ")";
    return text.str();
}

std::string Expect(const char* what, float expected, float actual) {
    if (expected == actual)
        return "";
    std::ostringstream text;
    text.precision(9);
    text << what << " " << actual << ", expected " << expected;
    return text.str();
}

} // namespace

std::vector<RocketState> StatesOf(const Rocket* head) {
    std::vector<RocketState> states;
    // List order is kept because Step relies on it for matching; a null head gives an empty
    // vector.
    for (const Rocket* r = head; r; r = r->next)
        states.push_back({r->y, r->x, r->z, r->burstHeight, r->spread, r->life});
    return states;
}

// Chooses the phase from the previous state, checks the values that change and those that must
// not, and counts the step for that phase.
std::string RocketRules::Update(Tracked& rocket, const RocketState& next) const {
    const RocketState& was = rocket.state;
    std::string problem;
    if (Rising(was)) {
        float y = was.y + kRisePerStep;
        if (y > was.burstHeight)
            y = was.burstHeight;
        problem = Expect("y", y, next.y) + Expect("spread", was.spread, next.spread) +
                  Expect("life", was.life, next.life);
        ++rocket.rising;
    } else if (Spreading(was)) {
        // The length of the climb is known once the first spreading step arrives, so it is checked
        // there and not again.
        if (rocket.spreading == 0 && (rocket.rising < kMinRising || rocket.rising > kMaxRising))
            problem = "rose " + std::to_string(rocket.rising) + " steps";
        problem += Expect("spread", was.spread + kSpreadPerStep, next.spread) +
                   Expect("y", was.y, next.y) + Expect("life", was.life, next.life);
        ++rocket.spreading;
    } else {
        // In the same way, the first holding step checks how long the spreading lasted.
        if (rocket.holding == 0 && rocket.spreading != kSpreadingSteps)
            problem = "spread " + std::to_string(rocket.spreading) + " steps";
        problem += Expect("life", was.life - 1.0f, next.life) + Expect("y", was.y, next.y) +
                   Expect("spread", was.spread, next.spread);
        // Life starts at 30 and loses 1 per holding step, so it is 1 after 29 of them; the next
        // step must remove the rocket, not list it at 0.
        if (next.life <= 0.0f)
            problem += "still alive with life " + std::to_string(next.life);
        ++rocket.holding;
    }
    if (!problem.empty())
        problem = Describe(was) + " became " + Describe(next) + ": " + problem;
    // "was" refers to this same state, so the report has to be built before the assignment. Taking
    // over the new values even after a fault keeps it from being reported again on later steps.
    rocket.state = next;
    return problem;
}

std::string RocketRules::Removal(const Tracked& rocket) const {
    const RocketState& r = rocket.state;
    if (Rising(r) || Spreading(r) || r.life - 1.0f > 0.0f)
        return Describe(r) + " removed before its last holding step";
    // The step that removes the rocket is a holding step that Update doesn't see, hence 29 counted
    // plus 1.
    if (rocket.holding + 1 != kHoldingSteps)
        return Describe(r) + " removed after holding " + std::to_string(rocket.holding + 1) +
               " steps";
    return "";
}

std::string RocketRules::Launch(const RocketState& r) const {
    std::string problem;
    // The first launch must fall on step 1; later ones are measured from the launch before.
    if (m_lastLaunch == 0
            ? m_step != 1
            : m_step - m_lastLaunch < kMinLaunchGap || m_step - m_lastLaunch > kMaxLaunchGap)
        problem = "launched " + std::to_string(m_step - m_lastLaunch) + " steps after the last; ";
    // Launched and updated once in the same step.
    if (r.y != kStartHeight + kRisePerStep || r.spread != 0.0f || r.life != kHoldSteps ||
        !(r.burstHeight >= 0.0f && r.burstHeight < 3.0f) || !(r.x >= -3.0f && r.x < 3.0f) ||
        !(r.z >= -5.0f && r.z < 5.0f))
        problem += "launched as " + Describe(r);
    return problem;
}

std::string RocketRules::Step(const std::vector<RocketState>& rockets) {
    ++m_step;
    std::vector<std::string> problems;
    auto note = [&](const std::string& problem) {
        if (!problem.empty())
            problems.push_back(problem);
    };
    std::vector<Tracked> next;
    size_t j = 0;
    for (Tracked& rocket : m_rockets) {
        // Both sequences run in launch order, with new rockets at the end. If A, B, C were tracked
        // and the list is now B, C, D, then A finds no match and counts as removed, B and C are
        // updated, and D is left over as a launch.
        if (j < rockets.size() && SameRocket(rocket.state, rockets[j])) {
            note(Update(rocket, rockets[j++]));
            next.push_back(rocket);
        } else {
            note(Removal(rocket));
            ++m_removals;
        }
    }
    if (rockets.size() - j > 1)
        note(std::to_string(rockets.size() - j) + " rockets launched in one step");
    for (; j < rockets.size(); ++j) {
        note(Launch(rockets[j]));
        // Set inside the loop, so a second launch in the same step is measured as a gap of 0 and
        // reported.
        m_lastLaunch = m_step;
        ++m_launches;
        Tracked launched;
        launched.state = rockets[j];
        // A new rocket has already risen once when it first appears in the list.
        launched.rising = 1;
        next.push_back(launched);
    }
    // Checked after the launches above, so a launch in this very step ends the wait. An overdue
    // launch is reported on each step until it comes.
    if (m_lastLaunch == 0 || m_step - m_lastLaunch > kMaxLaunchGap)
        note("no launch for " + std::to_string(m_step - m_lastLaunch) + " steps");
    m_rockets = std::move(next);
    m_maxAlive = std::max(m_maxAlive, static_cast<int>(m_rockets.size()));
    if (static_cast<int>(m_rockets.size()) > kMaxAlive)
        note(std::to_string(m_rockets.size()) + " rockets alive");

    std::string text;
    for (const std::string& problem : problems)
        text += (text.empty() ? "step " + std::to_string(m_step) + ": " : "; ") + problem;
    return text;
}
