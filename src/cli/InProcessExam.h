#pragma once

#include "cli/ExamSession.h"
#include "engine/MemoryPort.h"
#include "sim/SimPortPeer.h"
#include "sim/SimSession.h"

// An exam against the simulated patient in this same process: no pseudo-terminal, no waiting.
// The demo history, the benchmarks and the accuracy checks run their exams this way.
class InProcessExam {
public:
    // The instrument of the application folder with the options' patient. Raises what
    // SimSession raises.
    InProcessExam(const SimOptions& options, std::uint64_t seed);

    // The run's random draws use the same seed as the patient's answers.
    std::unique_ptr<ExamSession> Run(const TBIniSettings& settings, const NewExam& exam,
                                     IndexCalculator* indices,
                                     HeadlessExamScreen::QuestionObserver messages = {});

    // A patient of that kind and age, one eye tested, who answers as most patients do: 3 %
    // false positives, 1 % false negatives, 3 % fixation losses.
    static SimOptions Patient(PatientKind kind, int age, bool leftEye);

    // What the simulated patient's field really is at a position, in dB.
    double TrueThreshold(double x, double y) const;
    // The protocol violations the instrument saw so far (none, when all is well).
    const QStringList& Violations() const { return m_session.violations(); }

private:
    MemoryPort m_port;
    SimSession m_session;
    SimPortPeer m_peer;
    std::uint64_t m_seed;
};
