#include "engine/ExamRun.h"

#include "core/AppHome.h"
#include "core/Convert.h"
#include "core/VzError.h"
#include "engine/CommandLog.h"
#include "engine/DeviceFrames.h"
#include "engine/ElapsedCounter.h"
#include "engine/ExamScreen.h"
#include "engine/RunSettings.h"
#include "engine/UEstrategias.h"
#include "engine/UFuncoes.h"
#include "exam/PointListText.h"
#include "exam/ProgramFile.h"
#include "exam/TDataObject.h"
#include "exam/Vocabulario.h"
#include "settings/TBIniSettings.h"

#include <QDir>
#include <algorithm>
#include <limits>

namespace {

const QString kFinished = QStringLiteral("=");
const QString kLimiarCompleto = QStringLiteral("Limiar Completo");
const QString kLimiarRapido = QStringLiteral("Limiar Rápido");
const QString kLimiarRapido2 = QStringLiteral("LimiarRapido2");
const QString kScreening = QStringLiteral("Screening");
const QString kSair = QStringLiteral("&Sair");
const QString kEmAndamento = QStringLiteral("Exame em andamento...");
const QString kCancelado = QStringLiteral("Exame cancelado!");
const QString kInterrompida =
    QStringLiteral("Comunicação interrompida devido ao cancelamento do exame.");
// A phase's bar is full only once the phase is over: past its determinations come the end of the
// run (the indices and the point list) or the foveal report and the operator's answer to it.
constexpr int kPassosDoFim = 2;

bool isFastStrategy(const QString& estrategia) {
    return estrategia == kLimiarRapido || estrategia == kLimiarRapido2;
}

// Shows a scope's wait window for as long as it lasts.
class WaitWindowScope {
public:
    explicit WaitWindowScope(ExamScreen& screen) : m_screen(screen) { m_screen.ShowWaitWindow(); }
    ~WaitWindowScope() { m_screen.HideWaitWindow(); }
    WaitWindowScope(const WaitWindowScope&) = delete;
    WaitWindowScope& operator=(const WaitWindowScope&) = delete;

private:
    ExamScreen& m_screen;
};

} // namespace

const QString ExamRun::kIniciar = QStringLiteral("&Iniciar Exame");
const QString ExamRun::kPausar = QStringLiteral("&Pausar Exame");
const QString ExamRun::kContinuar = QStringLiteral("&Continuar Exame");

ExamRun::ExamRun(TEstadoExame& state, const TBIniSettings& settings, DeviceLink& link,
                 ExamScreen& screen, TDataObject& dados, IndexCalculator* indices,
                 std::uint64_t seed)
    : m_state(state), m_settings(settings), m_link(link), m_screen(screen), m_dados(dados),
      m_indices(indices), m_random(seed), m_order(state, settings, m_random),
      m_trials(state, settings, link, screen, m_random), m_startCaption(kIniciar) {
    m_link.SetListener(this);
}

ExamRun::~ExamRun() {
    m_link.SetListener(nullptr);
}

// Set-up

void ExamRun::PrepareRun() {
    const int programa = m_state.exame.programa;
    const QString& e = m_state.exame.estrategia;
    m_state.faseSementes =
        programa != kMacula && programa != kLimiarFoveal &&
        (e == kLimiarCompleto || e == QLatin1String("BuscaB") || e == QLatin1String("step3"));
    m_state.monitorarMC = m_state.exame.monitoramento == QLatin1String("Mancha Cega");
    for (const QString& frame : DeviceLink::RunSetUpFrames(m_state.exame))
        m_link.QueueCommand(frame);
}

void ExamRun::StartButton() {
    if (m_startCaption == kIniciar) {
        StartPhase();
        return;
    }
    if (!m_state.emExecucao)
        return;
    m_state.pausaPedida = true;
    m_screen.PauseDuration();
    setStartCaption(kContinuar, true);
    m_screen.SetExamStatus(QStringLiteral("Exame em \"pausa\". Clique em Continuar Exame para "
                                          "prosseguir ou em Cancelar Exame para cancelar..."));
}

