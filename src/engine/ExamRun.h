#pragma once

// The run controller: turns one exam into stimulus presentations and ends with its result. It
// prepares the instrument, measures the foveal threshold when asked, orders the points,
// interleaves the catch trials (blind spot, false positive, false negative), hands every answer
// to the point's strategy, re-determines the listed points for the short-term fluctuation,
// keeps the exam window up to date and, at the end, computes the global indices, builds the
// point list text and completes the exam's TDataObject. It is driven only by the operator's
// buttons and the instrument's replies; it has no thread or timer of its own.

#include "engine/CatchTrials.h"
#include "engine/DeviceLink.h"
#include "engine/ExamScreen.h"
#include "engine/PresentationOrder.h"
#include "engine/RunRandom.h"
#include "engine/UConstantes.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class TBIniSettings;
class TDataObject;

// The global indices at the end of a run; -1 where not computed.
struct RunIndices {
    double md = -1.0, psd = -1.0, sf = -1.0, cpsd = -1.0;
};

// Computes the indices of a finished run (the analysis layer implements it, so the engine does
// not depend on the norms). Reports its own failures to the operator.
class IndexCalculator {
public:
    virtual ~IndexCalculator() = default;
    virtual RunIndices Calculate(const TEstadoExame& state) = 0;
};

class ExamRun : public DeviceLinkListener {
public:
    // Texts of the start button, which tell the run's state apart as the window shows it.
    static const QString kIniciar;   // "&Iniciar Exame"
    static const QString kPausar;    // "&Pausar Exame"
    static const QString kContinuar; // "&Continuar Exame"

    // Becomes the link's listener. indices may be null: the indices then stay -1.
    ExamRun(TEstadoExame& state, const TBIniSettings& settings, DeviceLink& link,
            ExamScreen& screen, TDataObject& dados, IndexCalculator* indices,
            std::uint64_t seed = RunRandom::FreshSeed());
    ~ExamRun() override;
    ExamRun(const ExamRun&) = delete;
    ExamRun& operator=(const ExamRun&) = delete;

    // The run's part of the set-up: the seed-phase and monitoring flags, and the fixation
    // target, stimulus, "m+0000" and "P+0000" frames behind the link's set-up queue.
    void PrepareRun();
    // spbIniciarPausar: starts a phase, or asks for a pause while one runs.
    void StartButton();
    // Starts the foveal phase or the main test and sends its first stimulus. Raises FileError,
    // ConvertError or VzError (a missing program file, a setting that is no number, an earlier
    // exam that does not fit the program), and then nothing has changed or been sent.
    void StartPhase();
    // The operator's cancel: the end commands follow at the next answer.
    void CancelRun();
    // spbRelocalizarMC: the next choice presents a blind-spot trial and the search starts over.
    void RelocateBlindSpot();
    // The point list text into the result memo and the TDataObject; returns it. Raises VzError
    // when the point array and the program's coordinates differ in length.
    QStringList BuildPointListText();

    // DeviceLinkListener.
    bool RunActive() const override { return m_state.emExecucao; }
    bool PauseRequested() const override { return m_state.pausaPedida; }
    bool PauseDialog() override;
    void HandleAnswer(int value) override;
    void PatientInterrupt(int digit) override;

    // Called when an answer reaches a run that has stopped and has nothing more to send: the
    // instrument has taken the last of the end commands.
    void SetIdleCallback(std::function<void()> callback) { m_onIdle = std::move(callback); }

    const QString& StartCaption() const { return m_startCaption; }
    bool CancelledByPatient() const { return m_cancelledByPatient; }
    bool FovealPhase() const { return m_state.exame.faseFoveal == 1; }
    // The counter texts as the window shows them ("a/b"), and the foveal threshold ("-").
    QString CounterText(ReliabilityCounter counter) const;
    const QString& FovealText() const { return m_fovealText; }
    const QStringList& ResultText() const { return m_resultado; }

private:
    void applyAnswer(int value);
    void logRunError(const QString& line);
    void stopOnFailure(const QString& why);
    void strategyAnswer(int value);
    void chooseNext();
    void endPhase();
    void endFovealPhase();
    void endRun();
    void sendEndOfCancellation();
    void fillDataObject();

    Presentation nextPresentation() const;

    void setStartCaption(const QString& caption, bool enabled);
    void appendResult(const QString& line);

    TEstadoExame& m_state;
    const TBIniSettings& m_settings;
    DeviceLink& m_link;
    ExamScreen& m_screen;
    TDataObject& m_dados;
    IndexCalculator* m_indices;
    RunRandom m_random;
    PresentationOrder m_order;
    CatchTrials m_trials;
    std::function<void()> m_onIdle;

    QString m_startCaption;
    QString m_fovealText = QStringLiteral("-");
    int m_progress = 0;
    int m_progressMax = 0;
    QStringList m_resultado;
    bool m_cancelledByPatient = false;
};
