#pragma once

// The order in which a phase presents its points: the four seed points first where the program
// has them, then the centre, the mid zone and the periphery drawn at random in their proportions;
// while the seeds and the first 35 % of thresholds are being found, the walk stays inside those
// windows. It also marks the points determined again for the short-term fluctuation.

#include "engine/RunRandom.h"
#include "engine/UConstantes.h"

#include <vector>

class TBIniSettings;

class PresentationOrder {
public:
    PresentationOrder(TEstadoExame& state, const TBIniSettings& settings, RunRandom& random)
        : m_state(state), m_settings(settings), m_random(random) {}

    // Fills the state's order for a new phase and marks the re-determined points (and the
    // expected number of thresholds).
    void Build();
    // Moves along the order to the next unfinished point (the state's pontoAtual); false when
    // the phase has ended instead. Ends the seed phase when its four thresholds are found.
    bool Advance();

    // The four seed points of the state's program, or none.
    std::vector<int> SeedPoints() const;
    // The re-determined points of a program (eye matters for Central 24).
    static std::vector<int> RedeterminedPoints(int programa, int olho);

private:
    void placeSeeds(std::vector<bool>& placed, int& next);
    void placeZones(std::vector<bool>& placed, int next);
    void markRedeterminations();
    bool anyUnfinishedPoint() const;

    TEstadoExame& m_state;
    const TBIniSettings& m_settings;
    RunRandom& m_random;
};