void ExamRun::StartPhase() {
    const bool foveal = FovealPhase();
    const int programa = foveal ? int(kLimiarFoveal) : int(m_state.exame.programa);
    const int olho = foveal ? 0 : int(m_state.exame.olho);
    const QString fonte = foveal ? QString() : m_state.exame.estrategia;

    // Everything that can fail comes first, so that a failure leaves the run as it was.
    const int intensidadeMC = RunSettings::IntensidadeMCFromFile(m_settings);
    std::vector<QPoint> coordenadas;
    if (!foveal) {
        coordenadas =
            ReadGridCoordinates(ReadProgramFile(ProgramFilePath(m_state, programa, olho)));
        // The earlier exam stands in for the program's lines: a text of another length would
        // give a result that cannot be saved.
        if (isFastStrategy(fonte) && m_state.exame.pontosAnteriores &&
            std::size_t(m_state.exame.pontosAnteriores->size()) != coordenadas.size())
            throw VzError(QStringLiteral("O exame anterior tem %1 pontos e o programa de teste %2.")
                              .arg(m_state.exame.pontosAnteriores->size())
                              .arg(coordenadas.size()));
    }
    LoadTestProgram(m_state, m_settings, programa, olho, fonte);
    SaveLines(QDir(AppHome::workFolder()).filePath(QStringLiteral("ArrayGExame.txt")), {});

    m_state.coordenadas = std::move(coordenadas);
    m_state.projecoes = 0;
    m_state.limiaresFeitos = 0;
    m_state.redeterminacoes = 0;
    m_state.limiaresEsperados = 0;
    m_state.ensaiosMC = m_state.perdasFixacao = 0;
    m_state.ensaiosFP = m_state.positivosFP = 0;
    m_state.ensaiosFN = m_state.positivosFN = 0;
    m_state.intervaloFN = 0;
    m_state.pontoFN = 0;
    m_state.posicao = 0;
    m_state.pontoAtual = 0;
    m_state.sementes.fill(std::nullopt);
    m_state.filaFN.clear();
    m_state.emExecucao = true;
    m_state.concluido = m_state.salvo = false;
    m_state.relocalizarMC = m_state.mcLocalizada = false;
    m_state.primeiroFoveal = true;
    m_state.intensidadeMC = intensidadeMC;

    const int n = int(m_state.pontos.size());
    if (foveal) {
        m_state.limiaresEsperados = n;
    } else {
        m_order.Build();
        m_trials.DrawFalseNegativePool();
    }
    m_screen.PrepareLiveImage(m_state, foveal);

    m_state.pontoAtual = m_state.ordem.empty() ? 0 : m_state.ordem[0];
    m_link.SendPresentation({PresentationKind::Ordinary, m_state.pontoAtual, 0, 0});

    m_screen.SetExamStatus(foveal ? QStringLiteral("Determinando Limiar Foveal...") : kEmAndamento);
    m_trials.ResetCounters();
    m_screen.ShowPresentationCount(0);
    m_screen.ShowThresholdCount(QStringLiteral("0"));
    m_screen.SetExitButton(QStringLiteral("&Cancelar Exame"), true);
    setStartCaption(kPausar, true);
    m_screen.HideNotice();
    m_progress = 0;
    m_progressMax = m_state.limiaresEsperados + kPassosDoFim;
    m_screen.SetProgress(m_progress, m_progressMax);
    m_screen.ResetDuration();
    m_screen.StartDuration();
}

// Answers

void ExamRun::HandleAnswer(int value) {
    // Once the run has stopped, a status only says that an end command was taken.
    if (m_state.emExecucao)
        m_screen.SetCommunicationStatus(QStringLiteral("Analisando resposta do paciente..."));
    m_screen.AppendMemo1(QString::number(value));
    if (value == kNaoVisto || value == kVisto) {
        // An answer that arrives after the run stopped (the presentation in flight when the
        // operator or the patient cancelled) belongs to no exam any more.
        if (m_state.emExecucao) {
            try {
                applyAnswer(value);
            } catch (const std::exception& e) {
                // The instrument has shown the stimulus and answered; asking it again would
                // get no answer. The trial or step is left out and the exam goes on.
                logRunError(QStringLiteral("Resposta %1 descartada: %2")
                                .arg(value)
                                .arg(QString::fromStdString(e.what())));
            }
        }
    } else if (value == 4) {
        m_link.AppendCommandLog(QStringLiteral("Comando desconhecido!"));
        return;
    }
    try {
        chooseNext();
    } catch (const std::exception& e) {
        // Nothing went out, so nothing would come back: the exam cannot go on.
        stopOnFailure(QString::fromStdString(e.what()));
    }
}

