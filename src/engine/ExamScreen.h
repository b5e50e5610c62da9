#pragma once

// What the exam engine shows and asks on the exam window. The window implements it; the engine
// never touches a widget. Members are named after the controls they stand for.

#include "core/MessageService.h"

#include <QString>
#include <QStringList>

struct TEstadoExame;

// The three reliability counters of the exam window's left column.
enum class ReliabilityCounter {
    FixationLoss,  // lblValPF, lblper1, shpPF
    FalsePositive, // lblValFP, lblper2, shpFP
    FalseNegative  // lblValFN, lblper3, shpFN
};

class ExamScreen {
public:
    virtual ~ExamScreen() = default;

    // stbExame: panel 1 "Status do exame" and panel 2 "Status comunicação".
    virtual void SetExamStatus(const QString& text) = 0;
    virtual void SetCommunicationStatus(const QString& text) = 0;
    // pnlAviso, the notice of a patient's interruption.
    virtual void HideNotice() = 0;
    // lblValTotalEst, the number of presentations.
    virtual void ShowPresentationCount(int projecoes) = 0;
    // spbIniciarPausar and spbSair, once the instrument has taken its set-up.
    virtual void EnableStartAndExit() = 0;

    // The hidden debug views: memInfo (every text sent), Memo2 (every reply), Memo1 (answers
    // and one line per presentation).
    virtual void AppendMemInfo(const QString& line) = 0;
    virtual void AppendMemo1(const QString& line) = 0;
    virtual void AppendMemo2(const QString& line) = 0;

    // A modal message or question; returns the operator's answer. Replies that arrive while it
    // is open are held by the engine until it returns.
    virtual MessageService::Answer Ask(const QString& text, const QString& caption,
                                       MessageService::Buttons buttons,
                                       MessageService::Icon icon) = 0;
    // Closes the exam window. It must not destroy the engine objects before the current
    // handler has returned (a deferred delete is fine).
    virtual void CloseWindow() = 0;

    // What the run shows.
    // spbIniciarPausar, spbSair (caption and whether it can be pressed), spbSalvarExame and
    // spbRelocalizarMC.
    virtual void SetStartButton(const QString& caption, bool enabled) = 0;
    virtual void SetExitButton(const QString& caption, bool enabled) = 0;
    virtual void EnableSave(bool enabled) = 0;
    virtual void EnableRelocateBlindSpot() = 0;
    // pnlAviso with lblAviso's text, at the given height.
    virtual void ShowNotice(const QString& text, int height) = 0;
    // A counter's value label ("2/7"), percentage label ("(29%)") and red warning dot.
    virtual void ShowCounterValue(ReliabilityCounter counter, const QString& text) = 0;
    virtual void ShowCounterPercent(ReliabilityCounter counter, const QString& text) = 0;
    virtual void ShowCounterWarning(ReliabilityCounter counter, bool visible) = 0;
    // lblValLimiares and lblValLimiarFoveal.
    virtual void ShowThresholdCount(const QString& text) = 0;
    virtual void ShowFovealThreshold(const QString& text) = 0;
    // Gauge1, from 0 to maximum.
    virtual void SetProgress(int position, int maximum) = 0;
    // imgProj: a fresh picture of the phase's grid and points (the coordinates are in the
    // state), and the value of a point that has just finished.
    virtual void PrepareLiveImage(const TEstadoExame& state, bool fovealPhase) = 0;
    virtual void DrawPointValue(const TEstadoExame& state, int ponto, bool fovealPhase) = 0;
    // memResultadoExame.
    virtual void AppendResult(const QString& line) = 0;
    virtual void SetResultText(const QStringList& lines) = 0;
    // TfrmAguarde, while the point list text is built.
    virtual void ShowWaitWindow() = 0;
    virtual void HideWaitWindow() = 0;
    // kztDuracao and lblValDuracao: the run's elapsed time, "h:mm:ss".
    virtual void ResetDuration() = 0;
    virtual void StartDuration() = 0;
    virtual void PauseDuration() = 0;
    virtual void ResumeDuration() = 0;
    virtual QString DurationText() const = 0;
};
