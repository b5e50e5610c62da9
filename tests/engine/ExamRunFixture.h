#pragma once

#include "RunFixture.h"
#include "core/Convert.h"

// A patient who sees a point's stimulus up to its threshold (5 dB at every fourth point, 20 to
// 30 dB elsewhere), never sees the blind spot or a dark stimulus, and always sees a
// false-negative check.
class RunTest : public RunHarness {
public:
    RunTest() {
        instrument.answer = [this](const Shown& s) { return patient(s); };
    }

    int patient(const Shown& s) const {
        switch (s.kind) {
        case PresentationKind::BlindSpot:
        case PresentationKind::FalsePositive:
            return 1;
        case PresentationKind::FalseNegative:
            return 2;
        case PresentationKind::Ordinary:
            break;
        }
        return state.pontos[std::size_t(s.ponto)].nivel <= truth(s.ponto) ? 2 : 1;
    }
    static int truth(int ponto) { return ponto % 4 == 0 ? 5 : 20 + ponto % 11; }

    int led(int nivel) const {
        return LedValue(nivel, StrToInt(settings.GetFirstStage()),
                        StrToInt(settings.GetSecondStage()));
    }
    bool sent(const QString& frame) const { return instrument.received.contains(frame); }
};