void ExamRun::applyAnswer(int value) {
    if (!m_trials.Answer(value == kVisto))
        strategyAnswer(value);
}

void ExamRun::logRunError(const QString& line) {
    m_link.AppendCommandLog(line);
    m_screen.AppendMemo1(line);
}

void ExamRun::stopOnFailure(const QString& why) {
    logRunError(QStringLiteral("Exame interrompido: ") + why);
    m_screen.Ask(why + QStringLiteral(" O exame foi cancelado."), QStringLiteral("Erro"),
                 MessageService::Buttons::Ok, MessageService::Icon::Error);
    if (m_state.emExecucao)
        CancelRun();
    if (m_state.cancelamentoPendente)
        sendEndOfCancellation();
}

void ExamRun::strategyAnswer(int value) {
    const int ponto = m_state.pontoAtual;
    if (ponto < 0 || ponto >= int(m_state.pontos.size()))
        throw VzError(QStringLiteral("Ponto %1 fora do programa de teste.").arg(ponto));
    const QString& estrategia = m_state.exame.estrategia;
    const TMatExame& before = m_state.pontos[std::size_t(ponto)];
    const bool firstPresentationFinish = estrategia == kLimiarRapido2 && before.primeira == 1 &&
                                         value == kVisto && before.nivel != 0;
    const bool foveal = FovealPhase();
    const bool screening = estrategia == kScreening;
    // A seed point's first threshold only seeds its quadrant and is found again.
    const bool seedThreshold = m_state.faseSementes && !foveal;

    if (StepStrategy(m_state, ponto, value)) {
        ++m_state.limiaresFeitos;
        if (!screening)
            m_screen.ShowThresholdCount(
                QStringLiteral("%1/%2").arg(m_state.limiaresFeitos).arg(m_state.limiaresEsperados));
        // The seed points' first thresholds only seed their quadrants: a point is re-determined
        // once the seed phase is over.
        if (m_state.flutuacaoLigada && !foveal && !m_state.faseSementes && !screening)
            RestartForRedetermination(m_state, ponto);
        // Only a finished threshold goes into the pool: the seed points' first thresholds are
        // reopened when the seed phase ends, and a re-determined point reopens at once.
        if (!screening && !firstPresentationFinish && !foveal && !m_state.faseSementes &&
            m_state.pontos[std::size_t(ponto)].status == kFinished)
            m_trials.OfferFinishedPoint(ponto);
        m_screen.DrawPointValue(m_state, ponto, foveal);
        if (!seedThreshold)
            m_screen.SetProgress(++m_progress, m_progressMax);
    }
    appendResult(estrategia);
}

// Choosing the next presentation

void ExamRun::chooseNext() {
    if (!m_state.emExecucao) {
        if (m_state.cancelamentoPendente) {
            sendEndOfCancellation();
            return;
        }
        // The perimeter has taken the last end command: the line stays quiet from now on.
        m_screen.SetCommunicationStatus(
            m_state.concluido ? QStringLiteral("Comunicação encerrada: exame concluído.")
                              : kInterrompida);
        if (m_onIdle)
            m_onIdle();
        return;
    }
    const bool foveal = FovealPhase();
    const int cadence = m_state.monitorarMC && m_state.faseSementes ? 4 : 25;
    if ((m_state.projecoes > 0 && m_state.projecoes % cadence == 0 && m_state.monitorarMC &&
         !foveal) ||
        m_state.relocalizarMC) {
        m_trials.StartBlindSpotTrial();
        m_screen.EnableRelocateBlindSpot();
    } else {
        if (!m_order.Advance()) {
            endPhase();
            return;
        }
        if (m_state.projecoes > 0 && m_state.projecoes % 33 == 0)
            m_trials.StartFalsePositiveTrial();
    }
    m_link.SendPresentation(nextPresentation());
}

