#pragma once

#include "core/VzError.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// A command line the simulator cannot run with; the executable prints message() as one line
// and exits with status 2.
class SimUsageError : public VzError {
public:
    using VzError::VzError;
};

enum class SimEye { OD, OS };
enum class SimSpeed { Real, Fast };
enum class PatientKind { Normal, Glaucoma, Hemianopia, Depressed, File };

// "Inter" + digit sent in place of the status that follows the presentation-th "E".
struct InterEvent {
    int presentation = 0;
    int digit = 0;
    bool operator==(const InterEvent&) const = default;
};

// Rates in [0, 1] of each fault, per reply (line faults) or per command (instrument errors).
struct SimFaultRates {
    double split = 0, garble = 0, drop = 0;
    double oerr2 = 0, oerr3 = 0, oerr4 = 0, fcerr = 0;
    // A command frame that reaches the instrument damaged: echoed as received, not held.
    double discard = 0;

    double instrumentErrors() const { return oerr2 + oerr3 + oerr4 + fcerr; }
};

struct SimOptions {
    QString link;
    PatientKind patient = PatientKind::Normal;
    QString patientFile;
    int age = 50;
    SimEye eye = SimEye::OD;
    double fp = 0.03;
    double fn = 0.01;
    double fixationLoss = 0.03;
    std::optional<std::uint64_t> seed;
    std::vector<InterEvent> inter;
    SimFaultRates faults;
    SimSpeed speed = SimSpeed::Real;
    QString truthFile;
    QString logFile;
    bool exitAfterExam = false;
    bool reconnect = false;
    // Ends the simulator (status 3) at the first protocol violation.
    bool strict = false;
    // Repeats an unconfirmed echo after a silence; what a real instrument does there is not
    // known, so it is not done unless asked for.
    bool repeatEcho = false;
    // The patient sees exactly the stimuli at or below the true threshold: no false answers,
    // no fixation losses, no curve.
    bool deterministic = false;
    bool help = false;

    // The arguments after the program name, with --home already taken out. Raises
    // SimUsageError naming the offending option.
    static SimOptions Parse(const QStringList& arguments);
    static QString Usage();
};
