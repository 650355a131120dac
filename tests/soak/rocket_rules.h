// The rules every rocket follows, checked step by step from the rocket list: launches 31 to 90
// steps apart, each rocket rising 0.02 a step to its burst height (301 to 450 steps), spreading
// 31 steps, holding 30 and then removed, and never more than 17 alive.
#pragma once

#include "app/fireworks_app.h"

#include <string>
#include <vector>

struct RocketState {
    float y, x, z, burstHeight, spread, life;
};

// The rockets of a list, from its head, in order.
std::vector<RocketState> StatesOf(const Rocket* head);

class RocketRules {
public:
    // The rockets after the next step, in list order; returns what broke the rules, empty when
    // they held.
    std::string Step(const std::vector<RocketState>& rockets);

    int Steps() const { return m_step; }
    int Launches() const { return m_launches; }
    int Removals() const { return m_removals; }
    int MaxAlive() const { return m_maxAlive; }

private:
    struct Tracked {
        RocketState state;
        int rising = 0; // steps spent in each state so far
        int spreading = 0;
        int holding = 0;
    };
    std::string Update(Tracked& rocket, const RocketState& next) const;
    std::string Removal(const Tracked& rocket) const;
    std::string Launch(const RocketState& rocket) const;

    std::vector<Tracked> m_rockets;
    int m_step = 0;
    int m_lastLaunch = 0; // step of the last launch, 0 before the first
    int m_launches = 0;
    int m_removals = 0;
    int m_maxAlive = 0;
};