Presentation ExamRun::nextPresentation() const {
    Presentation p;
    p.pontoAtual = m_state.pontoAtual;
    p.pontoFN = m_state.pontoFN;
    p.intensidadeMC = m_state.intensidadeMC;
    // The trial whose answer comes first decides the stimulus, so that its position and its
    // brightness belong to the same trial.
    if (m_state.ensaioMC)
        p.kind = PresentationKind::BlindSpot;
    else if (m_state.ensaioFP)
        p.kind = PresentationKind::FalsePositive;
    else if (m_state.ensaioFN)
        p.kind = PresentationKind::FalseNegative;
    else
        p.kind = PresentationKind::Ordinary;
    return p;
}

// End of a phase

void ExamRun::endPhase() {
    // A false-negative trial started by the last point was never presented.
    m_trials.DropUnpresentedFalseNegative();
    if (FovealPhase())
        endFovealPhase();
    else
        endRun();
}

void ExamRun::endFovealPhase() {
    appendResult(QStringLiteral("Entrou"));
    const int nivel = m_state.pontos.empty() ? 0 : m_state.pontos[0].nivel;
    m_state.exame.limiarFoveal = static_cast<std::uint8_t>(std::max(nivel, 0));
    m_fovealText = QString::number(m_state.exame.limiarFoveal);
    m_screen.ShowFovealThreshold(m_fovealText);
    if (m_state.primeiroFoveal) {
        m_state.primeiroFoveal = false;
        m_link.SendFrame(FixationCommand(FixationMoment::AfterFovealPhase, m_state.exame));
        return;
    }
    const MessageService::Answer answer = m_screen.Ask(
        QStringLiteral("Determinação de limiar foveal concluída. Pressione o botão OK para "
                       "continuar ou Cancelar para cancelar o exame."),
        QStringLiteral("Aviso"), MessageService::Buttons::OkCancel,
        MessageService::Icon::Information);
    if (answer != MessageService::Answer::Ok) {
        CancelRun();
        // Nothing is in flight any more: no answer would come to carry the end commands.
        sendEndOfCancellation();
        return;
    }
    m_state.exame.faseFoveal = 0;
    PrepareRun();
    setStartCaption(kIniciar, true);
    try {
        StartButton();
    } catch (const VzError& e) {
        // As a press of the start button would: the operator is told and may start again.
        m_state.emExecucao = false;
        m_screen.Ask(e.message(), QStringLiteral("Erro"), MessageService::Buttons::Ok,
                     MessageService::Icon::Error);
    }
}

void ExamRun::endRun() {
    m_screen.SetProgress(m_progressMax, m_progressMax);
    m_state.emExecucao = false;
    m_state.concluido = true;
    // One command at a time: "s" and then "R" go out each after the status of the one before.
    m_link.SendCommand(QStringLiteral("b"), 500);
    m_link.QueueCommand(QStringLiteral("s+0000"));
    m_screen.PauseDuration();
    setStartCaption(m_startCaption, false);
    m_screen.EnableSave(true);
    m_screen.SetExitButton(kSair, true);
    m_screen.SetExamStatus(QStringLiteral("Exame concluído!"));
    m_screen.SetCommunicationStatus(QStringLiteral("Encerrando a comunicação... Aguarde!"));
    m_state.exame.totalProjecoes = static_cast<std::int16_t>(
        std::min<std::int32_t>(m_state.projecoes, std::numeric_limits<std::int16_t>::max()));
    m_link.QueueCommand(QStringLiteral("R+0000"));

    RunIndices indices;
    if (m_indices) {
        try {
            indices = m_indices->Calculate(m_state);
        } catch (const std::exception&) {
            // The exam is complete and can still be saved without its indices.
            indices = RunIndices{};
            m_screen.Ask(QStringLiteral("ERRO"), QStringLiteral("Informação"),
                         MessageService::Buttons::Ok, MessageService::Icon::Information);
        }
    }
    m_state.exame.md = indices.md;
    m_state.exame.psd = indices.psd;
    m_state.exame.sf = indices.sf;
    m_state.exame.cpsd = indices.cpsd;

    fillDataObject();
    try {
        BuildPointListText();
    } catch (const VzError& e) {
        // The save refuses a text without one line per point; the operator learns why now.
        m_screen.Ask(e.message(), QStringLiteral("Erro"), MessageService::Buttons::Ok,
                     MessageService::Icon::Error);
    }
}

