#pragma once

#include <QHash>
#include <optional>

// Turns the LED value of an "E" frame back into the stimulus level in dB with the same LED
// scales the workstation uses. A value the workstation's conversion gives for a whole level
// comes back as exactly that level; any other value is converted continuously.
class LedLookup {
public:
    LedLookup(int firstStage, int secondStage);

    // Empty when the LED is dark (the value 0 of a false-positive trial).
    std::optional<double> level(int frameValue) const;

private:
    int m_firstStage, m_secondStage;
    QHash<int, int> m_exact;
};
