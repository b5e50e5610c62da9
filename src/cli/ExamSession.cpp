/*
 * Run fills the session's state and data from the NewExam, drives a HeadlessExam on the given port
 * and keeps its outcome, with the error text only on failure. Save is meant for a completed
 * session: it checks for one result line per point, writes the exam through GravarExame, marks the
 * state saved and then refreshes the exam list.
 */
#include "cli/ExamSession.h"

#include "cli/NewExam.h"
#include "core/MessageService.h"
#include "core/TerminationSignals.h"
#include "core/VzError.h"
#include "records/GravarExame.h"

#include <optional>

std::unique_ptr<ExamSession> ExamSession::Run(const TBIniSettings& settings, const NewExam& exam,
                                              SerialPort& port, const QString& portName,
                                              IndexCalculator* indices, const Options& options) {
    auto session = std::make_unique<ExamSession>();
    exam.Prepare(settings, session->state, session->dados);
    HeadlessExam run(session->state, settings, port, session->dados, indices, options.seed,
                     options.pacing);
    run.SetCancelAfter(options.cancelAfter);
    run.SetMessageObserver(options.messages);
    // The scope lives until Run returns, so signals cancel the run only while it is going.
    std::optional<TerminationSignals::Scope> onTermination;
    if (options.cancelOnTermination)
        onTermination.emplace([&run](int) { run.Terminate(); });
    session->outcome = run.Run(portName);
    // Other outcomes leave error empty; callers fall back on the run's messages.
    if (session->outcome == HeadlessExam::Outcome::Failed)
        session->error = run.Error();
    return session;
}

void ExamSession::Save(TDMVovaveruze& dm, const NewExam& exam) {
    const QStringList& lines = dados.GetResultado();
    if (outcome != HeadlessExam::Outcome::Completed ||
        lines.size() != qsizetype(state.pontos.size()))
        throw VzError(QStringLiteral("Problemas no salvamento do arquivo: %1 linhas para %2 pontos")
                          .arg(lines.size())
                          .arg(state.pontos.size()));
    try {
        examId = GravarExame(dm, dados, exam.idPaciente, exam.numFicha);
    } catch (const VzError& e) {
        throw VzError(QStringLiteral("Problemas no salvamento do arquivo: %1").arg(e.message()));
    }
    // Marked saved once written; a failing list update below is only shown as a message, and the
    // exam stays saved.
    state.salvo = true;
    try {
        AtualizarListaExames(dm, examId);
    } catch (const VzError& e) {
        MessageService::error(e.message());
    }
}