void ExamRun::fillDataObject() {
    const TExame& e = m_state.exame;
    m_dados.SetPf(CounterText(ReliabilityCounter::FixationLoss));
    m_dados.SetFp(CounterText(ReliabilityCounter::FalsePositive));
    m_dados.SetFn(CounterText(ReliabilityCounter::FalseNegative));
    m_dados.SetLimiarFovealTexto(m_fovealText);
    m_dados.SetDuracao(ElapsedCounter::ToTime(m_screen.DurationText()));
    m_dados.SetRxEsf(e.rxEsf);
    m_dados.SetRxCil(e.rxCil);
    m_dados.SetRxEixo(e.rxEixo);
    m_dados.SetDiamPup(e.diamPup);
    m_dados.SetTotalPontos(e.totalProjecoes);
    m_dados.SetMd(e.md);
    m_dados.SetPsd(e.psd);
    m_dados.SetSf(e.sf);
    m_dados.SetCpsd(e.cpsd);
    m_dados.SetResultado(m_resultado);
}

QStringList ExamRun::BuildPointListText() {
    {
        WaitWindowScope wait(m_screen);
        m_resultado.clear();
        m_screen.SetResultText(m_resultado);
        m_dados.SetResultado(m_resultado);
        m_resultado = ::BuildPointListText(m_state.pontos, m_state.coordenadas);
        m_screen.SetResultText(m_resultado);
        m_dados.SetResultado(m_resultado);
    }
    m_screen.SetExitButton(kSair, true);
    return m_resultado;
}

// Cancelling, pausing, interruptions

void ExamRun::CancelRun() {
    m_state.emExecucao = false;
    m_state.cancelamentoPendente = true;
    m_screen.PauseDuration();
    m_screen.SetExitButton(kSair, true);
    m_screen.SetExamStatus(kCancelado);
    setStartCaption(m_startCaption, false);
}

void ExamRun::sendEndOfCancellation() {
    m_link.SendCommand(QStringLiteral("b"), 1000);
    m_link.QueueCommand(QStringLiteral("s+0000"));
    m_screen.SetCommunicationStatus(kInterrompida);
    m_state.cancelamentoPendente = false;
}

// The reply that opened the dialog is handled once it closes: left aside, it would leave the
// instrument waiting for a "Valido" or the next command, and the exam would stall.
bool ExamRun::PauseDialog() {
    setStartCaption(kContinuar, true);
    m_state.pausaPedida = false;
    const MessageService::Answer answer = m_screen.Ask(
        QStringLiteral("Para continuar o exame clique no botão OK. Para cancelar o exame clique "
                       "no botão Cancelar."),
        QStringLiteral("Aviso"), MessageService::Buttons::OkCancel, MessageService::Icon::Warning);
    if (answer != MessageService::Answer::Ok) {
        m_state.emExecucao = false;
        CancelRun();
        return true;
    }
    m_screen.ResumeDuration();
    m_screen.SetExamStatus(kEmAndamento);
    setStartCaption(kPausar, true);
    return true;
}

void ExamRun::PatientInterrupt(int digit) {
    switch (digit) {
    case 0:
        m_screen.HideNotice();
        m_screen.ResumeDuration();
        break;
    case 1:
        m_screen.ShowNotice(QStringLiteral("Exame interrompido temporariamente pelo paciente!"),
                            145);
        m_screen.PauseDuration();
        break;
    case 2:
        m_state.emExecucao = false;
        m_cancelledByPatient = true;
        m_screen.ShowNotice(QStringLiteral("Exame cancelado pelo paciente!"), 88);
        m_screen.PauseDuration();
        setStartCaption(m_startCaption, false);
        m_screen.SetExitButton(kSair, true);
        m_screen.SetExamStatus(kCancelado);
        break;
    default:
        break;
    }
}

void ExamRun::RelocateBlindSpot() {
    m_trials.RelocateBlindSpot();
}

// Displays

QString ExamRun::CounterText(ReliabilityCounter counter) const {
    return m_trials.CounterText(counter);
}

void ExamRun::setStartCaption(const QString& caption, bool enabled) {
    m_startCaption = caption;
    m_screen.SetStartButton(caption, enabled);
}

void ExamRun::appendResult(const QString& line) {
    m_resultado.append(line);
    m_screen.AppendResult(line);
}
