#pragma once

#include "cli/HeadlessExam.h"
#include "engine/DeviceLink.h"
#include "engine/UConstantes.h"
#include "exam/TDataObject.h"

#include <memory>

class IndexCalculator;
class SerialPort;
class TBIniSettings;
class TDMVovaveruze;
struct NewExam;

// One exam from the command line: prepared as the new-exam dialog does, run without a window
// on a port, and saved as the exam window saves when it ends.
struct ExamSession {
    TEstadoExame state;
    TDataObject dados;
    HeadlessExam::Outcome outcome = HeadlessExam::Outcome::Failed;
    QString error;  // why it failed
    int examId = 0; // once saved

    struct Options {
        std::uint64_t seed = 0;
        int cancelAfter = 0;
        DeviceLink::Pacing pacing;
        // Told of the run's messages and questions, with the answers given.
        HeadlessExamScreen::QuestionObserver messages;
        // SIGTERM and SIGINT cancel the run (see TerminationSignals) instead of ending the
        // program at once.
        bool cancelOnTermination = false;
    };

    // Raises VzError when the exam cannot be prepared. indices may be null (no indices).
    static std::unique_ptr<ExamSession> Run(const TBIniSettings& settings, const NewExam& exam,
                                            SerialPort& port, const QString& portName,
                                            IndexCalculator* indices, const Options& options);

    // Saves a completed exam for the patient. Raises VzError "Problemas no salvamento do
    // arquivo: ..." when the result has not one line per point or the database refuses it.
    void Save(TDMVovaveruze& dm, const NewExam& exam);
};
